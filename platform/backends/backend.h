// Picks the back end a program runs on.
#pragma once

namespace lx {

// The back ends a program can run on.
enum TBackendKind { bkHeadless, bkX11 };

// The X11 back end when DISPLAY is set and the display opens (and the library was built with
// Xlib), the headless one otherwise. Says on stderr which it chose.
TBackendKind StartBackend();

}  // namespace lx
