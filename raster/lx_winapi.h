// Optional platform services, probed once: by the library's start-up, or when first asked.
#pragma once

namespace lx {

// Takes the probes now (part of the library's start-up).
void ProbePlatformServices();

// Whether the system is of the NT family.
bool IsNTFamily();
// The system is version 4 (the oldest the library knows).
bool IsVersion4();
// Whether top-level windows can be layered (per-pixel or constant alpha).
bool LayeredWindowsAvailable();
// Probed only on systems newer than version 4 that are NT, or layered, or themed.
bool TransparentBltAvailable();
// Whether the desktop composition service is there (composition itself may be off).
bool DwmAvailable();
// False without the service; else whether the desktop composes windows now.
bool DwmCompositionEnabled();

}  // namespace lx
