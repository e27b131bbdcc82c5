// The integer arithmetic of every blend: one rounding, written once.
#pragma once

#include <cstdint>

namespace lx {

// x * a / 255 rounded to nearest, for x and a in 0..255.
constexpr std::uint32_t MulDiv255(std::uint32_t X, std::uint32_t A) { return (X * A + 127) / 255; }

// The byte of a 32-bit pixel at Shift (0 blue, 8 green, 16 red, 24 alpha).
constexpr std::uint32_t PixelChannel(std::uint32_t P, int Shift) { return (P >> Shift) & 0xFFu; }

}  // namespace lx
