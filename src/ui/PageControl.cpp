#include "PageControl.h"

#include <QTabBar>

namespace {

class FixedWidthTabBar : public QTabBar
{
public:
    FixedWidthTabBar(int width, QWidget *parent) : QTabBar(parent), m_width(width) {}

protected:
    QSize tabSizeHint(int index) const override
    {
        return {m_width, QTabBar::tabSizeHint(index).height()};
    }

private:
    int m_width;
};

} // namespace

PageControl::PageControl(int tabWidth, QWidget *parent)
    : QTabWidget(parent), m_tabWidth(tabWidth)
{
    setTabBar(new FixedWidthTabBar(tabWidth, this));
}
