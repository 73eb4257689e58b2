#pragma once

#include "Desktop.h"

// The work area the windowing system reports for the primary screen.
class ScreenDesktop : public Desktop
{
public:
    // An empty rectangle when there is no screen.
    QRect workArea() const override;
};
