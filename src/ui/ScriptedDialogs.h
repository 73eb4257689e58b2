#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <variant>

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
    // Ok when offered, otherwise Cancel (as Escape gives), otherwise No.
    void answer(Button button);
    // The next box is answered with the button that shows this text ("Yalnız Bu Kayıt",
    // "Evet"), as the user reads it. A text no button of that box shows is kept in
    // unmatchedAnswers() and the box gets the harmless answer.
    void answer(const QString &buttonText);
    // The next save dialog returns this name (empty: cancelled), chosen with this filter;
    // without one, with the filter the dialog showed first, as a user who left it alone.
    void saveAs(const QString &fileName, const QString &filter = {});
    // The next open dialog returns this name (empty: cancelled).
    void openAs(const QString &fileName);

    Button message(QWidget *parent, const Message &message) override;
    SaveAnswer saveFileName(QWidget *parent, const SaveRequest &request) override;
    QString openFileName(QWidget *parent, const OpenRequest &request) override;
    // The next choice box returns this index (unscripted: -1, cancelled).
    void choose(int index);
    int chooseItem(QWidget *parent, const ChoiceRequest &request) override;
    // The next password box is answered with this text (unscripted: cancelled).
    void typePassword(const QString &password);
    std::optional<QString> enterPassword(QWidget *parent, const PasswordRequest &request) override;

    const QList<Message> &shown() const { return m_shown; }
    const QList<SaveRequest> &saveRequests() const { return m_saveRequests; }
    const QList<OpenRequest> &openRequests() const { return m_openRequests; }
    const QList<ChoiceRequest> &choiceRequests() const { return m_choiceRequests; }
    const QList<PasswordRequest> &passwordRequests() const { return m_passwordRequests; }
    const QStringList &unmatchedAnswers() const { return m_unmatched; }
    // The last box shown; an empty message when none was.
    Message last() const { return m_shown.isEmpty() ? Message{} : m_shown.constLast(); }
    void clear()
    {
        m_shown.clear();
        m_saveRequests.clear();
        m_openRequests.clear();
        m_choiceRequests.clear();
        m_passwordRequests.clear();
        m_unmatched.clear();
    }

private:
    static Button harmless(const Message &message);

    // A button, or the text of one.
    QQueue<std::variant<Button, QString>> m_answers;
    QStringList m_unmatched;
    QQueue<SaveAnswer> m_fileNames;
    QList<Message> m_shown;
    QList<SaveRequest> m_saveRequests;
    QQueue<QString> m_openNames;
    QList<OpenRequest> m_openRequests;
    QQueue<int> m_choices;
    QList<ChoiceRequest> m_choiceRequests;
    QQueue<QString> m_passwords;
    QList<PasswordRequest> m_passwordRequests;
};
