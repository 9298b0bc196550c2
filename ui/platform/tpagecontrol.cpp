#include "tpagecontrol.h"

#include "accessiblefactory.h"

#include <QAccessibleWidget>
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
        if (width > 0)
            size.setWidth(width);
        return size;
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

// The stack that holds the pages is only a container: screen readers pass
// over it, as they do over each page, and speak what lies inside.
QAccessibleInterface *pageStackAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QStackedWidget") && qobject_cast<TPageControl *>(object->parent()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Client);
    return nullptr;
}

} // namespace

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    installAccessibleFactoryOnce<pageStackAccessible>();
    setTabBar(new FixedWidthTabBar(this));
}

int TPageControl::tabWidth() const { return static_cast<FixedWidthTabBar *>(tabBar())->width; }

void TPageControl::setTabWidth(int width)
{
    static_cast<FixedWidthTabBar *>(tabBar())->width = width;
    tabBar()->updateGeometry();
}
