#pragma once

class QWindow;

// Requests to a Wayland compositor that Qt's platform plugin does not make.
namespace WaylandToplevel {

// Withdraws a maximise request that Qt has just sent for window, in the same
// batch of requests, so that the compositor never configures the window
// maximised. Does nothing off Wayland, and on the Qt versions (6.8 on) that
// leave a fixed-size window unmaximised by themselves.
#ifdef VELMORA_WITHDRAW_MAXIMIZE
void withdrawMaximizeRequest(QWindow *window);
#else
inline void withdrawMaximizeRequest(QWindow *) {}
#endif

} // namespace WaylandToplevel
