#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (&Dialogs::current() == this)
        Dialogs::install(nullptr);
}

void ScriptedDialogs::answer(Button button)
{
    m_answers.enqueue(button);
}

void ScriptedDialogs::saveAs(const QString &fileName)
{
    m_fileNames.enqueue(fileName);
}

void ScriptedDialogs::openAs(const QString &fileName)
{
    m_openNames.enqueue(fileName);
}

Dialogs::Button ScriptedDialogs::message(QWidget *, const Message &message)
{
    m_shown.append(message);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (message.buttons & Ok)
        return Ok;
    if (message.buttons & No)
        return No;
    return Cancel;
}

QString ScriptedDialogs::saveFileName(QWidget *, const SaveRequest &request)
{
    m_saveRequests.append(request);
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

QString ScriptedDialogs::openFileName(QWidget *, const OpenRequest &request)
{
    m_openRequests.append(request);
    return m_openNames.isEmpty() ? QString() : m_openNames.dequeue();
}

void ScriptedDialogs::choose(int index)
{
    m_choices.enqueue(index);
}

int ScriptedDialogs::chooseItem(QWidget *, const ChoiceRequest &request)
{
    m_choiceRequests.append(request);
    return m_choices.isEmpty() ? -1 : m_choices.dequeue();
}
