#include "demos/splashdemo/badge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/streams.h"
#include "platform/graphics/gdi.h"
#include "raster/lx_glowtext.h"
#include "raster/lx_pngimage.h"

namespace lx::splashdemo {

namespace {

// A premultiplied colour with alpha, channels 0..1.
struct TRgba {
  double R = 0, G = 0, B = 0, A = 0;
};

// Straight colour (0..255) at alpha A (0..1), premultiplied.
TRgba Paint(double R, double G, double B, double A) {
  A = std::clamp(A, 0.0, 1.0);
  return {R / 255 * A, G / 255 * A, B / 255 * A, A};
}

TRgba Over(const TRgba& Top, const TRgba& Under) {
  const double K = 1 - Top.A;
  return {Top.R + Under.R * K, Top.G + Under.G * K, Top.B + Under.B * K, Top.A + Under.A * K};
}

double Mix(double From, double To, double T) { return From + (To - From) * T; }

constexpr double kCentre = kBadgeSize / 2.0;
constexpr double kRadius = 148;
constexpr double kGlow = 46;

TRgba BadgePixel(double X, double Y) {
  const double D = std::hypot(X - kCentre, Y - kCentre);
  // The glow around the disc: light blue fading out with the distance from the rim.
  const double GlowT = std::clamp((D - kRadius) / kGlow, 0.0, 1.0);
  TRgba Out = Paint(80, 180, 255, 0.8 * std::pow(1 - GlowT, 2.2));
  // The disc: violet, lighter at the top, darker towards its edge, with a bright rim.
  const double Cover = std::clamp(kRadius + 0.5 - D, 0.0, 1.0);
  if (Cover > 0) {
    const double V = std::clamp((Y - (kCentre - kRadius)) / (2 * kRadius), 0.0, 1.0);
    const double Edge = 1 - 0.38 * std::pow(D / kRadius, 4);
    double R = Mix(104, 26, V) * Edge, G = Mix(84, 16, V) * Edge, B = Mix(226, 98, V) * Edge;
    const double Rim = std::clamp(1 - std::abs(D - (kRadius - 3)) / 3, 0.0, 1.0);
    R = Mix(R, 150, 0.65 * Rim);
    G = Mix(G, 200, 0.65 * Rim);
    B = Mix(B, 255, 0.65 * Rim);
    Out = Over(Paint(R, G, B, Cover), Out);
    // A fine inner ring.
    const double Ring = std::clamp(1 - std::abs(D - 128) / 1.2, 0.0, 1.0);
    Out = Over(Paint(255, 255, 255, 0.16 * Ring * Cover), Out);
    // The gloss: a soft white ellipse over the upper half, fading downwards.
    const double E = std::hypot((X - kCentre) / 114, (Y - 124) / 68);
    const double Gloss =
        std::clamp((1 - E) * 18, 0.0, 1.0) * std::clamp(1 - (Y - 56) / 136, 0.0, 1.0);
    Out = Over(Paint(255, 255, 255, 0.30 * Gloss * Cover), Out);
  }
  return Out;
}

TlxColor ToPixel(const TRgba& C) {
  auto Byte = [](double V) {
    return static_cast<TlxColor>(std::lround(std::clamp(V, 0.0, 1.0) * 255));
  };
  const TlxColor A = Byte(C.A);
  return A << 24 | std::min(Byte(C.R), A) << 16 | std::min(Byte(C.G), A) << 8 |
         std::min(Byte(C.B), A);
}

}  // namespace

void PaintBadge(TlxBitmap& Badge) {
  Badge.SetSize(kBadgeSize, kBadgeSize);
  for (int Y = 0; Y < kBadgeSize; ++Y) {
    TlxColor* Row = Badge.GetScanLine(Y);
    for (int X = 0; X < kBadgeSize; ++X) {
      // Four samples per pixel smooth the gloss's and the ring's edges.
      TRgba Sum;
      for (double SY : {0.25, 0.75})
        for (double SX : {0.25, 0.75}) {
          const TRgba P = BadgePixel(X + SX, Y + SY);
          Sum = {Sum.R + P.R / 4, Sum.G + P.G / 4, Sum.B + P.B / 4, Sum.A + P.A / 4};
        }
      Row[X] = ToPixel(Sum);
    }
  }
  // The name with a cool glow, and a line under it; both lie on the opaque disc.
  TCanvas* C = Badge.Canvas();
  C->Font()->SetName("DejaVu Sans");
  C->Font()->SetStyle(fsBold);
  C->Font()->SetHeight(-54);
  C->Font()->SetColor(clWhite);
  constexpr UINT Centred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
  DrawGlowText(C, Bounds(60, 160, 280, 70), "Lumivex", Centred, 0, RGB(120, 210, 255), 9);
  C->Font()->SetStyle(0);
  C->Font()->SetHeight(-17);
  C->Font()->SetColor(RGB(214, 206, 255));
  DrawShadowText(C, Bounds(60, 236, 280, 26), "visual components", Centred, 1, RGB(20, 10, 70), 2);
}

std::string BadgePngHex() {
  TlxBitmap Badge;
  PaintBadge(Badge);
  TlxPngImage Png;
  Png.CreateBlank(COLOR_RGBALPHA, 8, kBadgeSize, kBadgeSize);
  for (int Y = 0; Y < kBadgeSize; ++Y) {
    const TlxColor* Row = Badge.GetScanLine(Y);
    BYTE* Alpha = Png.AlphaScanline(Y);
    for (int X = 0; X < kBadgeSize; ++X) {
      const TlxColor P = Row[X];
      Png.SetPixels(X, Y, RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF));
      Alpha[X] = static_cast<BYTE>(P >> 24);
    }
  }
  TMemoryStream S;
  Png.SaveToStream(&S);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string Hex;
  Hex.reserve(static_cast<std::size_t>(S.Size()) * 2);
  for (std::int64_t I = 0; I < S.Size(); ++I) {
    Hex += kDigits[S.Memory()[I] >> 4];
    Hex += kDigits[S.Memory()[I] & 15];
  }
  return Hex;
}

}  // namespace lx::splashdemo
