#include "tedit.h"

#include "accessiblefactory.h"
#include "teditaccessible.h"

namespace {

QAccessibleInterface *editAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit"))
        return new TEditAccessible(static_cast<TEdit *>(object));
    return nullptr;
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    installAccessibleFactoryOnce<editAccessible>();
}
