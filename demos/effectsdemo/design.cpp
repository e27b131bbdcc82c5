/*
 * Draws effectsdemo's design pictures in software and returns each one as hex text of its stored
 * Data property, ready to be spliced into form data. Each picture starts as a TArt, a canvas of
 * floating-point pixels with straight alpha. The drawing routines composite onto it through Over,
 * taking anti-aliased coverage from a signed distance to the shape. Backdrop lays down a gradient,
 * seeded soft discs and glows, so a given Kind gives the same pixels on every run. The canvas is
 * then converted once: to a 32-bit bitmap wrapped as JPEG, to an 8-bit palette bitmap, or to an
 * RGBA PNG. DataHex then writes the result through the class's published Data property.
 */
#include "demos/effectsdemo/design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/jpeg.h"
#include "raster/lx_pngimage.h"

namespace lx::effectsdemo {

namespace {

// A straight-alpha floating-point picture: the generator composes in it and converts once.
struct TPx {
  // Channels run from 0 to 1 and alpha is not premultiplied; a default pixel is transparent black,
  // so a new TArt starts fully transparent.
  float R = 0, G = 0, B = 0, A = 0;
};

// Pixels are stored row-major at index Y * W + X; At does no bounds check, so callers keep X
// within 0..W-1 and Y within 0..H-1.
struct TArt {
  int W, H;
  std::vector<TPx> P;
  // The pixel count is computed in std::size_t, so W * H is not limited by int.
  TArt(int AW, int AH) : W(AW), H(AH), P(static_cast<std::size_t>(AW) * AH) {}
  TPx& At(int X, int Y) { return P[static_cast<std::size_t>(Y) * W + X]; }
};

float Clamp01(float V) { return std::clamp(V, 0.0f, 1.0f); }
float Smooth(float E0, float E1, float X) {
  const float T = Clamp01((X - E0) / (E1 - E0));
  return T * T * (3 - 2 * T);
}
// Linear per channel, alpha included, and T is not clamped: 0 gives A and 1 gives B.
TPx Mix(const TPx& A, const TPx& B, float T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T,
          A.A + (B.A - A.A) * T};
}
TPx Rgb(int R, int G, int B, float A = 1) { return {R / 255.f, G / 255.f, B / 255.f, A}; }

// "Over" in straight alpha.
void Over(TPx& D, const TPx& S, float Cover) {
  // Cover scales the source's alpha. Returning early whenever Sa is zero keeps Oa positive for the
  // division. Example: white at alpha 1 with Cover 0.5 over opaque black gives Sa 0.5, Oa 1 and
  // channels of 0.5.
  const float Sa = Clamp01(S.A * Cover);
  if (Sa <= 0) return;
  const float Oa = Sa + D.A * (1 - Sa);
  auto Ch = [&](float Sc, float Dc) { return (Sc * Sa + Dc * D.A * (1 - Sa)) / Oa; };
  D = {Ch(S.R, D.R), Ch(S.G, D.G), Ch(S.B, D.B), Oa};
}

// Adds light (a glow) to the colour channels.
void Glow(TArt& Art, float CX, float CY, float Radius, const TPx& C, float Strength) {
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      // D is the distance in radii, so K is Strength at the centre and about 0.08 * Strength one
      // radius out; only colour is added and alpha is left unchanged.
      const float D = std::hypot(X - CX, Y - CY) / Radius;
      const float K = Strength * std::exp(-D * D * 2.5f);
      TPx& P = Art.At(X, Y);
      P.R = Clamp01(P.R + C.R * K);
      P.G = Clamp01(P.G + C.G * K);
      P.B = Clamp01(P.B + C.B * K);
    }
}

// Signed distance to a rounded rectangle (negative inside).
float RoundRectDist(float X, float Y, float L, float T, float R, float B, float Rad) {
  // The box is shrunk by Rad on each side and the distance to it is taken minus Rad. For box 0..10
  // with Rad 2, the point (5, 5) gives -5 and the point (12, 5) gives QX 4, Out 4, result 2.
  const float CX = (L + R) / 2, CY = (T + B) / 2;
  const float HX = (R - L) / 2 - Rad, HY = (B - T) / 2 - Rad;
  const float QX = std::fabs(X - CX) - HX, QY = std::fabs(Y - CY) - HY;
  const float Out = std::hypot(std::max(QX, 0.f), std::max(QY, 0.f));
  return Out + std::min(std::max(QX, QY), 0.f) - Rad;
}

