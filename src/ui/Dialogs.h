#pragma once

#include <QFlags>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Every message box, the file dialogs, the choice box and the password box of the program go through this seam, so that
// windows run headless in tests: a test installs a scripted implementation that answers
// and records what would have been shown.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { NoButton = 0, Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct Message {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Ok;
        // Technical text shown on request under the message (the database's own words).
        QString details{};
        // Texts of their own for buttons whose standard words ("Evet", "Hayır") would not
        // say what they do: "Tüm Taksitler" for Yes. The answer is still the button; a
        // button not named here shows its standard text.
        QMap<Button, QString> buttonTexts{};
    };

    struct SaveRequest {
        QString caption;
        QString folder;
        QString fileName;
        // The file types offered, in Qt's form ("Excel Dosyası (*.xls)"), the first one
        // shown unless selectedFilter names another.
        QStringList filters;
        QString selectedFilter{};
        QString defaultSuffix;
        // Whether the dialog asks before an existing file of the chosen name is replaced.
        // Off where the caller saves under a name other than the one chosen (another
        // extension) and asks about that name itself: the user is asked once, about the
        // file that is really replaced.
        bool askBeforeReplacing = true;
    };

    // The name chosen (empty when the user cancelled) and the file type it was chosen with.
    struct SaveAnswer {
        QString fileName;
        QString filter;
    };

    struct OpenRequest {
        QString caption;
        QString folder;
        QString filter;
    };

    struct ChoiceRequest {
        QString caption;
        QString label;
        QStringList items;
    };

    struct PasswordRequest {
        QString caption;
        QString label;
    };

    virtual ~Dialogs() = default;

    // Shows the message and returns the button the user pressed.
    virtual Button message(QWidget *parent, const Message &message) = 0;
    // Returns the chosen file name, empty when the user cancelled, and the chosen filter.
    virtual SaveAnswer saveFileName(QWidget *parent, const SaveRequest &request) = 0;
    // Returns the chosen existing file, empty when the user cancelled.
    virtual QString openFileName(QWidget *parent, const OpenRequest &request) = 0;
    // Returns the index of the item the user chose, -1 when the user cancelled.
    virtual int chooseItem(QWidget *parent, const ChoiceRequest &request) = 0;
    // Returns the password typed (shown masked), nothing when the user cancelled.
    virtual std::optional<QString> enterPassword(QWidget *parent, const PasswordRequest &request) = 0;

    // The implementation in use: the real boxes unless a test installed another.
    static Dialogs &current();
    // Installs an implementation (not owned); nullptr restores the real boxes.
    static void install(Dialogs *dialogs);

    // The title that plain boxes and the error box carry, as Windows captions them.
    static void setProgramTitle(const QString &title);
    static QString programTitle();

    // The text a button of the message shows: its own, or the standard Turkish one.
    static QString buttonText(const Message &message, Button button);

    // The forms the windows use. A question offering Cancel is answered Cancel by Escape
    // and by the close box, whatever its buttons say.
    static Button ask(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                      Buttons buttons, const QMap<Button, QString> &buttonTexts = {});
    static void inform(QWidget *parent, const QString &text, const QString &caption, Icon icon);
    // A plain box with only the text, captioned with the application's title.
    static void show(QWidget *parent, const QString &text);
    // The standard error box, captioned with the application's title: the message, with
    // the technical details beneath.
    static void error(QWidget *parent, const QString &text, const QString &details = {});
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialogs::Buttons)

// The real message boxes and file dialog.
class WidgetDialogs : public Dialogs
{
public:
    Button message(QWidget *parent, const Message &message) override;
    SaveAnswer saveFileName(QWidget *parent, const SaveRequest &request) override;
    QString openFileName(QWidget *parent, const OpenRequest &request) override;
    int chooseItem(QWidget *parent, const ChoiceRequest &request) override;
    std::optional<QString> enterPassword(QWidget *parent, const PasswordRequest &request) override;
};
