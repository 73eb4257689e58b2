#pragma once

#include <QRect>

// The desktop as the windows see it when they size themselves.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // The primary screen without the task bar and docks. Note that QRect's right() and
    // bottom() are the last pixel inside, one less than the edges of a Windows RECT.
    virtual QRect workArea() const = 0;
};