// A glass tile: rounded rectangle with a vertical gradient, a rim and a top sheen.
void GlassTile(TArt& Art, float L, float T, float R, float B, float Rad, const TPx& Top,
               const TPx& Bottom, const TPx& Rim, float Sheen) {
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      const float D = RoundRectDist(X + 0.5f, Y + 0.5f, L, T, R, B, Rad);
      // Sampling at the pixel centre, D = -0.5 gives full cover and D = 0.5 none, so the edge
      // ramps over one pixel.
      const float Cover = Clamp01(0.5f - D);
      if (Cover <= 0) continue;
      const float V = Clamp01((Y + 0.5f - T) / (B - T));
      TPx C = Mix(Top, Bottom, V);
      // The rim peaks one pixel inside the edge: D = -1 gives 1, D = 0 gives about 0.17, and D =
      // -2.2 gives 0. Rim's alpha weights the mix rather than being composited.
      const float RimK = Clamp01(1.0f - std::fabs(D + 1.0f) / 1.2f);
      C = Mix(C, Rim, RimK * Rim.A);
      // The sheen: a bright band over the upper half, fading downwards.
      const float SheenK = V < 0.5f ? Sheen * (1 - V * 2) : 0;
      C.R = Clamp01(C.R + SheenK);
      C.G = Clamp01(C.G + SheenK);
      C.B = Clamp01(C.B + SheenK);
      // The gradient's own alpha times the edge coverage decides how much of the tile lands on the
      // pixel.
      Over(Art.At(X, Y), C, Cover);
    }
}

// A soft disc of colour C.
void Disc(TArt& Art, float CX, float CY, float Rad, const TPx& C, float Soft = 1) {
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      const float D = std::hypot(X + 0.5f - CX, Y + 0.5f - CY) - Rad;
      // Soft stretches the edge ramp: with Soft 8 the cover is full where D is -4 or less and zero
      // where D is 4 or more.
      Over(Art.At(X, Y), C, Clamp01(0.5f - D / Soft));
    }
}

void Ring(TArt& Art, float CX, float CY, float Rad, float Width, const TPx& C) {
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      // Distance to the circle minus half the width: Width 2 at Rad 30 is fully covered between
      // 29.5 and 30.5 from the centre and clear beyond 28.5 and 31.5.
      const float D = std::fabs(std::hypot(X + 0.5f - CX, Y + 0.5f - CY) - Rad) - Width / 2;
      Over(Art.At(X, Y), C, Clamp01(0.5f - D));
    }
}

void Box(TArt& Art, float L, float T, float R, float B, float Rad, const TPx& C) {
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X)
      Over(Art.At(X, Y), C, Clamp01(0.5f - RoundRectDist(X + 0.5f, Y + 0.5f, L, T, R, B, Rad)));
}

// A thick line from (X0, Y0) to (X1, Y1) with round ends.
void Line(TArt& Art, float X0, float Y0, float X1, float Y1, float Width, const TPx& C) {
  const float DX = X1 - X0, DY = Y1 - Y0, Len2 = DX * DX + DY * DY;
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      const float PX = X + 0.5f - X0, PY = Y + 0.5f - Y0;
      // Projecting onto the segment and clamping T to 0..1 measures the distance to the nearer end
      // past either end, which rounds the ends.
      const float T = Clamp01((PX * DX + PY * DY) / Len2);
      const float D = std::hypot(PX - DX * T, PY - DY * T) - Width / 2;
      Over(Art.At(X, Y), C, Clamp01(0.5f - D));
    }
}

