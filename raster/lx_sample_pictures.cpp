/*
 * Paints three generated pictures at any requested size, pixel by pixel. The sunset and the sea
 * compute each pixel from its relative row and a smooth function, then pack it through Rgb into an
 * opaque 0xAARRGGBB value. The round map writes grey straight into the 32-bit scanlines of a
 * platform bitmap. Each painter sizes the bitmap itself first.
 */
#include "raster/lx_sample_pictures.h"

#include <cmath>
#include <cstdint>

namespace lx {

namespace {
// Clamps each channel to 0..255 before rounding, so the formulas may overshoot: sunset green at T
// = 0.62, Sun = 1 is 277.2 and becomes 255.
TlxColor Rgb(double R, double G, double B) {
  auto C = [](double V) {
    return static_cast<TlxColor>(std::lround(std::fmin(255, std::fmax(0, V))));
  };
  return 0xFF000000u | (C(R) << 16) | (C(G) << 8) | C(B);
}
}  // namespace

void PaintSunset(TlxBitmap& B, int Width, int Height) {
  B.SetSize(Width, Height);
  // The sun's spread scales with the picture's area. Sun is 1 at its centre and about 0.37 where
  // DX² + DY² equals Spread.
  const double Spread = Width * static_cast<double>(Height) / 80.0;
  for (int Y = 0; Y < Height; ++Y) {
    const double T = static_cast<double>(Y) / Height;
    for (int X = 0; X < Width; ++X) {
      const double DX = X - Width * 0.5, DY = Y - Height * 0.62;
      const double Sun = std::exp(-(DX * DX + DY * DY) / Spread);
      B.SetPixel(X, Y,
                 Rgb(250 - 60 * T + 5 * Sun, 120 + 60 * T + 120 * Sun, 70 + 90 * T + 60 * Sun));
    }
  }
}

void PaintSea(TlxBitmap& B, int Width, int Height) {
  B.SetSize(Width, Height);
  for (int Y = 0; Y < Height; ++Y) {
    const double T = static_cast<double>(Y) / Height;
    for (int X = 0; X < Width; ++X) {
      const double Wave =
          0.5 +
          0.5 * std::sin(X * 23.0 / Width + std::sin(Y * 20.0 / Height) * 3.0 + Y * 6.0 / Height);
      B.SetPixel(X, Y,
                 Rgb(20 + 40 * T + 30 * Wave, 90 + 70 * T + 40 * Wave, 160 + 60 * T + 30 * Wave));
    }
  }
}

void PaintRoundMap(TBitmap& B, int Width, int Height) {
  B.SetPixelFormat(pf32bit);
  B.SetSize(Width, Height);
  const double Spread = Width * static_cast<double>(Height) / 9.2;
  for (int Y = 0; Y < Height; ++Y) {
    auto* Row = static_cast<std::uint32_t*>(B.ScanLine(Y));
    for (int X = 0; X < Width; ++X) {
      const double DX = X - Width * 0.5, DY = Y - Height * 0.5;
      // V is 255 at the centre and falls off with distance. Where DX² + DY² equals Spread, V =
      // round(255 / e) = 94.
      const int V = static_cast<int>(std::lround(255 * std::exp(-(DX * DX + DY * DY) / Spread)));
      // Multiplying by 0x010101 copies V into all three colour bytes, giving a grey with full
      // alpha.
      Row[X] = 0xFF000000u | (static_cast<std::uint32_t>(V) * 0x010101u);
    }
  }
}

}  // namespace lx
