// The direct effects: each procedure composes the work surface itself from the source copy it
// holds and the destination picture.
#pragma once

#include <cstdint>

#include "engine/lx_effect.h"

namespace lx {

void SlideEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                 std::uint8_t Percent);
void PushEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                std::uint8_t Percent);
void BlurEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                std::uint8_t Percent);
void SlideBackEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                     std::uint8_t Percent);

}  // namespace lx