// Two uppercase digits per byte, high half first, so the byte 60 becomes "3C".
std::string Hex(TMemoryStream& S) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string Out;
  Out.reserve(static_cast<std::size_t>(S.Size()) * 2);
  for (std::int64_t I = 0; I < S.Size(); ++I) {
    Out += kDigits[S.Memory()[I] >> 4];
    Out += kDigits[S.Memory()[I] & 15];
  }
  return Out;
}

// The Data property of Obj as form data stores it.
std::string DataHex(TPersistent& Obj) {
  // Finds the published property "Data" through the class's property table and writes it as form
  // data stores it; throws when the class has no table or no such property.
  const TClassProps* Props = ClassPropsOf(Obj);
  const TPropInfo* Data = Props != nullptr ? Props->FindProperty("Data") : nullptr;
  if (Data == nullptr) throw Exception(Obj.ClassName() + " publishes no Data");
  TMemoryStream S;
  Data->WriteData(Obj, S);
  return Hex(S);
}

// Rounds to the nearest level: 0.5 gives lround(127.5) = 128, and values outside 0..1 are clamped
// first.
std::uint8_t Byte(float V) { return static_cast<std::uint8_t>(std::lround(Clamp01(V) * 255)); }

// An opaque 32-bit platform bitmap of the picture.
void ToBitmap(const TArt& Art, TBitmap& B) {
  // Bytes go in blue, green, red order with the fourth set to 255, so the canvas's alpha is
  // dropped here.
  B.SetPixelFormat(pf32bit);
  B.SetSize(Art.W, Art.H);
  for (int Y = 0; Y < Art.H; ++Y) {
    auto* Row = static_cast<std::uint8_t*>(B.ScanLine(Y));
    for (int X = 0; X < Art.W; ++X) {
      const TPx& P = Art.P[static_cast<std::size_t>(Y) * Art.W + X];
      Row[X * 4 + 0] = Byte(P.B);
      Row[X * 4 + 1] = Byte(P.G);
      Row[X * 4 + 2] = Byte(P.R);
      Row[X * 4 + 3] = 255;
    }
  }
}

// Colour and alpha go to separate planes; PNG keeps straight alpha, the same form the canvas uses.
std::string PngHex(const TArt& Art) {
  TlxPngImage Png;
  Png.CreateBlank(COLOR_RGBALPHA, 8, Art.W, Art.H);
  for (int Y = 0; Y < Art.H; ++Y) {
    BYTE* Alpha = Png.AlphaScanline(Y);
    for (int X = 0; X < Art.W; ++X) {
      const TPx& P = Art.P[static_cast<std::size_t>(Y) * Art.W + X];
      Png.SetPixels(X, Y, RGB(Byte(P.R), Byte(P.G), Byte(P.B)));
      Alpha[X] = Byte(P.A);
    }
  }
  return DataHex(Png);
}

// The theme's backdrop: deep blue falling to near black, with cool glows and a diagonal sheen.
void Backdrop(TArt& Art, float Brightness, std::uint32_t Seed) {
  // Every pixel is overwritten with an opaque colour, so whatever was on the canvas before is
  // lost.
  const TPx Top = Rgb(22, 48, 92), Bottom = Rgb(6, 12, 30);
  for (int Y = 0; Y < Art.H; ++Y)
    for (int X = 0; X < Art.W; ++X) {
      TPx C = Mix(Top, Bottom, Smooth(0, 1, static_cast<float>(Y) / Art.H));
      // A faint diagonal band of light.
      const float Band = std::exp(-std::pow((X * 0.6f - Y - Art.H * 0.1f) / (Art.H * 0.35f), 2.f));
      C.R = Clamp01(C.R * Brightness + 0.05f * Band);
      C.G = Clamp01(C.G * Brightness + 0.09f * Band);
      C.B = Clamp01(C.B * Brightness + 0.16f * Band);
      Art.At(X, Y) = C;
    }
  // Deterministic "bokeh": soft discs placed by a small linear congruential sequence.
  std::uint32_t S = Seed;
  // A 32-bit linear congruential step that wraps in unsigned arithmetic; bits 8 to 23 are scaled
  // to 0..1. With seed 0x51 the first step gives 1148730748, then 4487229 after the shift, 30781
  // after the mask, about 0.47.
  auto Next = [&S]() {
    S = S * 1664525u + 1013904223u;
    return static_cast<float>((S >> 8) & 0xFFFF) / 65535.0f;
  };
  // Fourteen discs, each taking four numbers in a fixed order: radius 2% to 9% of the larger side,
  // alpha 0.04 to 0.09, and an edge softness of 0.6 of the radius.
  for (int I = 0; I < 14; ++I) {
    const float X = Next() * Art.W, Y = Next() * Art.H;
    const float R = (0.02f + Next() * 0.07f) * std::max(Art.W, Art.H);
    Disc(Art, X, Y, R, Rgb(120, 180, 255, 0.04f + Next() * 0.05f), R * 0.6f);
  }
  Glow(Art, Art.W * 0.8f, Art.H * 0.15f, Art.W * 0.45f, Rgb(40, 110, 220), 0.35f);
  Glow(Art, Art.W * 0.1f, Art.H * 0.95f, Art.W * 0.4f, Rgb(20, 160, 200), 0.18f);
}

}  // namespace

