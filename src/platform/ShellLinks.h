#pragma once

#include <QString>
#include <QUrl>

// Opening the maker's web address and a mail to the maker with the desktop's programs.
class ShellLinks
{
public:
    virtual ~ShellLinks() = default;

    virtual void openUrl(const QString &url) = 0;
    // Opens the mail program with a new mail to the address, its subject filled in and
    // its body empty.
    virtual void openMail(const QString &address, const QString &subject) = 0;

    // The link a web address opens: a bare host name ("www.example.com") gets "http://".
    static QUrl webLink(const QString &url);
    // "mailto:" + address + "?subject=" + subject + "&body=", with what the link's syntax
    // reserves and every letter outside ASCII percent-encoded (as UTF-8), so that a subject
    // like "Programı" or one holding '&' reaches the mail program whole.
    static QUrl mailLink(const QString &address, const QString &subject);
};
