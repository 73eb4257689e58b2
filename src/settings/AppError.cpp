#include "AppError.h"

AppError::AppError(QString message, QString details)
    : m_message(std::move(message))
    , m_details(std::move(details))
{
    // what() must not allocate, so its text is made once here.
    m_what = m_details.isEmpty() ? m_message.toUtf8()
                                 : (m_message + QStringLiteral(" (") + m_details + QLatin1Char(')')).toUtf8();
}
