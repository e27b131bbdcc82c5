// The button sample's pictures, computed here: rounded tiles with a soft vertical gradient and
// a white symbol, and pill-shaped button faces. Edges are anti-aliased by 4 x 4 supersampling.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "raster/lx_pngimage.h"

namespace lx::sample {

struct TRgb {
  double R, G, B;
};

inline TRgb Mix(TRgb A, TRgb B, double T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

// Whether the point (x, y), in units of the picture's size (0..1), is inside a shape.
using TShape = std::function<bool(double x, double y)>;

inline bool InRoundRect(double x, double y, double L, double T, double R, double B, double Rad) {
  if (x < L || x > R || y < T || y > B) return false;
  const double cx = std::clamp(x, L + Rad, R - Rad), cy = std::clamp(y, T + Rad, B - Rad);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= Rad * Rad;
}

// Point in polygon (even-odd), coordinates in units.
inline bool InPolygon(double x, double y, const double* P, int N) {
  bool In = false;
  for (int i = 0, j = N - 1; i < N; j = i++) {
    const double xi = P[2 * i], yi = P[2 * i + 1], xj = P[2 * j], yj = P[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) In = !In;
  }
  return In;
}

// The symbols of the toolbar's icons.
inline TShape Symbol(int Kind) {
  switch (Kind) {
    case 0:  // play
      return [](double x, double y) {
        const double P[] = {0.38, 0.28, 0.38, 0.72, 0.74, 0.5};
        return InPolygon(x, y, P, 3);
      };
    case 1:  // plus
      return [](double x, double y) {
        return (std::abs(x - 0.5) < 0.07 && std::abs(y - 0.5) < 0.25) ||
               (std::abs(y - 0.5) < 0.07 && std::abs(x - 0.5) < 0.25);
      };
    case 2:  // ring with a dot
      return [](double x, double y) {
        const double d = std::hypot(x - 0.5, y - 0.5);
        return (d > 0.17 && d < 0.25) || d < 0.07;
      };
    case 3:  // bars
      return [](double x, double y) {
        const double Tops[] = {0.45, 0.28, 0.36};
        for (int i = 0; i < 3; ++i) {
          const double L = 0.29 + i * 0.16;
          if (x >= L && x <= L + 0.1 && y >= Tops[i] && y <= 0.72) return true;
        }
        return false;
      };
    default:  // star
      return [](double x, double y) {
        double P[20];
        for (int i = 0; i < 10; ++i) {
          const double A = -M_PI / 2 + i * M_PI / 5, Rad = (i % 2 == 0) ? 0.27 : 0.11;
          P[2 * i] = 0.5 + Rad * std::cos(A);
          P[2 * i + 1] = 0.52 + Rad * std::sin(A);
        }
        return InPolygon(x, y, P, 10);
      };
  }
}

// Renders a Width x Height RGBA picture: Body (with a gradient from Top to Bottom colour) and
// over it Mark in white; everything else transparent.
inline void RenderPicture(TlxPngImage& Png, int Width, int Height, const TShape& Body, TRgb Top,
                          TRgb Bottom, const TShape& Mark, TRgb MarkColor = {255, 255, 255}) {
  Png.CreateBlank(COLOR_RGBALPHA, 8, Width, Height);
  constexpr int S = 4;
  for (int y = 0; y < Height; ++y) {
    BYTE* A = Png.AlphaScanline(y);
    for (int x = 0; x < Width; ++x) {
      int InBody = 0, InMark = 0;
      for (int sy = 0; sy < S; ++sy) {
        for (int sx = 0; sx < S; ++sx) {
          const double u = (x + (sx + 0.5) / S) / Width, v = (y + (sy + 0.5) / S) / Height;
          if (Body(u, v)) {
            ++InBody;
            if (Mark && Mark(u, v)) ++InMark;
          }
        }
      }
      const double Cover = InBody / double(S * S), MarkShare = InBody ? InMark / double(InBody) : 0;
      TRgb C = Mix(Top, Bottom, (y + 0.5) / Height);
      // A lighter upper half gives the tile some gloss.
      if (y < Height * 0.45) C = Mix(C, {255, 255, 255}, 0.12);
      C = Mix(C, MarkColor, MarkShare);
      const auto Byte = [](double V) { return static_cast<BYTE>(std::clamp(V, 0.0, 255.0) + 0.5); };
      Png.SetPixels(x, y, static_cast<TColor>(Byte(C.R) | (Byte(C.G) << 8) | (Byte(C.B) << 16)));
      A[x] = Byte(Cover * 255);
    }
  }
}

// A toolbar icon: a rounded tile in two colours with symbol Kind.
inline void RenderIcon(TlxPngImage& Png, int Size, int Kind, TRgb Top, TRgb Bottom) {
  const auto Tile = [](double x, double y) {
    return InRoundRect(x, y, 0.06, 0.06, 0.94, 0.94, 0.2);
  };
  RenderPicture(Png, Size, Size, Tile, Top, Bottom, Symbol(Kind));
}

// A pill-shaped button face.
inline void RenderFace(TlxPngImage& Png, int Width, int Height, TRgb Top, TRgb Bottom,
                       double Inset) {
  const double Rx = 0.5 * Height / Width;
  const auto Pill = [=](double x, double y) {
    const double yy = y, xx = x;
    if (yy < Inset || yy > 1 - Inset) return false;
    const double R = 0.5 - Inset;
    const double cx = std::clamp(xx, Rx, 1 - Rx);
    const double dx = (xx - cx) * Width / Height, dy = yy - 0.5;
    return dx * dx + dy * dy <= R * R;
  };
  RenderPicture(Png, Width, Height, Pill, Top, Bottom, nullptr);
}

}  // namespace lx::sample
