/*
 * Installs itself as the dialog provider and answers each message, file, choice and password
 * request from queues filled beforehand, recording every request it receives. When a queue is
 * empty, it gives a harmless answer: the safest offered button, no file name, no choice or no
 * password.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Because the check compares identity first, destroying this provider never removes another
    // provider installed after it.
    if (&Dialogs::current() == this)
        Dialogs::install(nullptr);
}

void ScriptedDialogs::answer(Button button)
{
    m_answers.enqueue(button);
}

void ScriptedDialogs::saveAs(const QString &fileName, const QString &filter)
{
    m_fileNames.enqueue({fileName, filter});
}

void ScriptedDialogs::openAs(const QString &fileName)
{
    m_openNames.enqueue(fileName);
}

void ScriptedDialogs::answer(const QString &buttonText)
{
    m_answers.enqueue(buttonText);
}

// Prefers Ok, then Cancel, then No. It never chooses Yes, and it returns Cancel even when Cancel
// is not offered.
Dialogs::Button ScriptedDialogs::harmless(const Message &message)
{
    if (message.buttons & Ok)
        return Ok;
    if (message.buttons & Cancel)
        return Cancel;
    if (message.buttons & No)
        return No;
    return Cancel;
}

Dialogs::Button ScriptedDialogs::message(QWidget *, const Message &message)
{
    m_shown.append(message);
    if (m_answers.isEmpty())
        return harmless(message);
    // An answer is queued either as a button or as a button's caption. A caption is matched
    // against the offered buttons in the order Yes, No, Ok, Cancel.
    const std::variant<Button, QString> scripted = m_answers.dequeue();
    if (const Button *button = std::get_if<Button>(&scripted))
        return *button;
    const QString &text = std::get<QString>(scripted);
    for (const Button button : {Yes, No, Ok, Cancel})
        if ((message.buttons & button) && buttonText(message, button) == text)
            return button;
    // A caption that matches no offered button is recorded, and the harmless answer is given
    // instead.
    m_unmatched.append(text);
    return harmless(message);
}

Dialogs::SaveAnswer ScriptedDialogs::saveFileName(QWidget *, const SaveRequest &request)
{
    m_saveRequests.append(request);
    if (m_fileNames.isEmpty())
        return {};
    SaveAnswer answer = m_fileNames.dequeue();
    // An empty queued name answers as a cancel. An empty filter takes the request's selected
    // filter, otherwise its first filter, otherwise an empty string.
    if (answer.fileName.isEmpty())
        return {};
    if (answer.filter.isEmpty())
        answer.filter = request.selectedFilter.isEmpty() ? request.filters.value(0) : request.selectedFilter;
    return answer;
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
    // Returns -1 when no index is queued.
    return m_choices.isEmpty() ? -1 : m_choices.dequeue();
}

void ScriptedDialogs::typePassword(const QString &password)
{
    m_passwords.enqueue(password);
}

std::optional<QString> ScriptedDialogs::enterPassword(QWidget *, const PasswordRequest &request)
{
    m_passwordRequests.append(request);
    if (m_passwords.isEmpty())
        return std::nullopt;
    return m_passwords.dequeue();
}
