// The reference of the start-up benchmark: the emptiest Qt Widgets program that shows one
// dialog. It ends as soon as the dialog has been painted, as the program does when the
// benchmark measures it. With --text the dialog holds one line of text, which shows what
// the first text on a screen costs (the font database is read then).

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QDialog *dialog) : m_dialog(dialog) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_dialog && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, m_dialog, [this] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                m_dialog->reject();
            });
        }
        return false;
    }

private:
    QDialog *m_dialog;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    if (app.arguments().contains(QStringLiteral("--text")))
        new QLabel(QStringLiteral("Kullanıcı Girişi"), &dialog);
    FirstPaint probe(&dialog);
    app.installEventFilter(&probe);
    return dialog.exec() == QDialog::Rejected ? 0 : 1;
}
