#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessible interfaces of the platform layer's own controls, for Qt to
// ask before its own (Qt asks the factories newest first). The application
// object installs it once; no control knows its accessible interface, so
// that the interface may know the control without the two making each other.
namespace AccessibleFactory {

QAccessibleInterface *create(const QString &className, QObject *object);

// Installs the factory with Qt; the application object calls it once.
void install();

} // namespace AccessibleFactory
