/*
 * Checks that installing a FakePlatform points Platform::services() at its fakes, that a second
 * fake inside the first takes over and then hands back to the outer one, that the real services
 * return once both are gone, and that the fakes record what callers ask of them.
 */
#include "Desktop.h"
#include "FakePlatform.h"
#include "Keyboard.h"
#include "PlatformTestSupport.h"
#include "ShellLinks.h"
#include "StoredAliases.h"

namespace {

TEST(PlatformServicesTest, FakesAreInUseWhileInstalled)
{
    // Copied before any fake exists, so its members refer to the real services; the last four
    // checks compare addresses against it once both fakes are out of scope.
    const PlatformServices real = Platform::services();
    {
        FakePlatform outer;
        // A task bar at the left: the work area does not start at the screen's corner.
        outer.desktop().setWorkArea(QRect(48, 0, 1872, 1080));
        EXPECT_EQ(Platform::services().desktop.workArea(), QRect(48, 0, 1872, 1080));
        {
            // The inner fake replaces every service, including the desktop with its own default
            // work area of 1024x768, and its destruction restores the outer fake's services rather
            // than the real ones.
            FakePlatform inner;
            EXPECT_EQ(&Platform::services().desktop, &inner.desktop());
            EXPECT_EQ(&Platform::services().keyboard, &inner.keyboard());
            EXPECT_EQ(&Platform::services().links, &inner.links());
            EXPECT_EQ(&Platform::services().aliases, &inner.aliases());
            EXPECT_EQ(Platform::services().desktop.workArea(), QRect(0, 0, 1024, 768));
        }
        EXPECT_EQ(&Platform::services().desktop, &outer.desktop());
        EXPECT_EQ(&Platform::services().aliases, &outer.aliases());
    }
    EXPECT_EQ(&Platform::services().desktop, &real.desktop);
    EXPECT_EQ(&Platform::services().keyboard, &real.keyboard);
    EXPECT_EQ(&Platform::services().links, &real.links);
    EXPECT_EQ(&Platform::services().aliases, &real.aliases);
}

TEST(PlatformServicesTest, FakesRecordWhatTheWindowsAskFor)
{
    FakePlatform platform;
    // Taken after the fake is installed, so these members refer to the fake's objects; calls go
    // through services and are read back through platform.
    PlatformServices services = Platform::services();

    EXPECT_FALSE(services.keyboard.capsLockOn());
    services.keyboard.switchCapsLockOn();
    EXPECT_TRUE(services.keyboard.capsLockOn());
    // The fake counts each switch request, and its state can be set directly, as
    // setCapsLockOn(false) does on the next line.
    EXPECT_EQ(platform.keyboard().switchCalls(), 1);
    platform.keyboard().setCapsLockOn(false);
    EXPECT_FALSE(services.keyboard.capsLockOn());

    services.links.openUrl(QStringLiteral("www.nurvyazilim.com.tr"));
    services.links.openMail(QStringLiteral("bilgi@nurvyazilim.com.tr"), QStringLiteral("Nurv Harcma Programı"));
    // The expected URLs are built by ShellLinks itself, so this checks that the fake keeps both
    // links in call order; the exact encoding is checked in ShellLinksTest.
    EXPECT_EQ(platform.links().opened(),
              (QList<QUrl>{ShellLinks::webLink(QStringLiteral("www.nurvyazilim.com.tr")),
                           ShellLinks::mailLink(QStringLiteral("bilgi@nurvyazilim.com.tr"),
                                                QStringLiteral("Nurv Harcma Programı"))}));

    services.aliases.removeStoredAlias(QStringLiteral("Nurv_Harcama_Firma_101"));
    services.aliases.removeStoredAlias(QStringLiteral("Nurv_Harcama_101"));
    EXPECT_EQ(platform.aliases().removed(),
              (QStringList{QStringLiteral("Nurv_Harcama_Firma_101"), QStringLiteral("Nurv_Harcama_101")}));
}

} // namespace
