#include "ErrorGuard.h"

#include "AppError.h"
#include "DataError.h"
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

namespace {

// Another user's work stood in the way: no fault to report, a warning to heed. It offers
// only "Tamam": whatever the user does next starts from reading the record again.
bool isAnotherUsersWork(const std::exception &error)
{
    if (dynamic_cast<const RowConflictError *>(&error))
        return true;
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    return dbError && dbError->isLockConflict();
}

} // namespace

void ErrorGuard::show(QWidget *window, const std::exception &error)
{
    if (isAnotherUsersWork(error)) {
        const auto &warning = dynamic_cast<const DataError &>(error);
        Dialogs::current().message(window, Dialogs::Message{warning.message(), QStringLiteral("Uyarı"),
                                                            Dialogs::Icon::Warning, Dialogs::Ok, warning.details()});
        return;
    }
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
