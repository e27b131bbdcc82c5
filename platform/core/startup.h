// The library's start-up, as the lowest layer sees it.
//
// Every registry (classes by name, published properties, picture formats, effects, grabbers)
// calls Initialize() before its first lookup, so that whatever the modules offer is registered
// before anything is looked up, whatever a program touched first. The definition lives in the
// library's top layer (startup/lx_startup.cpp), which calls each module's Register function in
// dependency order; the reference from here makes the linker take it from the static library
// while no include points upwards.
#pragma once

namespace lx {

// Runs the library's start-up once; later and nested calls return at once.
void Initialize();

}  // namespace lx
