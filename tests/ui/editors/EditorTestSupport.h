#pragma once

#include "AppError.h"
#include "ScriptedDialogs.h"
#include "MemDataSet.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QStringList>
#include <QWidget>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Collects the messages of the error boxes the editors show, for as long as it lives.
class RecordedErrors : public ScriptedDialogs
{
public:
    Button message(QWidget *parent, const Message &message) override
    {
        messages << message.text;
        return ScriptedDialogs::message(parent, message);
    }

    QStringList messages;
};

// The real error box, as the user meets it: while it is open it takes the focus from the
// window, and when it closes the window gets it back, as the window manager gives it.
// Each box is recorded in the given fake (installed again afterwards) and then closed.
class RealBoxes : public Dialogs
{
public:
    explicit RealBoxes(RecordedErrors &record) : m_record(record) { Dialogs::install(this); }
    ~RealBoxes() override { Dialogs::install(&m_record); }

    Button message(QWidget *parent, const Message &message) override
    {
        const Button answer = m_record.message(parent, message);
        QWidget *window = QApplication::activeWindow();
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        m_real.message(parent, message);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        return answer;
    }
    SaveAnswer saveFileName(QWidget *parent, const SaveRequest &request) override
    {
        return m_record.saveFileName(parent, request);
    }
    QString openFileName(QWidget *parent, const OpenRequest &request) override
    {
        return m_record.openFileName(parent, request);
    }
    int chooseItem(QWidget *parent, const ChoiceRequest &request) override
    {
        return m_record.chooseItem(parent, request);
    }
    std::optional<QString> enterPassword(QWidget *parent, const PasswordRequest &request) override
    {
        return m_record.enterPassword(parent, request);
    }

private:
    RecordedErrors &m_record;
    WidgetDialogs m_real;
};

// A filter record like the windows' Tbl_Sorgu and Tbl_Taksit: open, no record yet.
inline void addFilterFields(MemDataSet &record)
{
    record.addField(QStringLiteral("TARIH"), FieldType::Date);
    record.addField(QStringLiteral("TUTAR"), FieldType::Numeric);
    record.addField(QStringLiteral("ORAN"), FieldType::Float);
    record.addField(QStringLiteral("YIL"), FieldType::Integer);
    record.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    record.addField(QStringLiteral("ODEME"), FieldType::Integer);
    record.addField(QStringLiteral("ODENDI"), FieldType::Integer);
    record.addField(QStringLiteral("ONAY"), FieldType::Boolean);
    record.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 12);
    record.open();
}

// Shows the editor's window and gives the editor the focus anew, the way Tab does, so that
// its text is selected and typing replaces it; focus events need an active window.
inline void focusEditor(QWidget *editor)
{
    editor->clearFocus();
    QWidget *window = editor->window();
    window->show();
    editor->show();   // made after its window was shown
    window->activateWindow();
    QApplication::setActiveWindow(window);
    editor->setFocus(Qt::TabFocusReason);
}

// QTest::keyClicks knows only ASCII; Turkish letters go in as key events carrying the text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
