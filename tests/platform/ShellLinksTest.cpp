/*
 * Table-driven checks that mailLink and webLink produce exactly the expected encoded bytes, and
 * that a mail link's parts decode back to the address and subject that were given.
 */
#include "PlatformTestSupport.h"
#include "ShellLinks.h"

#include <QUrlQuery>

namespace {

struct MailCase
{
    const char *name;
    QString address;
    QString subject;
    // The exact bytes expected from QUrl::toEncoded, percent escapes included.
    QByteArray link;
};

TEST(ShellLinksTest, MailLinkKeepsAddressAndSubjectWhole)
{
    // The subject is percent-encoded as UTF-8 (ı becomes %C4%B1); &, =, %, ?, # and + are escaped
    // so they cannot start a field or end the link; the address keeps its plus sign but has ? and
    // # escaped; an empty subject still gives subject= and an empty body=.
    const MailCase cases[] = {
        {"the login window's subject", QStringLiteral("bilgi@nurvyazilim.com.tr"), QStringLiteral("Nurv Harcma Programı"),
         "mailto:bilgi@nurvyazilim.com.tr?subject=Nurv%20Harcma%20Program%C4%B1&body="},
        {"every Turkish letter", QStringLiteral("a@b.tr"), QStringLiteral("çğıöşüÇĞİÖŞÜ"),
         "mailto:a@b.tr?subject=%C3%A7%C4%9F%C4%B1%C3%B6%C5%9F%C3%BC%C3%87%C4%9E%C4%B0%C3%96%C5%9E%C3%9C&body="},
        {"characters that would start another field or end the link", QStringLiteral("a@b.tr"),
         QStringLiteral("K&B = 100% ? #1 + 2"),
         "mailto:a@b.tr?subject=K%26B%20%3D%20100%25%20%3F%20%231%20%2B%202&body="},
        {"address with a plus, blanks around it", QStringLiteral(" ali+harcama@b.tr "), QStringLiteral("x"),
         "mailto:ali+harcama@b.tr?subject=x&body="},
        {"address that would end itself", QStringLiteral("a?b#c@d.tr"), QStringLiteral("x"),
         "mailto:a%3Fb%23c@d.tr?subject=x&body="},
        {"empty subject", QStringLiteral("a@b.tr"), QString(), "mailto:a@b.tr?subject=&body="},
    };
    for (const MailCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl link = ShellLinks::mailLink(c.address, c.subject);
        EXPECT_TRUE(link.isValid()) << link.errorString().toStdString();
        EXPECT_EQ(link.toEncoded(), c.link);
        // What a mail program reads back.
        const QUrlQuery query(link);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), c.subject);
        EXPECT_TRUE(query.hasQueryItem(QStringLiteral("body")));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body")), QString());
        // The decoded path equals the trimmed address, so blanks around the address never reach
        // the link.
        EXPECT_EQ(link.path(QUrl::FullyDecoded), c.address.trimmed());
    }
}

TEST(ShellLinksTest, WebLinkOfABareHostNameIsHttp)
{
    const struct
    {
        QString address;
        QByteArray link;
    } cases[] = {
        {QStringLiteral("www.nurvyazilim.com.tr"), "http://www.nurvyazilim.com.tr"},
        {QStringLiteral("  www.nurvyazilim.com.tr  "), "http://www.nurvyazilim.com.tr"},
        {QStringLiteral("https://nurvyazilim.com.tr/iletisim"), "https://nurvyazilim.com.tr/iletisim"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(ShellLinks::webLink(c.address).toEncoded(), c.link);
    }
}

} // namespace
