#pragma once

#include <QAccessible>

// Installs a factory of accessible interfaces once, when the first control
// that needs it is made; Qt asks the factories newest first, so that one
// installed here speaks for its controls before Qt's own.
template <QAccessible::InterfaceFactory factory>
void installAccessibleFactoryOnce()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}
