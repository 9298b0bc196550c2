#include "accessiblefactory.h"

#include "fieldaccessible.h"
#include "tedit.h"
#include "tpagecontrol.h"

#include <QAccessibleWidget>

namespace AccessibleFactory {

QAccessibleInterface *create(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("TEdit"))
        return new FieldAccessible(static_cast<TEdit *>(widget));
    // Screen readers meet a picture by its accessible name.
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // The stack that holds the pages is only a container: screen readers
    // pass over it, as they do over each page, and speak what lies inside.
    if (className == QLatin1String("QStackedWidget") && qobject_cast<TPageControl *>(object->parent()))
        return new QAccessibleWidget(widget, QAccessible::Client);
    return nullptr;
}

void install() { QAccessible::installFactory(create); }

} // namespace AccessibleFactory