// Kind 0 adds the toolbar strip, 1 the page sheet and 2 the window frame; any other Kind gets the
// backdrop alone. Kind 2 keeps brightness 1.0 while the others use 1.15, and each Kind seeds its
// discs with 0x51 + 977 * Kind.
std::string JpegPictureHex(int Kind, int W, int H) {
  TArt Art(W, H);
  Backdrop(Art, Kind == 2 ? 1.0f : 1.15f, 0x51u + static_cast<std::uint32_t>(Kind) * 977u);
  if (Kind == 0) {
    // The toolbar strip: a glass bar with a bright upper rim.
    GlassTile(Art, 1, 1, W - 1, H - 1, 12, Rgb(60, 100, 170, 0.55f), Rgb(10, 25, 60, 0.55f),
              Rgb(150, 200, 255, 0.8f), 0.10f);
  } else if (Kind == 1) {
    // The page background: a quieter glass sheet.
    GlassTile(Art, 2, 2, W - 2, H - 2, 14, Rgb(40, 80, 150, 0.35f), Rgb(8, 18, 44, 0.5f),
              Rgb(120, 170, 240, 0.6f), 0.05f);
  } else if (Kind == 2) {
    // The window: a frame of light around the edge and a title bar glow.
    GlassTile(Art, 0, 0, W, H, 10, Rgb(0, 0, 0, 0), Rgb(0, 0, 0, 0), Rgb(110, 170, 255, 0.9f), 0);
    // Centred on the top edge, so only the lower half of the glow falls on the picture.
    Glow(Art, W * 0.5f, 0, W * 0.5f, Rgb(60, 130, 255), 0.25f);
  }
  TBitmap B;
  ToBitmap(Art, B);
  TJPEGImage Jpeg;
  // The quality is set before the bitmap is assigned.
  Jpeg.SetQuality(92);
  Jpeg.Assign(&B);
  TPicture Picture;
  // The Data written is the TPicture's, not the TJPEGImage's.
  Picture.SetGraphic(&Jpeg);
  return DataHex(Picture);
}

// The palette is an identity grey ramp, so each index equals its brightness. Kind 0 draws a
// diagonal and any other Kind a radial swirl.
std::string GreyMapHex(int Kind, int W, int H) {
  TBitmap B;
  B.SetPixelFormat(pf8bit);
  B.SetSize(W, H);
  std::array<RGBQUAD, 256> Grey{};
  for (int I = 0; I < 256; ++I) {
    const auto V = static_cast<BYTE>(I);
    Grey[static_cast<std::size_t>(I)] = RGBQUAD{V, V, V, 0};
  }
  B.SetPalette(Grey);
  for (int Y = 0; Y < H; ++Y) {
    auto* Row = static_cast<std::uint8_t*>(B.ScanLine(Y));
    for (int X = 0; X < W; ++X) {
      float V;
      // In Kind 0 the corner (0, 0) gives 0 and values approach 1 towards the opposite corner; the
      // ripple moves them by at most 0.03, about 8 levels.
      if (Kind == 0) {
        // Diagonal with a soft ripple, so the wipe has an edge of feathers.
        V = (static_cast<float>(X) / W + static_cast<float>(Y) / H) / 2 +
            0.03f * std::sin(X * 0.21f) * std::sin(Y * 0.17f);
      } else {
        // Radial from the centre with a swirl.
        const float DX = X - W / 2.f, DY = Y - H / 2.f;
        // Normalised by the half diagonal, so R is 0 at the centre and 1 at the corners.
        const float R = std::hypot(DX, DY) / std::hypot(W / 2.f, H / 2.f);
        // Five swirling arms. At the centre of a 300 x 300 map, atan2(0, 0) is 0, so V = 0.075 and
        // the byte is 19.
        V = R * 0.85f + 0.15f * (0.5f + 0.5f * std::sin(std::atan2(DY, DX) * 5 + R * 9));
      }
      Row[X] = Byte(V);
    }
  }
  return DataHex(B);
}

