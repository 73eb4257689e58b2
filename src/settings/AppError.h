#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

// The base of every error the program reports to the user. The message is
// Turkish and meant for the error box; the details carry the technical reason
// (an operating-system or database message) for whoever has to look into it.
class AppError : public std::exception
{
public:
    explicit AppError(QString message, QString details = {});

    const QString &message() const { return m_message; }
    const QString &details() const { return m_details; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_details;
    QByteArray m_what;
};
