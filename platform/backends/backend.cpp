/*
 * Chooses and starts the back end once at program start: X11 when the library has it, DISPLAY is
 * non-empty and x11::Start succeeds, otherwise headless, with the reason for the choice written to
 * stderr.
 */
#include "platform/backends/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backends/headless/headless.h"
#ifdef LX_HAVE_X11
#include "platform/backends/x11/x11.h"
#endif

namespace lx {

TBackendKind StartBackend() {
  const char* Display = std::getenv("DISPLAY");
  // An empty DISPLAY counts the same as an unset one.
  const bool HasDisplay = Display != nullptr && *Display != '\0';
#ifdef LX_HAVE_X11
  if (HasDisplay && x11::Start()) {
    std::fprintf(stderr, "lumivex: X11 back end on display %s\n", x11::DisplayName().c_str());
    return bkX11;
  }
  if (HasDisplay) {
    std::fprintf(stderr, "lumivex: display %s cannot be used; headless back end\n", Display);
  } else {
    std::fprintf(stderr, "lumivex: no DISPLAY; headless back end\n");
  }
#else
  std::fprintf(stderr, "lumivex: built without X11%s; headless back end\n",
               HasDisplay ? "" : " and no DISPLAY");
#endif
  headless::Start();
  return bkHeadless;
}

}  // namespace lx
