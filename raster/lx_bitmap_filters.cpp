// In-place filters of TlxBitmap: brightness, hue and saturation through the HSL model, the
// vertical flip, the reflection fades and the blur.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "raster/lx_bitmap.h"
#include "raster/lx_blur.h"

namespace lx {
namespace {

// The HSL model works in single precision on purpose: results must match to the last byte.
struct THsl {
  float H;
  float S;
  float L;
};

float ByteToUnit(std::uint32_t V) { return static_cast<float>(V) / 255.0f; }

// Rounds ties to even, like every real-to-integer conversion of the library.
long long RoundUnit(float V) { return static_cast<long long>(std::nearbyint(V * 255.0f)); }

// Integer deltas are 32-bit values that wrap rather than overflow.
int WrapAdd(int A, int B) {
  return static_cast<int>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

THsl RgbToHsl(TlxColor C) {
  const float r = ByteToUnit((C >> 16) & 0xFF);
  const float g = ByteToUnit((C >> 8) & 0xFF);
  const float b = ByteToUnit(C & 0xFF);
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  THsl hsl{0.0f, 0.0f, (mx + mn) / 2.0f};
  if (mx == mn) return hsl;
  const float d = mx - mn;
  hsl.S = hsl.L < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  float h;
  if (r == mx)
    h = (g - b) / d;
  else if (g == mx)
    h = (b - r) / d + 2.0f;
  else
    h = (r - g) / d + 4.0f;
  h = h / 6.0f;
  if (h < 0.0f) h += 1.0f;
  hsl.H = h;
  return hsl;
}

std::uint32_t HueChannel(float M1, float M2, float Hue) {
  const float f = Hue - std::floor(Hue);
  const float sixF = 6.0f * f;
  float v;
  if (sixF < 1.0f)
    v = M1 + (M2 - M1) * sixF;
  else if (2.0f * f < 1.0f)
    v = M2;
  else if (3.0f * f < 2.0f)
    v = M1 + (M2 - M1) * (2.0f / 3.0f - f) * 6.0f;
  else
    v = M1;
  // Saturations pushed past 1 by the wrap overshoot 255; only the low byte is kept.
  return static_cast<std::uint32_t>(RoundUnit(v)) & 0xFF;
}

// The colour bytes 0x00RRGGBB of an HSL triple.
TlxColor HslToRgb(float H, float S, float L) {
  if (S == 0.0f) {
    const auto v = static_cast<std::uint32_t>(RoundUnit(L)) & 0xFF;
    return v << 16 | v << 8 | v;
  }
  const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
  const float m1 = 2.0f * L - m2;
  return HueChannel(m1, m2, H + 1.0f / 3.0f) << 16 | HueChannel(m1, m2, H) << 8 |
         HueChannel(m1, m2, H - 1.0f / 3.0f);
}

// s = Delta + round(V * 255), brought back once into range by 255 (a wrap, not a clamp).
float WrapUnit(int Delta, float V) {
  int s = WrapAdd(Delta, static_cast<int>(RoundUnit(V)));
  if (s >= 256) s -= 255;
  if (s < 0) s += 255;
  return static_cast<float>(s) / 255.0f;
}

// The frame of the colour filters: pixels with alpha 0 are left alone, the others get new colour
// bytes and keep their alpha.
template <class NewColor>
void MapColours(TlxColor* Bits, int Width, int Height, NewColor Map) {
  if (Bits == nullptr || Width <= 0 || Height <= 0) return;
  const std::size_t count = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  for (std::size_t i = 0; i < count; ++i) {
    const TlxColor p = Bits[i];
    if ((p & 0xFF000000u) == 0) continue;
    Bits[i] = (p & 0xFF000000u) | (Map(p) & 0x00FFFFFFu);
  }
}

// The channel as a 16-bit signed value (wrapping), then clamped to 0..255.
std::uint32_t BrightChannel(std::uint32_t V, int Delta) {
  const auto wide = static_cast<std::int16_t>(WrapAdd(static_cast<int>(V), Delta));
  return static_cast<std::uint32_t>(std::clamp<int>(wide, 0, 255));
}

}  // namespace

void TlxBitmap::ChangeBitmapBrightness(int DeltaBrightness) {
  if (DeltaBrightness == 0) return;
  MapColours(FBits, FWidth, FHeight, [DeltaBrightness](TlxColor p) {
    return BrightChannel((p >> 16) & 0xFF, DeltaBrightness) << 16 |
           BrightChannel((p >> 8) & 0xFF, DeltaBrightness) << 8 |
           BrightChannel(p & 0xFF, DeltaBrightness);
  });
}

void TlxBitmap::SetBitmapHue(int Hue) {
  const float h = static_cast<float>(std::clamp(Hue, 0, 255)) / 255.0f;
  MapColours(FBits, FWidth, FHeight, [h](TlxColor p) {
    const THsl hsl = RgbToHsl(p);
    return HslToRgb(h, hsl.S, hsl.L);
  });
}

void TlxBitmap::ChangeBitmapSat(int DeltaSat) {
  if (DeltaSat == 0) return;
  MapColours(FBits, FWidth, FHeight, [DeltaSat](TlxColor p) {
    const THsl hsl = RgbToHsl(p);
    return HslToRgb(hsl.H, WrapUnit(DeltaSat, hsl.S), hsl.L);
  });
}

void TlxBitmap::ChangeBitmapHue(int DeltaHue) {
  if (DeltaHue == 0) return;
  MapColours(FBits, FWidth, FHeight, [DeltaHue](TlxColor p) {
    const THsl hsl = RgbToHsl(p);
    return HslToRgb(WrapUnit(DeltaHue, hsl.H), hsl.S, hsl.L);
  });
}

void TlxBitmap::FlipVert() {
  if (FBits == nullptr || FWidth <= 0 || FHeight <= 0) return;
  for (int i = 0; i < FHeight / 2; ++i) {
    TlxColor* top = GetScanLine(i);
    std::swap_ranges(top, top + FWidth, GetScanLine(FHeight - 1 - i));
  }
}

namespace {

// Flipped already: the alpha of row y is scaled by 1 - 2y/Height (the factor decreased row by
// row, in double precision as the fade has always been computed) and divided by K.
void FadeRows(TlxColor* Bits, int Width, int Height, int K) {
  double factor = 1.0;
  const double step = (1.0 / Height) * 2;
  for (int y = 0; y < Height; ++y) {
    TlxColor* row = Bits + static_cast<std::size_t>(y) * Width;
    for (int x = 0; x < Width; ++x) {
      const TlxColor p = row[x];
      const int a = static_cast<int>(p >> 24);
      if (a == 0) continue;
      const int faded = std::max(RoundEven(a * factor) / K, 0);
      row[x] = (p & 0x00FFFFFFu) | static_cast<TlxColor>(faded) << 24;
    }
    factor -= step;
  }
}

}  // namespace

void TlxBitmap::Reflection() {
  if (FBits == nullptr || FWidth <= 0 || FHeight <= 0) return;
  FlipVert();
  FadeRows(FBits, FWidth, FHeight, 3);
}

void TlxBitmap::Reflection2() {
  if (FBits == nullptr || FWidth <= 0 || FHeight <= 0) return;
  FlipVert();
  FadeRows(FBits, FWidth, FHeight, 4);
}

void TlxBitmap::Reflection3() {
  if (FBits == nullptr || FWidth <= 0 || FHeight <= 0) return;
  FlipVert();
  FadeRows(FBits, FWidth, FHeight, 2);
}

void TlxBitmap::Blur(int Radius) {
  if (FBits == nullptr) return;
  StackBlurPixels(FBits, FWidth, FHeight, Radius);
}

void BlurBitmap(TlxBitmap* Bitmap, int Radius) { Bitmap->Blur(Radius); }

}  // namespace lx
