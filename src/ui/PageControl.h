#pragma once

#include <QTabWidget>

// Pages behind tabs of one fixed width, as the definition windows show their list and
// their edit page. The user may switch pages at any time.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(int tabWidth, QWidget *parent = nullptr);

    int tabWidth() const { return m_tabWidth; }

private:
    int m_tabWidth;
};
