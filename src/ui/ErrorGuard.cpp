#include "ErrorGuard.h"

#include "AppError.h"
#include "Dialogs.h"
#include "Money.h"

#include <QString>

#include <new>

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
    // Failures a user can meet without any fault of the program: said in Turkish, with
    // nothing beneath that the user could do anything with.
    if (dynamic_cast<const MoneyOverflow *>(&error)) {
        Dialogs::error(window, QStringLiteral("Tutar, bir tutarın alabileceği en büyük değeri aşıyor; işlem yarıda kesildi."));
        return;
    }
    if (dynamic_cast<const std::bad_alloc *>(&error)) {
        Dialogs::error(window, QStringLiteral("Bellek yetersiz; işlem yarıda kesildi."));
        return;
    }
    Dialogs::error(window, QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kesildi."),
                   QString::fromLocal8Bit(error.what()));
}