namespace {

// Brightness 1.3 and seed 0x9000 + 31 * Kind, then a tint glow and six rings at 70% across and
// down, with radii from 30 to 170 in steps of 28.
void PanelArt(TArt& Art, int Kind, const TPx& Tint) {
  const int W = Art.W, H = Art.H;
  Backdrop(Art, 1.3f, 0x9000u + static_cast<std::uint32_t>(Kind) * 31u);
  Glow(Art, W * 0.3f, H * 0.3f, W * 0.6f, Tint, 0.45f);
  for (int I = 0; I < 6; ++I)
    Ring(Art, W * 0.7f, H * 0.7f, 30.f + I * 28.f, 2, Rgb(180, 220, 255, 0.18f));
}

}  // namespace

std::string PanelPictureHex24(int Kind) {
  TArt Art(450, 338);
  PanelArt(Art, Kind, Rgb(40, 150, 255));
  TBitmap B;
  ToBitmap(Art, B);
  // Drawn at 32 bits and switched to 24 bits afterwards.
  B.SetPixelFormat(pf24bit);
  TPicture Picture;
  Picture.SetGraphic(&B);
  return DataHex(Picture);
}

std::string PanelBitmapHex(int Kind) {
  constexpr int W = 450, H = 338;
  TArt Art(W, H);
  const TPx Tints[] = {Rgb(40, 150, 255), Rgb(40, 220, 200), Rgb(150, 110, 255)};
  // Kind % 3 picks the tint for both the glow and the palette.
  PanelArt(Art, Kind, Tints[Kind % 3]);
  // An 8-bit picture with a palette of its own: a ramp from the theme's night blue through the
  // tint to a pale highlight, indexed by each pixel's brightness, so it keeps its smoothness.
  TBitmap B;
  B.SetPixelFormat(pf8bit);
  B.SetSize(W, H);
  std::array<RGBQUAD, 256> Ramp{};
  const TPx Dark = Rgb(4, 10, 28), Light = Rgb(225, 240, 255);
  for (int I = 0; I < 256; ++I) {
    const float T = I / 255.0f;
    // The lower 60% of indices runs from Dark to the tint and the rest from the tint to Light;
    // index 51 (T = 0.2) lies a third of the way from Dark to the tint.
    const TPx C = T < 0.6f ? Mix(Dark, Tints[Kind % 3], T / 0.6f)
                           : Mix(Tints[Kind % 3], Light, (T - 0.6f) / 0.4f);
    Ramp[static_cast<std::size_t>(I)] = RGBQUAD{Byte(C.B), Byte(C.G), Byte(C.R), 0};
  }
  B.SetPalette(Ramp);
  for (int Y = 0; Y < H; ++Y) {
    auto* Row = static_cast<std::uint8_t*>(B.ScanLine(Y));
    for (int X = 0; X < W; ++X) {
      const TPx& P = Art.At(X, Y);
      // The weights add up to 1 and are scaled by 0.8, so a white pixel maps to 204 and indices
      // above 204 are never written.
      Row[X] = Byte(0.8f * (0.25f * P.R + 0.45f * P.G + 0.3f * P.B));
    }
  }
  TPicture Picture;
  Picture.SetGraphic(&B);
  return DataHex(Picture);
}

