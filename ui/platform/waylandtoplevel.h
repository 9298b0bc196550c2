#pragma once

class QWindow;

// Requests to a Wayland compositor that Qt's platform plugin does not make.
namespace WaylandToplevel {

// Withdraws a maximise request that Qt has just sent for window, in the same
// batch of requests, so that the compositor never configures the window
// maximised. Does nothing off Wayland.
void withdrawMaximizeRequest(QWindow *window);

} // namespace WaylandToplevel
