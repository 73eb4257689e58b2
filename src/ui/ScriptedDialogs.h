#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>

// The test form of the dialogs seam: answers from a script and records every box and
// save request. It installs itself for its lifetime.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next box is answered with this button. Unscripted boxes get the harmless answer:
    // Ok when offered, otherwise No, otherwise Cancel.
    void answer(Button button);
    // The next save dialog returns this name (empty: cancelled).
    void saveAs(const QString &fileName);
    // The next open dialog returns this name (empty: cancelled).
    void openAs(const QString &fileName);

    Button message(QWidget *parent, const Message &message) override;
    QString saveFileName(QWidget *parent, const SaveRequest &request) override;
    QString openFileName(QWidget *parent, const OpenRequest &request) override;
    // The next choice box returns this index (unscripted: -1, cancelled).
    void choose(int index);
    int chooseItem(QWidget *parent, const ChoiceRequest &request) override;

    const QList<Message> &shown() const { return m_shown; }
    const QList<SaveRequest> &saveRequests() const { return m_saveRequests; }
    const QList<OpenRequest> &openRequests() const { return m_openRequests; }
    const QList<ChoiceRequest> &choiceRequests() const { return m_choiceRequests; }
    // The last box shown; an empty message when none was.
    Message last() const { return m_shown.isEmpty() ? Message{} : m_shown.constLast(); }
    void clear() { m_shown.clear(); m_saveRequests.clear(); m_openRequests.clear(); m_choiceRequests.clear(); }

private:
    QQueue<Button> m_answers;
    QQueue<QString> m_fileNames;
    QList<Message> m_shown;
    QList<SaveRequest> m_saveRequests;
    QQueue<QString> m_openNames;
    QList<OpenRequest> m_openRequests;
    QQueue<int> m_choices;
    QList<ChoiceRequest> m_choiceRequests;
};