std::string ToolbarGlyphHex(int Index) {
  constexpr int S = 48;
  TArt Art(S, S);
  const TPx Tops[] = {Rgb(110, 190, 255), Rgb(255, 190, 90),  Rgb(230, 240, 255), Rgb(90, 230, 170),
                      Rgb(180, 160, 255), Rgb(120, 220, 255), Rgb(255, 140, 170)};
  // Index % 7 chooses both the colour and the symbol; the bottom colour is the top mixed 65%
  // towards navy.
  const TPx& T = Tops[Index % 7];
  const TPx Bottom = Mix(T, Rgb(10, 20, 60), 0.65f);
  GlassTile(Art, 3, 3, S - 3, S - 3, 10, T, Bottom, Rgb(255, 255, 255, 0.7f), 0.18f);
  const TPx Ink = Rgb(255, 255, 255, 0.95f), Shade = Rgb(5, 15, 45, 0.45f);
  // Each symbol is drawn twice, first as a shadow offset 1.2 pixels down and right, then in white
  // at no offset, so the ink lies over its shadow.
  auto Both = [&](auto Draw) {
    Draw(1.2f, Shade);
    Draw(0.f, Ink);
  };
  switch (Index % 7) {
    case 0:  // transitions: two overlapping frames
      Both([&](float O, const TPx& C) {
        // The back frame takes 55% of the ink's alpha so that the front frame stands out.
        Box(Art, 11 + O, 12 + O, 29 + O, 28 + O, 3, TPx{C.R, C.G, C.B, C.A * 0.55f});
        Box(Art, 19 + O, 20 + O, 37 + O, 36 + O, 3, C);
      });
      break;
    case 1:  // controls: three sliders
      Both([&](float O, const TPx& C) {
        for (int I = 0; I < 3; ++I) {
          // Rows lie at y 15, 24 and 33, with knobs at x 17, 24 and 31.
          Line(Art, 12 + O, 15 + I * 9 + O, 36 + O, 15 + I * 9 + O, 2.2f, C);
          Disc(Art, 17 + I * 7 + O, 15 + I * 9 + O, 3.6f, C);
        }
      });
      break;
    case 2:  // labels: a bold "A"
      Both([&](float O, const TPx& C) {
        // The two legs meet at (24, 12) and the crossbar runs at y 28.
        Line(Art, 15 + O, 36 + O, 24 + O, 12 + O, 4, C);
        Line(Art, 33 + O, 36 + O, 24 + O, 12 + O, 4, C);
        Line(Art, 19 + O, 28 + O, 29 + O, 28 + O, 3, C);
      });
      break;
    case 3:  // interaction: a pointer over a button
      Both([&](float O, const TPx& C) {
        Ring(Art, 21 + O, 21 + O, 8, 2.4f, C);
        Line(Art, 24 + O, 24 + O, 35 + O, 35 + O, 4, C);
      });
      break;
    case 4:  // about: an "i" in a ring
      Both([&](float O, const TPx& C) {
        Ring(Art, 24 + O, 24 + O, 13, 2.4f, C);
        Disc(Art, 24 + O, 17 + O, 2.4f, C);
        Line(Art, 24 + O, 22 + O, 24 + O, 32 + O, 3.4f, C);
      });
      break;
    case 5:  // check: a tick
      Both([&](float O, const TPx& C) {
        Line(Art, 14 + O, 25 + O, 21 + O, 32 + O, 4, C);
        Line(Art, 21 + O, 32 + O, 35 + O, 16 + O, 4, C);
      });
      break;
    default:  // a star of four points
      Both([&](float O, const TPx& C) {
        Line(Art, 24 + O, 12 + O, 24 + O, 36 + O, 3, C);
        Line(Art, 12 + O, 24 + O, 36 + O, 24 + O, 3, C);
        Disc(Art, 24 + O, 24 + O, 5, C);
      });
      break;
  }
  return PngHex(Art);
}

