// The library's start-up and shutdown: the top layer, which knows every module.
//
// Initialize() runs each module's registration once, in dependency order (probes, pixel
// operators, the platform's classes and picture formats, the raster core's picture formats,
// the engine, the animation classes, the standard grabber, the freeze list). Every registry
// calls it before its first lookup, so a program need not call it; calling it first thing in
// main does no harm. Finalize() releases what the start-up created, in reverse order; the
// registries are not started again afterwards.
#pragma once

#include "platform/core/startup.h"

namespace lx {

// Releases what Initialize created, in reverse order; nothing when it did not run.
void Finalize();
// Whether Initialize has run (or is running) and Finalize has not.
bool Initialized();

}  // namespace lx
