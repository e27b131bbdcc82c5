// Optional platform services, probed once: by the library's start-up, or when first asked.
#pragma once

namespace lx {

// Takes the probes now (part of the library's start-up).
void ProbePlatformServices();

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
