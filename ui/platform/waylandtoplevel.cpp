/*
 * Fetches the window's xdg_toplevel from Qt's platform plugin and sends the unset request on it
 * directly, leaving QWindow's own state untouched.
 */
#include "waylandtoplevel.h"

#include "xdg-shell-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace WaylandToplevel {

void withdrawMaximizeRequest(QWindow *window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    void *resource = QGuiApplication::platformNativeInterface()->nativeResourceForWindow("xdg_toplevel", window);
    // Without an xdg_toplevel there is nothing to send on.
    if (resource)
        xdg_toplevel_unset_maximized(static_cast<xdg_toplevel *>(resource));
}

} // namespace WaylandToplevel
