// Optional platform services, probed once when first asked.
#pragma once

namespace lx {

bool IsNTFamily();
// The system is version 4 (the oldest the library knows).
bool IsVersion4();
bool LayeredWindowsAvailable();
// Probed only on systems newer than version 4 that are NT, or layered, or themed.
bool TransparentBltAvailable();
bool DwmAvailable();
// False without the service; else whether the desktop composes windows now.
bool DwmCompositionEnabled();

}  // namespace lx
