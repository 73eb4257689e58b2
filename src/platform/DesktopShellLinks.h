#pragma once

#include "ShellLinks.h"

// Hands links to the desktop: the default browser and the default mail program.
class DesktopShellLinks : public ShellLinks
{
public:
    void openUrl(const QString &url) override;
    void openMail(const QString &address, const QString &subject) override;
};
