#include "ShellLinks.h"

QUrl ShellLinks::webLink(const QString &url)
{
    return QUrl::fromUserInput(url.trimmed());
}

QUrl ShellLinks::mailLink(const QString &address, const QString &subject)
{
    // '@' and the sub-delimiters an address may hold stay as they are; '?', '#' and '%'
    // would end or break the address and are encoded. In the subject only the unreserved
    // characters stay, so '&' and '=' cannot start another field.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(address.trimmed(), "@!$'*+,;=")
        + "?subject=" + QUrl::toPercentEncoding(subject) + "&body=";
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}
