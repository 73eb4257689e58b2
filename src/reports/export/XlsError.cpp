/*
 * Builds the three kinds of XlsError, each a Turkish message that names the file with the
 * platform's separators and passes the system's reason on as details.
 */
#include "XlsError.h"

#include <QDir>

XlsError XlsError::notCreated(const QString &fileName, const QString &details)
{
    return XlsError(QStringLiteral("\"%1\" dosyası oluşturulamadı. Klasörün var olduğunu ve içine yazılabildiğini "
                                   "denetleyin.").arg(QDir::toNativeSeparators(fileName)),
                    details);
}

XlsError XlsError::notWritten(const QString &fileName, const QString &details)
{
    return XlsError(QStringLiteral("\"%1\" dosyası yazılamadı; disk dolu olabilir. Aynı adla daha önce kaydedilmiş "
                                   "bir dosya varsa olduğu gibi duruyor.").arg(QDir::toNativeSeparators(fileName)),
                    details);
}

// Like notWritten, it tells the user that a file saved earlier under that name is left as it was;
// notCreated instead asks them to check the folder.
XlsError XlsError::notReplaced(const QString &fileName, const QString &details)
{
    return XlsError(QStringLiteral("\"%1\" dosyası kaydedilemedi; dosya başka bir programda açık olabilir. Aynı adla "
                                   "daha önce kaydedilmiş dosya olduğu gibi duruyor.").arg(QDir::toNativeSeparators(fileName)),
                    details);
}
