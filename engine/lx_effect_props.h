// Streaming of the animation settings: the published properties of TlxAnimationRec.
#pragma once

namespace lx {

// Declares Bitmap, Effect, Enabled, Resolution, Rotation, TileCount, Time, Easing and
// Reverse with their
// streamed defaults; the engine's start-up calls it. Calling it again changes nothing.
void RegisterAnimationRecProperties();

}  // namespace lx
