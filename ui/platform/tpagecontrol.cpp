/*
 * Gives the tab widget a bar whose size hints report one set width, which the page control reads
 * and writes by casting its bar.
 */
#include "tpagecontrol.h"

#include <QStackedWidget>
#include <QTabBar>

namespace {

class FixedWidthTabBar : public QTabBar {
public:
    explicit FixedWidthTabBar(QWidget *parent)
        : QTabBar(parent)
    {
    }

    int width = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        // A width of 0 or less keeps Qt's own; the height stays Qt's.
        if (width > 0)
            size.setWidth(width);
        return size;
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

} // namespace

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    // Installed before any tab is added, as QTabWidget requires; the casts in tabWidth and
    // setTabWidth rely on it.
    setTabBar(new FixedWidthTabBar(this));
}

int TPageControl::tabWidth() const { return static_cast<FixedWidthTabBar *>(tabBar())->width; }

void TPageControl::setTabWidth(int width)
{
    static_cast<FixedWidthTabBar *>(tabBar())->width = width;
    tabBar()->updateGeometry();
}