std::string SmallGlyphHex() {
  TArt Art(32, 32);
  Disc(Art, 16, 16, 13, Rgb(60, 140, 240));
  Disc(Art, 16, 12, 8, Rgb(255, 255, 255, 0.35f), 6);
  Line(Art, 10, 17, 14, 21, 3, Rgb(255, 255, 255));
  Line(Art, 14, 21, 23, 11, 3, Rgb(255, 255, 255));
  return PngHex(Art);
}

std::string CloseFaceHex(bool Hot) {
  TArt Art(30, 30);
  GlassTile(Art, 2, 2, 28, 28, 7, Hot ? Rgb(240, 90, 90) : Rgb(70, 110, 180),
            Hot ? Rgb(140, 20, 30) : Rgb(15, 30, 70), Rgb(220, 235, 255, 0.8f), 0.15f);
  Line(Art, 10, 10, 20, 20, 2.6f, Rgb(255, 255, 255));
  Line(Art, 20, 10, 10, 20, 2.6f, Rgb(255, 255, 255));
  return PngHex(Art);
}

// State indexes three-entry arrays with no modulo, so it must be 0, 1 or 2; state 2 has a fainter
// rim and almost no sheen.
std::string PushFaceHex(int State) {
  TArt Art(145, 35);
  const TPx Tops[] = {Rgb(200, 225, 250), Rgb(110, 180, 255), Rgb(60, 110, 190)};
  const TPx Bottoms[] = {Rgb(120, 160, 215), Rgb(30, 90, 200), Rgb(120, 170, 235)};
  GlassTile(Art, 1.5f, 1.5f, 143.5f, 33.5f, 9, Tops[State], Bottoms[State],
            Rgb(255, 255, 255, State == 2 ? 0.4f : 0.85f), State == 2 ? 0.03f : 0.16f);
  return PngHex(Art);
}

// State must be 0, 1 or 2; state 1 gets the low sheen.
std::string LargeFaceHex(int State) {
  TArt Art(128, 128);
  const TPx Tops[] = {Rgb(190, 220, 250), Rgb(70, 120, 200), Rgb(110, 180, 255)};
  const TPx Bottoms[] = {Rgb(100, 145, 210), Rgb(130, 180, 240), Rgb(30, 90, 200)};
  GlassTile(Art, 4, 4, 124, 124, 22, Tops[State], Bottoms[State], Rgb(255, 255, 255, 0.8f),
            State == 1 ? 0.03f : 0.15f);
  return PngHex(Art);
}

// Index 0 draws a single bar and any other Index a plus; the outer disc is the colour mixed
// halfway to navy, which gives a dark rim.
std::string ViewImageHex(int Index) {
  TArt Art(64, 64);
  const TPx C = Index == 0 ? Rgb(255, 180, 70) : Rgb(90, 200, 255);
  Disc(Art, 32, 32, 28, Mix(C, Rgb(10, 20, 50), 0.5f));
  Disc(Art, 32, 32, 22, C);
  Disc(Art, 26, 24, 12, Rgb(255, 255, 255, 0.45f), 8);
  if (Index == 0) {
    Line(Art, 20, 32, 44, 32, 4, Rgb(255, 255, 255));
  } else {
    Line(Art, 20, 32, 44, 32, 4, Rgb(255, 255, 255));
    Line(Art, 32, 20, 32, 44, 4, Rgb(255, 255, 255));
  }
  return PngHex(Art);
}

std::string AboutFaceHex(bool Hovered) {
  TArt Art(220, 220);
  // The hovered face is brighter and more opaque, with more sheen and a stronger glow.
  GlassTile(Art, 6, 6, 214, 214, 30, Hovered ? Rgb(90, 160, 250, 0.85f) : Rgb(60, 110, 190, 0.75f),
            Hovered ? Rgb(20, 60, 150, 0.85f) : Rgb(10, 30, 80, 0.75f), Rgb(200, 230, 255, 0.9f),
            Hovered ? 0.16f : 0.1f);
  Glow(Art, 110, 40, 90, Rgb(120, 200, 255), Hovered ? 0.3f : 0.15f);
  return PngHex(Art);
}

}  // namespace lx::effectsdemo
