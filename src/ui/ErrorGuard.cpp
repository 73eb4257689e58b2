#include "ErrorGuard.h"

#include "AppError.h"
#include "Dialogs.h"

#include <QString>

bool ErrorGuard::run(QWidget *window, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        show(window, error);
    }
    return false;
}

void ErrorGuard::show(QWidget *window, const std::exception &error)
{
    if (const auto *appError = dynamic_cast<const AppError *>(&error)) {
        Dialogs::error(window, appError->message(), appError->details());
        return;
    }
    Dialogs::error(window, QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kesildi."),
                   QString::fromLocal8Bit(error.what()));
}
