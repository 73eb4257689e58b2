/*
 * Routes every box of the program through one replaceable Dialogs implementation: the static
 * helpers build a Message and hand it to current(), which returns the implementation a test
 * installed or else a WidgetDialogs built inside current(). WidgetDialogs shows the real Qt boxes,
 * maps Qt's standard buttons back to Dialogs::Button, and answers a cancelled file, choice or
 * password dialog with an empty name, -1 or nothing. The program title set at start captions the
 * plain and error boxes.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

// Null until install is called; current() then falls back to its own WidgetDialogs.
Dialogs *g_installed = nullptr;
// Empty until setProgramTitle is called; show and error use it as their caption.
QString g_programTitle;

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Dialogs &Dialogs::current()
{
    // Created on the first call to current(), even while a test's implementation is installed, and
    // kept for the program's life.
    static WidgetDialogs real;
    return g_installed ? *g_installed : real;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installed = dialogs;
}

void Dialogs::setProgramTitle(const QString &title)
{
    g_programTitle = title;
}

QString Dialogs::programTitle()
{
    return g_programTitle;
}

QString Dialogs::buttonText(const Message &message, Button button)
{
    // QMap::value gives an empty string for a button with no text of its own, so an empty own text
    // also falls back to the standard word.
    const QString own = message.buttonTexts.value(button);
    if (!own.isEmpty())
        return own;
    // The words Qt's own Turkish translation gives the real boxes' buttons.
    switch (button) {
    case Ok: return QStringLiteral("Tamam");
    case Yes: return QStringLiteral("Evet");
    case No: return QStringLiteral("Hayır");
    case Cancel: return QStringLiteral("İptal");
    case NoButton: break;
    }
    return {};
}

Dialogs::Button Dialogs::ask(QWidget *parent, const QString &text, const QString &caption, Icon icon, Buttons buttons,
                             const QMap<Button, QString> &buttonTexts)
{
    // Going through current() means a test's implementation sees every box these helpers show.
    return current().message(parent, Message{text, caption, icon, buttons, {}, buttonTexts});
}

void Dialogs::inform(QWidget *parent, const QString &text, const QString &caption, Icon icon)
{
    current().message(parent, Message{text, caption, icon, Ok, {}});
}

void Dialogs::show(QWidget *parent, const QString &text)
{
    current().message(parent, Message{text, g_programTitle, Icon::None, Ok, {}});
}

void Dialogs::error(QWidget *parent, const QString &text, const QString &details)
{
    current().message(parent, Message{text, g_programTitle, Icon::Error, Ok, details});
}

Dialogs::Button WidgetDialogs::message(QWidget *parent, const Message &message)
{
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::NoButton, parent);
    const std::pair<Button, QMessageBox::StandardButton> offered[] = {
        {Yes, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}};
    // Only the four standard buttons are mapped, and each one set in message.buttons is added.
    for (const auto &[button, standard] : offered) {
        if (!(message.buttons & button))
            continue;
        // A standard button keeps its role (and so its place and its answer) under a text
        // of its own, without the picture that says yes or no: "Yalnız Bu Kayıt" under a
        // red "no" sign would read as the refusal it is not.
        QPushButton *added = box.addButton(standard);
        if (message.buttonTexts.contains(button)) {
            added->setText(message.buttonTexts.value(button));
            added->setIcon(QIcon());
        }
        // Escape then answers Cancel.
        if (button == Cancel)
            box.setEscapeButton(added);
    }
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Cancel: return Cancel;
    // Any other result, from Escape or the close box, falls to the choice below: Yes|No closed
    // that way gives No, Ok alone gives Ok.
    default: break;
    }
    // Closed by Escape or the close box: the safe answer of the buttons offered.
    if (message.buttons & Cancel)
        return Cancel;
    if (message.buttons & No)
        return No;
    return Ok;
}

Dialogs::SaveAnswer WidgetDialogs::saveFileName(QWidget *parent, const SaveRequest &request)
{
    QFileDialog dialog(parent, request.caption, request.folder);
    dialog.setNameFilters(request.filters);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // The option is the negation of the request's field: askBeforeReplacing false sets
    // DontConfirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askBeforeReplacing);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog or an empty selection gives an empty SaveAnswer, whose empty fileName is
    // the caller's sign of a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

int WidgetDialogs::chooseItem(QWidget *parent, const ChoiceRequest &request)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    dialog.setComboBoxItems(request.items);
    // With a list that cannot be edited, the text is one of the items, so indexOf finds its index;
    // with no items it gives -1.
    dialog.setComboBoxEditable(false);
    // The same Turkish words buttonText gives as the standard ones.
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return static_cast<int>(request.items.indexOf(dialog.textValue()));
}

std::optional<QString> WidgetDialogs::enterPassword(QWidget *parent, const PasswordRequest &request)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty entry comes back as an empty string, apart from the nothing a cancel
    // returns.
    return dialog.textValue();
}

QString WidgetDialogs::openFileName(QWidget *parent, const OpenRequest &request)
{
    // The filter here is one string, unlike the list a SaveRequest takes.
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned; ExistingFile mode lets the user pick just one.
    return dialog.selectedFiles().constFirst();
}
