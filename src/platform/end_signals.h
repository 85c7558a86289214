// The signals with which a desktop or a terminal ends a program: SIGTERM (a
// logout, a shutdown, `kill`), SIGHUP (the terminal or session went away)
// and SIGINT (Ctrl+C in a terminal). Caught here and handed to the event
// loop, so that the program can end as its own 終了 does instead of at once.
#pragma once
#include <functional>

namespace endsignals {

// Catches the three signals from now on; `handler` runs in the event loop
// (whichever loop runs then, a question's or a dialog's included) with the
// signal's number, once for each signal that arrived.
void install(std::function<void(int)> handler);
// Puts the signals back as they were (the handler is not called again).
void uninstall();

}  // namespace endsignals
