// Basic value types of the platform: integers of fixed width, points, rectangles and the
// arithmetic helpers that the class library offers (MulDiv, rounding).
#pragma once

#include <cmath>
#include <cstdint>

namespace lx {

// An unsigned 8-bit number, as platform calls name it.
using BYTE = std::uint8_t;
// An unsigned 16-bit number, as platform calls name it.
using WORD = std::uint16_t;
// An unsigned 32-bit number, as platform calls name it.
using DWORD = std::uint32_t;
// An unsigned 32-bit number (flags and counts of platform calls).
using UINT = std::uint32_t;
// A signed 32-bit number, as platform calls name it.
using LONG = std::int32_t;
// A platform truth value: 0 is false, anything else true.
using BOOL = int;
// The unsigned parameter of a window message.
using WPARAM = std::uintptr_t;
// The signed parameter of a window message.
using LPARAM = std::intptr_t;
// What a window procedure answers for a message.
using LRESULT = std::intptr_t;

// Platform colour: 0x00BBGGRR, or a system colour when the top byte is 0xFF.
using TColor = std::int32_t;

// A point in pixels.
struct TPoint {
  // The horizontal coordinate in pixels.
  int X = 0;
  // The vertical coordinate in pixels.
  int Y = 0;
  // Equal when both coordinates are equal.
  friend bool operator==(const TPoint&, const TPoint&) = default;
};
// The platform calls' name of TPoint.
using POINT = TPoint;

// A width and height in pixels.
struct TSize {
  // The width in pixels.
  int cx = 0;
  // The height in pixels.
  int cy = 0;
  // Equal when both sizes are equal.
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and Top inclusive, Right and Bottom exclusive.
struct TRect {
  // The left edge (inclusive).
  int Left = 0;
  // The top edge (inclusive).
  int Top = 0;
  // The right edge (exclusive).
  int Right = 0;
  // The bottom edge (exclusive).
  int Bottom = 0;

  // Right - Left; negative for an inverted rectangle.
  constexpr int Width() const { return Right - Left; }
  // Bottom - Top; negative for an inverted rectangle.
  constexpr int Height() const { return Bottom - Top; }
  // True when the rectangle covers no pixel.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Whether the pixel (x, y) lies inside.
  constexpr bool Contains(int x, int y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  // The rectangle moved by (dx, dy).
  constexpr TRect Offset(int dx, int dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  // Equal when all four edges are equal.
  friend bool operator==(const TRect&, const TRect&) = default;
};
// The platform calls' name of TRect.
using RECT = TRect;

// A rectangle from its four edges.
constexpr TRect Rect(int l, int t, int r, int b) { return {l, t, r, b}; }
// A rectangle from its top-left corner and its size.
constexpr TRect Bounds(int l, int t, int w, int h) { return {l, t, l + w, t + h}; }
// A point from its coordinates.
constexpr TPoint Point(int x, int y) { return {x, y}; }

// Intersection of two rectangles; returns false (and an empty rectangle) when they do not meet.
inline bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
  TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
          a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  if (r.IsEmpty()) {
    out = TRect{};
    return false;
  }
  out = r;
  return true;
}

// a * b / c with a 64-bit intermediate, rounded to nearest with halves away from zero.
// Division by zero answers -1, as the platform does.
inline int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t n = static_cast<std::int64_t>(a) * b;
  std::int64_t d = c;
  bool negative = (n < 0) != (d < 0);
  std::uint64_t un = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
  std::uint64_t ud = d < 0 ? static_cast<std::uint64_t>(-d) : static_cast<std::uint64_t>(d);
  std::uint64_t q = (un + ud / 2) / ud;
  return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

// A real value rounded to the nearest integer, ties to even (the platform's Round).
inline int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace lx
