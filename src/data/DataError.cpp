/*
 * Builds the data layer's Firebird errors. Each predicate checks the gds codes that the error
 * carries. fromStatusText turns a failed call's engine text and codes into a Turkish message for
 * the user and keeps the engine text as details. A RowConflictError always has the same fixed
 * message, with its own details.
 */
#include "DataError.h"

DbError::DbError(QString message, QString details, QList<qint64> codes)
    : DataError(std::move(message), std::move(details)), m_codes(std::move(codes))
{
}

RowConflictError::RowConflictError(QString details) : DataError(text(), std::move(details))
{
}

QString RowConflictError::text()
{
    return QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi veya silindi. "
                          "Kaydı yeniden okuyup tekrar deneyin.");
}

bool DbError::isDatabaseInUse() const
{
    // The case of another engine holding the file is recognised by code, or by the engine's text
    // in details. An error whose status vector lacks that code still counts as the database being
    // in use.
    return hasCode(GdsCode::EngineInstanceIncompatible) || hasCode(GdsCode::ShutdownOrInUse)
        || details().contains(QLatin1String("incompatible with current"));
}

bool DbError::isLockConflict() const
{
    // A nowait lock conflict and an update conflict with a concurrent update both count, so either
    // one leads to the same warning text.
    return hasCode(GdsCode::LockConflict) || hasCode(GdsCode::Deadlock);
}

bool DbError::isUniqueViolation() const
{
    return hasCode(GdsCode::UniqueKeyViolation) || hasCode(GdsCode::DuplicateInUniqueIndex);
}

QString DbError::lockConflictText()
{
    return QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından düzenleniyor. Biraz sonra tekrar deneyin.");
}

// The Turkish explanation leads; the engine's text follows in details so that nothing the
// database said is lost.
DbError DbError::fromStatusText(const QString &engineText, QList<qint64> codes)
{
    auto has = [&](qint64 c) { return codes.contains(c); };
    QString message;
    // The branches are tried in order and the first match wins. A status carrying both a
    // unique-key violation and a lock conflict is reported as the unique violation. The in-use
    // case comes first because it can also be recognised by the engine's text alone.
    if (has(GdsCode::EngineInstanceIncompatible) || engineText.contains(QLatin1String("incompatible with current")))
        message = QStringLiteral("Veri tabanı dosyası şu anda başka bir program tarafından kullanılıyor. "
                                 "Diğer programı kapatıp yeniden deneyin.");
    else if (has(GdsCode::StringTruncation))
        message = QStringLiteral("Girilen metin, alanın alabileceğinden uzun.");
    else if (has(GdsCode::NumericOverflow))
        message = QStringLiteral("Girilen sayı, alanın alabileceği aralığın dışında.");
    else if (has(GdsCode::DateRangeExceeded))
        message = QStringLiteral("Girilen tarih geçerli tarih aralığının dışında.");
    else if (has(GdsCode::ConversionError))
        message = QStringLiteral("Girilen değer alanın türüne dönüştürülemedi.");
    else if (has(GdsCode::UniqueKeyViolation))
        message = QStringLiteral("Bu kayıt zaten var: aynı anahtar ikinci kez kaydedilemez.");
    else if (has(GdsCode::LockConflict) || has(GdsCode::Deadlock))
        message = lockConflictText();
    else if (has(GdsCode::CheckConstraint) || has(GdsCode::NotValid))
        message = QStringLiteral("Girilen değer veri tabanının kurallarına uymuyor.");
    else if (has(GdsCode::LoginFailed))
        message = QStringLiteral("Veri tabanı kullanıcı adı veya şifresi kabul edilmedi.");
    else if (has(GdsCode::NetworkError) || has(GdsCode::Unavailable))
        message = QStringLiteral("Veri tabanı sunucusuna ulaşılamadı.");
    else if (has(GdsCode::IoError))
        message = QStringLiteral("Veri tabanı dosyası açılamadı. Dosyanın yerini ve erişim iznini denetleyin.");
    else if (has(GdsCode::BadDbFormat))
        message = QStringLiteral("Dosya geçerli bir veri tabanı değil.");
    else if (has(GdsCode::ConnectionShutdown))
        message = QStringLiteral("Veri tabanı bağlantısı koptu.");
    else
        message = QStringLiteral("Veri tabanı işlemi başarısız oldu.");
    // Every code of the status is moved into the error, not only the one that chose the message,
    // so hasCode and the predicates see them all.
    return DbError(message, engineText, std::move(codes));
}
