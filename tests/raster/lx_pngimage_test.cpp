/*
 * Tests for TlxPngImage. PNG files are assembled byte by byte from a RawPng description using only
 * zlib's compress2 and crc32, loaded through LoadFromStream, and checked pixel by pixel against
 * values worked out from the same description. Writing tests build images through CreateBlank,
 * SetPixels and the palette setters, save them, decode the bytes with libpng's simplified reader,
 * and load them again. Snapshot and Take record everything observable about an image, so a round
 * trip or a failed load can be checked with a single comparison. Further tests cover Assign, Draw
 * onto 32-bit TBitmaps, stream positioning and registration with TPicture.
 */
#include "raster/lx_pngimage.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"

namespace lx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- PNG files written by hand (zlib and CRCs only, no libpng) --------------------------------

int ChannelsOf(int ColorType) {
  // Channels per pixel by PNG colour type: 2 is RGB, 4 is grey plus alpha, and 6 is RGB plus
  // alpha. Grey (0), palette (3) and any other value fall through to a single channel.
  switch (ColorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

void PutBE32(Bytes& Out, std::uint32_t V) {
  // Big-endian: the shifts 24, 16, 8 and 0 emit the most significant byte first, as PNG stores
  // every multi-byte integer.
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<std::uint8_t>(V >> Shift));
}

Bytes Chunk(const char* Type, const Bytes& Data) {
  Bytes Out;
  // The length field counts only the data, not the four type bytes or the CRC.
  PutBE32(Out, static_cast<std::uint32_t>(Data.size()));
  Bytes Body(Type, Type + 4);
  Body.insert(Body.end(), Data.begin(), Data.end());
  Out.insert(Out.end(), Body.begin(), Body.end());
  // The CRC covers the type and the data but not the length, so both are gathered in Body first.
  // Seeding crc32 with 0 gives the standard CRC-32 that PNG uses.
  PutBE32(Out, static_cast<std::uint32_t>(crc32(0, Body.data(), static_cast<uInt>(Body.size()))));
  return Out;
}

struct RawPng {
  int Width = 0, Height = 0, Depth = 8, ColorType = 0, Interlace = 0;
  // Indexed as (Y * Width + X) * channels + channel. For palette images each sample is an index
  // into Palette.
  std::vector<unsigned> Samples;  // per pixel, per channel, at the file's depth
  std::vector<std::array<std::uint8_t, 3>> Palette;
  Bytes Trns;  // tRNS chunk contents; empty: none
};

// Filter-0 rows of the sub-image (X0 + i*DX, Y0 + j*DY).
void PackPass(const RawPng& P, int X0, int Y0, int DX, int DY, Bytes& Out) {
  // A pass that starts beyond the image's width or height has no pixels, and PNG then writes no
  // rows for it at all, not even filter bytes.
  if (X0 >= P.Width || Y0 >= P.Height) return;
  const int C = ChannelsOf(P.ColorType);
  for (int Y = Y0; Y < P.Height; Y += DY) {
    // Each row starts with filter type 0 (None), so the row bytes that follow are the raw samples.
    Out.push_back(0);
    // The bit accumulator is reset on every row because each PNG row starts on a byte boundary.
    unsigned Acc = 0;
    int Bits = 0;
    for (int X = X0; X < P.Width; X += DX)
      for (int Ch = 0; Ch < C; ++Ch) {
        const unsigned V = P.Samples[(static_cast<std::size_t>(Y) * P.Width + X) * C + Ch];
        if (P.Depth == 16) {
          Out.push_back(static_cast<std::uint8_t>(V >> 8));
          Out.push_back(static_cast<std::uint8_t>(V));
        } else if (P.Depth == 8) {
          Out.push_back(static_cast<std::uint8_t>(V));
        } else {
          // Sub-byte samples are packed with the most significant bits first. At depth 2, for
          // example, samples a, b, c and d form the byte a<<6 | b<<4 | c<<2 | d. Bits reaches
          // exactly 8 because depths 1, 2 and 4 all divide 8, and these depths are only used with
          // one-channel types.
          Acc = (Acc << P.Depth) | V;
          Bits += P.Depth;
          if (Bits == 8) {
            Out.push_back(static_cast<std::uint8_t>(Acc));
            Acc = 0;
            Bits = 0;
          }
        }
      }
    // A partial final byte is padded with zero bits on the right. Thirteen pixels at 1 bit leave 5
    // bits after the first byte, so Acc is shifted left by 3.
    if (Bits > 0) Out.push_back(static_cast<std::uint8_t>(Acc << (8 - Bits)));
  }
}

// The IHDR payload is 13 bytes: width, height, depth, colour type, compression 0, filter 0 and the
// interlace method.
Bytes IhdrData(std::uint32_t W, std::uint32_t H, int Depth, int ColorType, int Interlace) {
  Bytes D;
  PutBE32(D, W);
  PutBE32(D, H);
  D.push_back(static_cast<std::uint8_t>(Depth));
  D.push_back(static_cast<std::uint8_t>(ColorType));
  D.push_back(0);
  D.push_back(0);
  D.push_back(static_cast<std::uint8_t>(Interlace));
  return D;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

Bytes EncodeByHand(const RawPng& P) {
  Bytes Image;
  if (P.Interlace) {
    // The Adam7 passes as {X0, Y0, DX, DY}. Their rows go one after another, in pass order, into a
    // single image stream that is compressed once.
    const int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& Pass : Passes) PackPass(P, Pass[0], Pass[1], Pass[2], Pass[3], Image);
  } else {
    PackPass(P, 0, 0, 1, 1, Image);
  }
  // compressBound gives the worst-case output size. compress2 then replaces Size with the actual
  // length, and the resize trims the buffer to it. A failure is only recorded, so the test goes on
  // with whatever was produced.
  uLongf Size = compressBound(static_cast<uLong>(Image.size()));
  Bytes Z(Size);
  EXPECT_EQ(compress2(Z.data(), &Size, Image.data(), static_cast<uLong>(Image.size()), 9), Z_OK);
  Z.resize(Size);

  Bytes Out = kSignature;
  auto Append = [&](const Bytes& B) { Out.insert(Out.end(), B.begin(), B.end()); };
  Append(Chunk("IHDR", IhdrData(P.Width, P.Height, P.Depth, P.ColorType, P.Interlace)));
  // PLTE is written only when a palette exists. tRNS follows it and comes before IDAT, which is
  // the chunk order PNG requires.
  if (!P.Palette.empty()) {
    Bytes Plte;
    for (const auto& E : P.Palette) Plte.insert(Plte.end(), E.begin(), E.end());
    Append(Chunk("PLTE", Plte));
  }
  if (!P.Trns.empty()) Append(Chunk("tRNS", P.Trns));
  // The whole compressed stream goes into one IDAT, followed by an empty IEND.
  Append(Chunk("IDAT", Z));
  Append(Chunk("IEND", {}));
  return Out;
}

// Deterministic mixing of position and channel, so sample values vary irregularly but repeatably.
// Using C + 1 keeps channel 0 from zeroing its term.
unsigned Hash(int X, int Y, int C) {
  std::uint32_t H = static_cast<std::uint32_t>(X) * 73856093u ^
                    static_cast<std::uint32_t>(Y) * 19349663u ^
                    static_cast<std::uint32_t>(C + 1) * 83492791u;
  H ^= H >> 13;
  H *= 0x5bd1e995u;
  return H ^ (H >> 15);
}

// The uint8_t casts wrap modulo 256. Entry 1, for example, is {80, 158, 229}. The tRNS test
// compares against these values.
std::array<std::uint8_t, 3> PaletteEntry(int I) {
  return {static_cast<std::uint8_t>(I * 67 + 13), static_cast<std::uint8_t>(I * 151 + 7),
          static_cast<std::uint8_t>(I * 29 + 200)};
}

// An image of every sample value the depth allows, spread by a hash.
RawPng PatternPng(int ColorType, int Depth, int W, int H, int Interlace = 0) {
  RawPng P;
  P.Width = W;
  P.Height = H;
  P.Depth = Depth;
  P.ColorType = ColorType;
  P.Interlace = Interlace;
  const int C = ChannelsOf(ColorType);
  // Sample values are kept below 2^Depth. Palettes are also capped at 256 entries, and at depth 8
  // they are cut to 200, so indices 200 to 255 are legal for the depth but have no entry and never
  // occur. Every sample taken modulo Range therefore has a palette entry.
  unsigned Range = 1u << Depth;
  if (ColorType == 3) {
    Range =
        std::min(Range, 256u) - (Depth == 8 ? 56 : 0);  // a palette shorter than the depth allows
    for (unsigned I = 0; I < Range; ++I) P.Palette.push_back(PaletteEntry(static_cast<int>(I)));
  }
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      for (int Ch = 0; Ch < C; ++Ch) P.Samples.push_back(Hash(X, Y, Ch) % Range);
  return P;
}

// A file sample as the 8 bits that the image holds.
std::uint8_t To8(unsigned V, int Depth) {
  // A 16-bit value is divided by 257 and rounded, which maps 65535 to 255. Values below 8 bits are
  // stretched to the full range exactly, because 255 is divisible by 1, 3 and 15. At depth 4, for
  // example, 5 gives 5 * 255 / 15 = 85.
  if (Depth == 16) return static_cast<std::uint8_t>(std::lround(V / 257.0));
  if (Depth == 8) return static_cast<std::uint8_t>(V);
  return static_cast<std::uint8_t>(V * 255 / ((1u << Depth) - 1));
}

TColor ExpectedColor(const RawPng& P, int X, int Y) {
  const int C = ChannelsOf(P.ColorType);
  const unsigned* S = &P.Samples[(static_cast<std::size_t>(Y) * P.Width + X) * C];
  // Grey and grey plus alpha repeat the level in all three components. Palette images look up the
  // entry. Types 2 and 6 take their first three samples as R, G and B.
  switch (P.ColorType) {
    case 0:
    case 4: {
      const std::uint8_t G = To8(S[0], P.Depth);
      return static_cast<TColor>(RGB(G, G, G));
    }
    case 3: {
      const auto& E = P.Palette[S[0]];
      return static_cast<TColor>(RGB(E[0], E[1], E[2]));
    }
    default:
      return static_cast<TColor>(RGB(To8(S[0], P.Depth), To8(S[1], P.Depth), To8(S[2], P.Depth)));
  }
}

int ExpectedAlpha(const RawPng& P, int X, int Y) {
  const int C = ChannelsOf(P.ColorType);
  // -1 for types with no alpha channel, the same marker that Snapshot stores for rows without an
  // alpha plane. Otherwise the alpha is the last channel.
  if (P.ColorType != 4 && P.ColorType != 6) return -1;
  return To8(P.Samples[(static_cast<std::size_t>(Y) * P.Width + X) * C + C - 1], P.Depth);
}

// ---- helpers over the class -------------------------------------------------------------------

void LoadBytes(TlxPngImage& Image, const Bytes& Data) {
  TMemoryStream S(Data);
  // The memory stream starts at position 0, so loading reads from the first byte of Data.
  Image.LoadFromStream(&S);
}

Bytes SaveBytes(TlxPngImage& Image) {
  TMemoryStream S;
  Image.SaveToStream(&S);
  return S.Data();
}

// Everything observable about an image, for before/after comparisons.
struct Snapshot {
  int Width, Height, Depth, ColorType, Interlace;
  TlxPngTransparencyMode Mode;
  TColor Transparent;
  int PaletteCount;
  std::vector<TColor> Colors;
  std::vector<int> Alpha;  // -1 per pixel without alpha plane
  // The defaulted comparison checks every field in declaration order, including the per-pixel
  // colour and alpha vectors, so one comparison covers the header, the transparency settings and
  // the pixels.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TlxPngImage& I) {
  Snapshot S{I.Width(),
             I.Height(),
             I.Header().BitDepth,
             I.Header().ColorType,
             I.Header().InterlaceMethod,
             I.TransparencyMode(),
             I.TransparentColor(),
             I.PaletteCount(),
             {},
             {}};
  for (int Y = 0; Y < I.Height(); ++Y) {
    const BYTE* A = I.AlphaScanline(Y);
    for (int X = 0; X < I.Width(); ++X) {
      S.Colors.push_back(I.Pixels(X, Y));
      // Each row's alpha is looked up separately, and a row without a plane stores -1 for every
      // pixel.
      S.Alpha.push_back(A ? A[X] : -1);
    }
  }
  return S;
}

// Decodes with libpng's simplified reader (a path independent of the class) into R, G, B, A.
Bytes DecodeRgba(const Bytes& Data, int& W, int& H) {
  // The simplified libpng API needs a zeroed png_image with its version set before begin_read can
  // parse the header.
  png_image Img{};
  Img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&Img, Data.data(), Data.size())) {
    ADD_FAILURE() << Img.message;
    return {};
  }
  // Asking for RGBA makes libpng expand every colour type, bit depth, palette and tRNS into 8-bit
  // R, G, B, A. This lets one expected buffer serve every case.
  Img.format = PNG_FORMAT_RGBA;
  Bytes Out(PNG_IMAGE_SIZE(Img));
  // A row stride of 0 means tightly packed rows. The null background and colormap arguments fit a
  // format with alpha that is not colour-mapped.
  if (!png_image_finish_read(&Img, nullptr, Out.data(), 0, nullptr)) {
    ADD_FAILURE() << Img.message;
    png_image_free(&Img);
    return {};
  }
  W = static_cast<int>(Img.width);
  H = static_cast<int>(Img.height);
  return Out;
}

// Bit depth and colour type as written in the file's IHDR.
std::pair<int, int> FileDepthAndType(const Bytes& Data) {
  // The signature (8 bytes) plus the IHDR chunk (4 length + 4 type + 13 data + 4 CRC) take 33
  // bytes. Depth and colour type sit at offsets 24 and 25, after the width and height at 16 to 23.
  // Shorter data, such as an empty save, gives {-1, -1}.
  if (Data.size() < 33) return {-1, -1};
  return {Data[24], Data[25]};
}

// ---- reading ----------------------------------------------------------------------------------

struct ReadCase {
  int ColorType, Depth, Interlace;
};

// Each entry is {ColorType, Depth, Interlace}. The first fifteen cover every depth PNG allows for
// each non-interlaced type, and the last five repeat a few of them with Adam7.
const ReadCase kReadCases[] = {{0, 1, 0}, {0, 2, 0},  {0, 4, 0},  {0, 8, 0}, {0, 16, 0},
                               {2, 8, 0}, {2, 16, 0}, {3, 1, 0},  {3, 2, 0}, {3, 4, 0},
                               {3, 8, 0}, {4, 8, 0},  {4, 16, 0}, {6, 8, 0}, {6, 16, 0},
                               {0, 1, 1}, {0, 16, 1}, {3, 4, 1},  {2, 8, 1}, {6, 8, 1}};

std::string Describe(const ReadCase& C) {
  return "type " + std::to_string(C.ColorType) + ", " + std::to_string(C.Depth) + " bits" +
         (C.Interlace ? ", interlaced" : "");
}

TEST(TlxPngImage, ReadsEveryColourTypeAndDepth) {
  for (const ReadCase& C : kReadCases) {
    SCOPED_TRACE(Describe(C));
    // The 13 x 7 size leaves partial bytes at the ends of sub-byte rows and gives every one of the
    // seven Adam7 passes at least one pixel.
    const RawPng P = PatternPng(C.ColorType, C.Depth, 13, 7, C.Interlace);
    TlxPngImage Image;
    LoadBytes(Image, EncodeByHand(P));
    ASSERT_EQ(Image.Width(), 13);
    ASSERT_EQ(Image.Height(), 7);
    EXPECT_FALSE(Image.Empty());
    EXPECT_EQ(Image.Header().ColorType, C.ColorType);
    // Samples read at 16 bits are held at 8, so the header reports the lower depth.
    EXPECT_EQ(Image.Header().BitDepth, std::min(C.Depth, 8));
    EXPECT_EQ(Image.Header().InterlaceMethod, C.Interlace);
    const bool HasAlpha = C.ColorType == 4 || C.ColorType == 6;
    // These files carry no tRNS, so only types with an alpha channel are expected to report any
    // transparency.
    EXPECT_EQ(Image.TransparencyMode(), HasAlpha ? ptmPartial : ptmNone);
    // Mismatches are counted instead of asserted one by one, so a broken decoder produces one
    // failure instead of hundreds.
    int Wrong = 0;
    for (int Y = 0; Y < 7; ++Y) {
      const BYTE* A = Image.AlphaScanline(Y);
      EXPECT_EQ(A != nullptr, HasAlpha) << "row " << Y;
      for (int X = 0; X < 13; ++X) {
        Wrong += Image.Pixels(X, Y) != ExpectedColor(P, X, Y);
        if (A) Wrong += A[X] != ExpectedAlpha(P, X, Y);
      }
    }
    EXPECT_EQ(Wrong, 0);
  }
}

TEST(TlxPngImage, ReadImagesAreWrittenBackInTheirOwnColourType) {
  for (const ReadCase& C : kReadCases) {
    SCOPED_TRACE(Describe(C));
    TlxPngImage Image;
    LoadBytes(Image, EncodeByHand(PatternPng(C.ColorType, C.Depth, 13, 7, C.Interlace)));
    const Bytes Saved = SaveBytes(Image);
    ASSERT_GE(Saved.size(), kSignature.size());
    EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), Saved.begin()));
    // 16-bit samples are held at 8 bits and written so.
    EXPECT_EQ(FileDepthAndType(Saved), std::make_pair(std::min(C.Depth, 8), C.ColorType));
    // Byte 28 is the IHDR interlace byte, so the interlace method written back must match the one
    // that was read.
    EXPECT_EQ(Saved[28], C.Interlace);
    TlxPngImage Again;
    LoadBytes(Again, Saved);
    // The reloaded image must be indistinguishable from the first load, which covers palette count
    // and transparency as well as pixels.
    EXPECT_EQ(Take(Again), Take(Image));
  }
}

struct TrnsCase {
  const char* Name;
  int ColorType, Depth;
  Bytes Trns;
  TlxPngTransparencyMode Mode;
  TColor Color;  // TransparentColor(); for palettes the entry named below
  int PaletteEntry;
};

TEST(TlxPngImage, TransparencyModeAndColourComeFromTrns) {
  const auto E1 = PaletteEntry(1);
  // Grey and RGB tRNS values are 16-bit samples at the file's depth. So 5 at depth 4 means 85,
  // 0x8080 at 16 bits means 128, and the RGB 16 case means 0x1234, 0xFFFF and 0, which become
  // 0x12, 0xFF and 0. Palette tRNS gives one alpha per entry, and entries past its end count as
  // opaque. A single entry of 0 gives ptmBit with that entry's colour, any level between 0 and 255
  // gives ptmPartial, and all 255 gives ptmNone.
  const TrnsCase Cases[] = {
      {"grey 8", 0, 8, {0, 0x40}, ptmBit, static_cast<TColor>(RGB(0x40, 0x40, 0x40)), -1},
      {"grey 4", 0, 4, {0, 5}, ptmBit, static_cast<TColor>(RGB(85, 85, 85)), -1},
      {"grey 16", 0, 16, {0x80, 0x80}, ptmBit, static_cast<TColor>(RGB(128, 128, 128)), -1},
      {"rgb 8", 2, 8, {0, 10, 0, 20, 0, 30}, ptmBit, static_cast<TColor>(RGB(10, 20, 30)), -1},
      {"rgb 16",
       2,
       16,
       {0x12, 0x34, 0xFF, 0xFF, 0, 0},
       ptmBit,
       static_cast<TColor>(RGB(0x12, 0xFF, 0)),
       -1},
      {"palette one clear entry",
       3,
       4,
       {255, 0, 255},
       ptmBit,
       static_cast<TColor>(RGB(E1[0], E1[1], E1[2])),
       1},
      {"palette partial entry", 3, 4, {255, 128}, ptmPartial, clNone, -1},
      {"palette all opaque", 3, 4, {255, 255}, ptmNone, clNone, -1},
      {"no tRNS", 2, 8, {}, ptmNone, clNone, -1},
  };
  for (const TrnsCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    RawPng P = PatternPng(C.ColorType, C.Depth, 5, 4);
    P.Trns = C.Trns;
    TlxPngImage Image;
    LoadBytes(Image, EncodeByHand(P));
    EXPECT_EQ(Image.TransparencyMode(), C.Mode);
    EXPECT_EQ(Image.TransparentColor(), C.Color);
    // A tRNS chunk never creates an alpha plane, even when it makes the mode ptmPartial.
    EXPECT_EQ(Image.AlphaScanline(0), nullptr);
    // The transparency survives writing.
    TlxPngImage Again;
    LoadBytes(Again, SaveBytes(Image));
    EXPECT_EQ(Take(Again), Take(Image));
  }
}

TEST(TlxPngImage, CreateAlphaTurnsTrnsColourIntoClearPixels) {
  RawPng P = PatternPng(2, 8, 6, 5);
  // Make a few pixels the transparent colour.
  const unsigned Key[3] = {1, 2, 3};
  // Sample indices 0, 7 and 29 of a 6 x 5 image are pixels (0,0), (1,1) and (5,4).
  for (int I : {0, 7, 29})
    for (int Ch = 0; Ch < 3; ++Ch) P.Samples[I * 3 + Ch] = Key[Ch];
  // The RGB tRNS values 0x0001, 0x0002 and 0x0003 match the key at 8 bits.
  P.Trns = {0, 1, 0, 2, 0, 3};
  TlxPngImage Image;
  LoadBytes(Image, EncodeByHand(P));
  ASSERT_EQ(Image.TransparencyMode(), ptmBit);
  Image.CreateAlpha();
  EXPECT_EQ(Image.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(Image.TransparencyMode(), ptmPartial);
  for (int Y = 0; Y < 5; ++Y) {
    const BYTE* A = Image.AlphaScanline(Y);
    ASSERT_NE(A, nullptr);
    for (int X = 0; X < 6; ++X) {
      // The expected alpha is decided by colour, so any hashed pixel that happens to equal the key
      // also has to come out clear.
      const bool IsKey = Image.Pixels(X, Y) == static_cast<TColor>(RGB(1, 2, 3));
      EXPECT_EQ(A[X], IsKey ? 0 : 255) << X << "," << Y;
      EXPECT_EQ(Image.Pixels(X, Y), ExpectedColor(P, X, Y));
    }
  }
}

// ---- alpha plane and pixels -------------------------------------------------------------------

TEST(TlxPngImage, AlphaPlaneExistsOnlyForGreyAlphaAndRgbAlpha) {
  const struct {
    BYTE Type, Depth;
    bool Alpha;
  } Cases[] = {{COLOR_GRAYSCALE, 8, false},
               {COLOR_RGB, 8, false},
               {COLOR_PALETTE, 8, false},
               {COLOR_GRAYSCALEALPHA, 8, true},
               {COLOR_RGBALPHA, 8, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Type));
    TlxPngImage Image;
    Image.CreateBlank(C.Type, C.Depth, 4, 3);
    for (int Y = 0; Y < 3; ++Y) EXPECT_EQ(Image.AlphaScanline(Y) != nullptr, C.Alpha);
    // Rows outside 0..Height-1 give null rather than a pointer past the plane.
    EXPECT_EQ(Image.AlphaScanline(-1), nullptr);
    EXPECT_EQ(Image.AlphaScanline(3), nullptr);
    // Rows are distinct and Width bytes apart.
    if (C.Alpha) {
      // Alpha rows lie contiguously, one byte per pixel, so a row stride equal to the width means
      // no padding between rows.
      EXPECT_EQ(Image.AlphaScanline(1) - Image.AlphaScanline(0), 4);
    }
  }
  TlxPngImage Empty;
  EXPECT_TRUE(Empty.Empty());
  EXPECT_EQ(Empty.AlphaScanline(0), nullptr);
}

TEST(TlxPngImage, CreateAlphaOnTrueColourGivesOpaquePlaneAndKeepsPixels) {
  TlxPngImage Image;
  LoadBytes(Image, EncodeByHand(PatternPng(2, 8, 9, 4)));
  const Snapshot Before = Take(Image);
  Image.CreateAlpha();
  EXPECT_EQ(Image.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(Image.Header().BitDepth, 8);
  for (int Y = 0; Y < 4; ++Y) {
    const BYTE* A = Image.AlphaScanline(Y);
    ASSERT_NE(A, nullptr);
    for (int X = 0; X < 9; ++X) EXPECT_EQ(A[X], 255);
  }
  EXPECT_EQ(Take(Image).Colors, Before.Colors);
}

TEST(TlxPngImage, WritingPixelsKeepsTheAlphaPlane) {
  for (BYTE Type : {COLOR_RGBALPHA, COLOR_GRAYSCALEALPHA}) {
    SCOPED_TRACE(static_cast<int>(Type));
    TlxPngImage Image;
    Image.CreateBlank(Type, 8, 5, 3);
    for (int Y = 0; Y < 3; ++Y)
      for (int X = 0; X < 5; ++X) Image.AlphaScanline(Y)[X] = static_cast<BYTE>(X * 50 + Y);
    for (int Y = 0; Y < 3; ++Y)
      for (int X = 0; X < 5; ++X)
        Image.SetPixels(X, Y, static_cast<TColor>(RGB(X * 40, Y * 90, 77)));
    for (int Y = 0; Y < 3; ++Y)
      for (int X = 0; X < 5; ++X) {
        EXPECT_EQ(Image.AlphaScanline(Y)[X], X * 50 + Y);
        // A grey image stores only a level, so its read-back colour is compared with itself. The
        // check below bounds it instead.
        const TColor Want = Type == COLOR_RGBALPHA ? static_cast<TColor>(RGB(X * 40, Y * 90, 77))
                                                   : Image.Pixels(X, Y);
        EXPECT_EQ(Image.Pixels(X, Y), Want);
      }
    // A grey image holds the grey level of the colour.
    if (Type == COLOR_GRAYSCALEALPHA) {
      // Pixel (4,2) was set to RGB(160, 180, 77). Its grey must have equal components and lie
      // strictly between the smallest and the largest of them.
      const COLORREF C = static_cast<COLORREF>(Image.Pixels(4, 2));
      EXPECT_EQ(GetRValue(C), GetGValue(C));
      EXPECT_EQ(GetRValue(C), GetBValue(C));
      EXPECT_GT(GetRValue(C), 77);
      EXPECT_LT(GetRValue(C), 180);
    }
  }
}

TEST(TlxPngImage, GreyPixelsAreHeldAtTheImageDepth) {
  TlxPngImage Image;
  Image.CreateBlank(COLOR_GRAYSCALE, 2, 3, 1);  // levels 0, 85, 170, 255
  // At depth 2, 100 is 15 from 85 and 70 from 170, so it is held as 85. 140 is 30 from 170 and 55
  // from 85, so it becomes 170.
  Image.SetPixels(0, 0, static_cast<TColor>(RGB(100, 100, 100)));
  Image.SetPixels(1, 0, static_cast<TColor>(RGB(140, 140, 140)));
  Image.SetPixels(2, 0, clWhite);
  EXPECT_EQ(Image.Pixels(0, 0), static_cast<TColor>(RGB(85, 85, 85)));
  EXPECT_EQ(Image.Pixels(1, 0), static_cast<TColor>(RGB(170, 170, 170)));
  EXPECT_EQ(Image.Pixels(2, 0), clWhite);
  const Bytes Saved = SaveBytes(Image);
  EXPECT_EQ(FileDepthAndType(Saved), std::make_pair(2, 0));
  TlxPngImage Again;
  LoadBytes(Again, Saved);
  EXPECT_EQ(Take(Again), Take(Image));
}

TEST(TlxPngImage, PalettePixelsUseExistingEntriesThenNewOnesThenTheNearest) {
  TlxPngImage Image;
  // A depth of 1 allows only two palette indices. The first colour written needs a new entry, the
  // second reuses it, and the third finds the palette full.
  Image.CreateBlank(COLOR_PALETTE, 1, 3, 1);  // room for two entries, the first black
  ASSERT_EQ(Image.PaletteCount(), 1);
  Image.SetPixels(0, 0, clRed);
  EXPECT_EQ(Image.PaletteCount(), 2);
  EXPECT_EQ(Image.PaletteColor(1), clRed);
  Image.SetPixels(1, 0, clRed);
  EXPECT_EQ(Image.PaletteCount(), 2);
  // RGB(200, 30, 10) is much nearer to red (255, 0, 0) than to black, so the full palette maps it
  // to red.
  Image.SetPixels(2, 0, static_cast<TColor>(RGB(200, 30, 10)));  // full: nearest is red
  EXPECT_EQ(Image.PaletteCount(), 2);
  EXPECT_EQ(Image.Pixels(2, 0), clRed);
  EXPECT_EQ(Image.Pixels(0, 0), clRed);
  // Reading outside the image returns 0 rather than failing.
  EXPECT_EQ(Image.Pixels(-1, 0), 0);
  EXPECT_EQ(Image.Pixels(3, 0), 0);
}

// ---- writing ----------------------------------------------------------------------------------

struct WriteCase {
  const char* Name;
  BYTE Type, Depth;
  // None means no transparency. Colour means a transparent colour set with SetTransparentColor.
  // PaletteBit makes entry 1 fully clear. PalettePartial ramps the alpha over the entries.
  enum { None, Colour, PaletteBit, PalettePartial } Trns;
};

// An image built through the class, with the R, G, B, A that any decoder must see.
struct Built {
  TlxPngImage Image;
  Bytes Rgba;
};

void Build(const WriteCase& C, int W, int H, Built& Out) {
  TlxPngImage& I = Out.Image;
  I.CreateBlank(C.Type, C.Depth, W, H);
  // Levels is the highest grey value at the depth. Entries fills the palette for sub-byte depths
  // and uses 40 entries at depth 8.
  const int Levels = C.Depth >= 8 ? 255 : (1 << C.Depth) - 1;
  const int Entries = C.Depth >= 8 ? 40 : 1 << C.Depth;
  if (C.Type == COLOR_PALETTE)
    for (int E = 0; E < Entries; ++E) {
      const auto P = PaletteEntry(E);
      BYTE A = 255;
      if (C.Trns == WriteCase::PaletteBit && E == 1) A = 0;
      // The ramp runs from 0 at entry 0 to 255 at the last entry. With 40 entries, for example,
      // entry 13 gets 13 * 255 / 39 = 85.
      if (C.Trns == WriteCase::PalettePartial) A = static_cast<BYTE>(E * 255 / (Entries - 1));
      I.SetPaletteEntry(E, static_cast<TColor>(RGB(P[0], P[1], P[2])), A);
    }
  std::vector<BYTE> Alphas;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const unsigned V = Hash(X, Y, 0);
      TColor Color;
      if (C.Type == COLOR_PALETTE) {
        const auto P = PaletteEntry(static_cast<int>(V % Entries));
        Color = static_cast<TColor>(RGB(P[0], P[1], P[2]));
      } else if (C.Type == COLOR_GRAYSCALE || C.Type == COLOR_GRAYSCALEALPHA) {
        // Grey levels are picked on the depth's own grid and scaled to 8 bits, so each one
        // survives storage exactly. At depth 2, for example, value 2 gives 170.
        const int G = static_cast<int>(V % (Levels + 1)) * 255 / Levels;
        Color = static_cast<TColor>(RGB(G, G, G));
      } else {
        Color = static_cast<TColor>(V & 0xFFFFFF);
      }
      I.SetPixels(X, Y, Color);
      // The alpha plane exists only for the alpha types. It takes the low byte of a second hash.
      if (BYTE* A = I.AlphaScanline(Y)) A[X] = static_cast<BYTE>(Hash(X, Y, 1));
    }
  // The transparent colour is set after all pixels are written, using the colour of pixel (1,0).
  if (C.Trns == WriteCase::Colour) I.SetTransparentColor(I.Pixels(1, 0));
  // What a decoder must produce.
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      // The expected values come from the colours the image actually holds, after any
      // quantisation, so the comparison tests the writer and not the setters.
      const COLORREF Color = static_cast<COLORREF>(I.Pixels(X, Y));
      int A = 255;
      if (const BYTE* Plane = I.AlphaScanline(Y)) A = Plane[X];
      if (C.Trns == WriteCase::Colour && I.Pixels(X, Y) == I.TransparentColor()) A = 0;
      // A palette pixel takes the alpha of the entry with its colour, which overrides the opaque
      // default.
      if (C.Type == COLOR_PALETTE)
        for (int E = 0; E < I.PaletteCount(); ++E)
          if (I.PaletteColor(E) == I.Pixels(X, Y)) A = I.PaletteAlpha(E);
      Out.Rgba.insert(Out.Rgba.end(),
                      {GetRValue(Color), GetGValue(Color), GetBValue(Color), static_cast<BYTE>(A)});
    }
}

TEST(TlxPngImage, SavesEveryColourTypeSoThatAnyDecoderAndLoadFromStreamAgree) {
  const WriteCase Cases[] = {
      {"grey 1", COLOR_GRAYSCALE, 1, WriteCase::None},
      {"grey 2", COLOR_GRAYSCALE, 2, WriteCase::None},
      {"grey 4", COLOR_GRAYSCALE, 4, WriteCase::None},
      {"grey 8", COLOR_GRAYSCALE, 8, WriteCase::None},
      {"grey 4 + tRNS", COLOR_GRAYSCALE, 4, WriteCase::Colour},
      {"rgb", COLOR_RGB, 8, WriteCase::None},
      {"rgb + tRNS", COLOR_RGB, 8, WriteCase::Colour},
      {"palette 1", COLOR_PALETTE, 1, WriteCase::None},
      {"palette 2", COLOR_PALETTE, 2, WriteCase::PaletteBit},
      {"palette 4", COLOR_PALETTE, 4, WriteCase::None},
      {"palette 8", COLOR_PALETTE, 8, WriteCase::None},
      {"palette 8 + partial tRNS", COLOR_PALETTE, 8, WriteCase::PalettePartial},
      {"grey + alpha", COLOR_GRAYSCALEALPHA, 8, WriteCase::None},
      {"rgb + alpha", COLOR_RGBALPHA, 8, WriteCase::None},
  };
  for (const WriteCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Built B;
    // The odd width of 11 leaves partial bytes at the ends of rows for the 1-, 2- and 4-bit cases.
    Build(C, 11, 6, B);
    const Bytes Saved = SaveBytes(B.Image);
    EXPECT_EQ(FileDepthAndType(Saved),
              std::make_pair(static_cast<int>(C.Depth), static_cast<int>(C.Type)));
    int W = 0, H = 0;
    const Bytes Rgba = DecodeRgba(Saved, W, H);
    EXPECT_EQ(W, 11);
    EXPECT_EQ(H, 6);
    // An independent decoder must see exactly the colours and alphas worked out in Build,
    // including tRNS and palette transparency.
    EXPECT_EQ(Rgba, B.Rgba);
    TlxPngImage Again;
    LoadBytes(Again, Saved);
    EXPECT_EQ(Take(Again), Take(B.Image));
  }
}

TEST(TlxPngImage, SixteenBitBlankIsHeldAndWrittenAtEightBits) {
  TlxPngImage Image;
  // A request for 16 bits is accepted but held at 8, and the file is written as 8-bit type 6.
  Image.CreateBlank(COLOR_RGBALPHA, 16, 2, 2);
  EXPECT_EQ(Image.Header().BitDepth, 8);
  EXPECT_EQ(FileDepthAndType(SaveBytes(Image)), std::make_pair(8, 6));
}

TEST(TlxPngImage, CreateBlankRefusesWhatPngCannotHold) {
  const struct {
    BYTE Type, Depth;
    int W, H;
  } Cases[] = {{COLOR_RGB, 4, 2, 2},
               {COLOR_PALETTE, 16, 2, 2},
               {COLOR_RGBALPHA, 1, 2, 2},
               {5, 8, 2, 2},
               {COLOR_RGB, 8, 0, 2},
               {COLOR_RGB, 8, 2, -1},
               {COLOR_RGB, 8, 1 << 15, (1 << 13) + 1}};
  for (const auto& C : Cases) {
    TlxPngImage Image;
    Image.CreateBlank(COLOR_GRAYSCALE, 8, 2, 1);
    // Each failure must throw and leave the earlier 2 x 1 grey image exactly as it was.
    EXPECT_THROW(Image.CreateBlank(C.Type, C.Depth, C.W, C.H), EInvalidGraphic);
    EXPECT_EQ(Image.Width(), 2);
    EXPECT_EQ(Image.Header().ColorType, COLOR_GRAYSCALE);
  }
}

TEST(TlxPngImage, EmptyImageSavesNothing) {
  TlxPngImage Image;
  EXPECT_TRUE(Image.Empty());
  EXPECT_EQ(Image.Width(), 0);
  EXPECT_EQ(Image.Height(), 0);
  EXPECT_EQ(Image.TransparencyMode(), ptmNone);
  // An empty image writes no bytes at all, not even a signature.
  EXPECT_TRUE(SaveBytes(Image).empty());
}

TEST(TlxPngImage, SetSizeKeepsTheCommonAreaAndClearsTheRest) {
  TlxPngImage Image;
  Image.CreateBlank(COLOR_RGBALPHA, 8, 2, 2);
  Image.SetPixels(1, 1, clRed);
  Image.AlphaScanline(1)[1] = 200;
  // Growing keeps the old 2 x 2 area. New pixels are black, and their alpha is 0, which is
  // transparent.
  Image.SetSize(3, 2);
  EXPECT_EQ(Image.Width(), 3);
  EXPECT_EQ(Image.Pixels(1, 1), clRed);
  EXPECT_EQ(Image.AlphaScanline(1)[1], 200);
  EXPECT_EQ(Image.Pixels(2, 1), clBlack);
  EXPECT_EQ(Image.AlphaScanline(1)[2], 0);
  // A zero width empties the image whatever the height.
  Image.SetSize(0, 5);
  EXPECT_TRUE(Image.Empty());
  // Sizing an empty image has no earlier type to keep, so it starts as 8-bit true colour.
  Image.SetSize(2, 1);  // from empty: true colour
  EXPECT_EQ(Image.Header().ColorType, COLOR_RGB);
  EXPECT_EQ(Image.Header().BitDepth, 8);
}

// ---- streams ----------------------------------------------------------------------------------

TEST(TlxPngImage, LoadStopsAfterIendSoImagesCanFollowEachOther) {
  const Bytes First = EncodeByHand(PatternPng(6, 8, 3, 2));
  const Bytes Second = EncodeByHand(PatternPng(0, 4, 5, 4));
  // The stream holds two bytes before the first PNG, the second PNG straight after it, and one
  // trailing byte after that.
  Bytes All = {'x', 'y'};
  All.insert(All.end(), First.begin(), First.end());
  All.insert(All.end(), Second.begin(), Second.end());
  All.push_back('z');
  TMemoryStream S(All);
  S.SetPosition(2);
  TlxPngImage A, B;
  A.LoadFromStream(&S);
  // Loading must stop right after the first IEND CRC, so the next load starts at the second
  // signature.
  EXPECT_EQ(S.Position(), static_cast<std::int64_t>(2 + First.size()));
  B.LoadFromStream(&S);
  // The second load leaves the trailing 'z' unread.
  EXPECT_EQ(S.Position(), static_cast<std::int64_t>(All.size() - 1));
  EXPECT_EQ(A.Width(), 3);
  EXPECT_EQ(A.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(B.Width(), 5);
  EXPECT_EQ(B.Header().ColorType, COLOR_GRAYSCALE);
}

// Replaces the data of the chunk at Offset (its length field) and fixes the CRC.
void RewriteChunk(Bytes& Png, std::size_t Offset, const Bytes& Data) {
  // Offset is where the chunk's length field starts, so its data begins 8 bytes later. The data is
  // overwritten in place without touching the length, so Data must be the same size as the old
  // contents.
  const std::size_t Start = Offset + 8;
  std::copy(Data.begin(), Data.end(), Png.begin() + static_cast<std::ptrdiff_t>(Start));
  const std::uint32_t Crc =
      static_cast<std::uint32_t>(crc32(0, &Png[Offset + 4], static_cast<uInt>(Data.size() + 4)));
  for (int I = 0; I < 4; ++I)
    Png[Start + Data.size() + I] = static_cast<std::uint8_t>(Crc >> (24 - 8 * I));
}

TEST(TlxPngImage, BadInputRaisesAndLeavesTheImageUnchanged) {
  const Bytes Good = EncodeByHand(PatternPng(6, 8, 16, 16));
  // Chunk offsets: IHDR at 8, then (no PLTE/tRNS) IDAT at 33, IEND in the last 12 bytes.
  const std::size_t Idat = 33;
  ASSERT_EQ(std::string(Good.begin() + Idat + 4, Good.begin() + Idat + 8), "IDAT");
  // Only the low two bytes of the IDAT length are read. That is enough because the raw data of a
  // 16 x 16 RGBA image is 16 * (1 + 64) = 1040 bytes before compression.
  const std::size_t IdatSize = (std::size_t{Good[Idat + 2]} << 8) | Good[Idat + 3];

  auto Cut = [&](std::size_t N) {
    return Bytes(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(N));
  };
  // Each case gets its own copy of the good file, altered by the lambda.
  auto Patched = [&](auto Change) {
    Bytes B = Good;
    Change(B);
    return B;
  };
  const struct {
    const char* Name;
    Bytes Data;
  } Cases[] = {
      {"no data", {}},
      {"not a PNG", Patched([](Bytes& B) { B[1] = 'J'; })},
      {"cut in the signature", Cut(5)},
      {"cut after the signature", Cut(8)},
      {"cut in IHDR", Cut(20)},
      {"cut after IHDR", Cut(Idat)},
      {"cut in IDAT", Cut(Idat + 8 + IdatSize / 2)},
      {"cut before IEND", Cut(Good.size() - 12)},
      {"cut in the IEND CRC", Cut(Good.size() - 1)},
      {"flipped byte in IDAT", Patched([&](Bytes& B) { B[Idat + 8 + IdatSize / 2] ^= 0x10; })},
      {"bad IHDR CRC", Patched([](Bytes& B) { B[29] ^= 0xFF; })},
      {"huge declared size",
       Patched([](Bytes& B) { RewriteChunk(B, 8, IhdrData(70000, 70000, 8, 6, 0)); })},
      {"zero width", Patched([](Bytes& B) { RewriteChunk(B, 8, IhdrData(0, 16, 8, 6, 0)); })},
      {"bad depth for the type",
       Patched([](Bytes& B) { RewriteChunk(B, 8, IhdrData(16, 16, 4, 6, 0)); })},
      {"palette without PLTE",
       Patched([](Bytes& B) { RewriteChunk(B, 8, IhdrData(16, 16, 8, 3, 0)); })},
      // As strict readers do: an index with no palette entry has no colour.
      {"pixels past the palette",
       [] {
         // The palette is cut to 6 entries, and one sample is set to index 6, which has no entry.
         RawPng P = PatternPng(3, 4, 5, 3);
         P.Palette.resize(6);
         P.Samples[7] = 6;
         return EncodeByHand(P);
       }()},
      {"interlaced pixels past the palette",
       [] {
         RawPng P = PatternPng(3, 8, 9, 9, 1);
         // All samples are kept below 100 except the last pixel, (8,8), which gets 199. That pixel
         // belongs to the first Adam7 pass, so the bad index appears early in the stream.
         P.Palette.resize(100);
         for (unsigned& V : P.Samples) V %= 100;
         P.Samples.back() = 199;
         return EncodeByHand(P);
       }()},
  };

  TlxPngImage Reference;
  LoadBytes(Reference, EncodeByHand(PatternPng(3, 4, 3, 2)));
  const Snapshot Before = Take(Reference);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TlxPngImage Image;
    // Each case starts from a copy of a valid image, so the check afterwards shows that a failed
    // load leaves the earlier contents in place.
    Image.Assign(&Reference);
    try {
      LoadBytes(Image, C.Data);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      // rfind with position 0 returns 0 only when the message starts with the prefix.
      EXPECT_EQ(std::string(E.what()).rfind("Invalid PNG image", 0), 0u) << E.what();
    }
    EXPECT_EQ(Take(Image), Before);
  }
}

// A header declaring far more pixels than the data can hold is refused before the rows are
// allocated.
TEST(TlxPngImage, SizeBeyondWhatTheDataCanHoldIsRefused) {
  Bytes Data = EncodeByHand(PatternPng(6, 8, 16, 16));
  // The 16000 x 16000 RGBA header stays the same length, so only the declared size changes while
  // the data is still that of a 16 x 16 image.
  RewriteChunk(Data, 8, IhdrData(16000, 16000, 8, 6, 0));
  TlxPngImage Image;
  try {
    LoadBytes(Image, Data);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& E) {
    EXPECT_NE(std::string(E.what()).find("more than its data can hold"), std::string::npos)
        << E.what();
  }
  // An image that was empty before the failed load is still empty afterwards.
  EXPECT_TRUE(Image.Empty());
}

// ---- Assign -----------------------------------------------------------------------------------

TEST(TlxPngImage, AssignFromPngIsAnIndependentFullCopy) {
  RawPng P = PatternPng(3, 4, 6, 5);
  // Palette tRNS {255, 0} makes entry 1 fully clear, so the mode is ptmBit.
  P.Trns = {255, 0};
  TlxPngImage Source;
  LoadBytes(Source, EncodeByHand(P));
  TlxPngImage Copy;
  Copy.Assign(&Source);
  EXPECT_EQ(Take(Copy), Take(Source));
  EXPECT_EQ(Copy.TransparencyMode(), ptmBit);

  TlxPngImage Alpha;
  LoadBytes(Alpha, EncodeByHand(PatternPng(6, 8, 4, 4)));
  // Assigning again replaces the palette image completely with the RGBA one.
  Copy.Assign(&Alpha);
  EXPECT_EQ(Take(Copy), Take(Alpha));
  // Changing the copy's alpha and one of its pixels must leave the source untouched, which shows
  // that the copy has its own pixel and alpha storage.
  Copy.AlphaScanline(0)[0] ^= 0xFF;
  Copy.SetPixels(1, 1, static_cast<TColor>(Copy.Pixels(1, 1) ^ 0xFFFFFF));
  EXPECT_NE(Take(Copy), Take(Alpha));
  EXPECT_EQ(Alpha.AlphaScanline(0)[0], ExpectedAlpha(PatternPng(6, 8, 4, 4), 0, 0));

  // Assigning null empties the image.
  Copy.Assign(nullptr);
  EXPECT_TRUE(Copy.Empty());
}

TEST(TlxPngImage, AssignFromBitmapGivesTrueColourOfItsPixels) {
  for (TPixelFormat Format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(Format == pf24bit ? "24 bit" : "32 bit");
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(Format);
    Bitmap.SetSize(5, 3);
    const int Bpp = Format == pf24bit ? 3 : 4;
    for (int Y = 0; Y < 3; ++Y) {
      auto* Row = static_cast<std::uint8_t*>(Bitmap.ScanLine(Y));
      for (int X = 0; X < 5; ++X) {
        // Bitmap rows hold each pixel as B, G, R, plus a fourth byte in 32-bit format.
        Row[X * Bpp] = static_cast<std::uint8_t>(X * 50);       // blue
        Row[X * Bpp + 1] = static_cast<std::uint8_t>(Y * 100);  // green
        Row[X * Bpp + 2] = static_cast<std::uint8_t>(X + Y);    // red
        // The fourth byte is set so the test can show that it is not taken as alpha: the image
        // stays RGB with no alpha plane.
        if (Bpp == 4) Row[X * Bpp + 3] = 7;
      }
    }
    TlxPngImage Image;
    Image.Assign(&Bitmap);
    EXPECT_EQ(Image.Width(), 5);
    EXPECT_EQ(Image.Height(), 3);
    EXPECT_EQ(Image.Header().ColorType, COLOR_RGB);
    EXPECT_EQ(Image.Header().BitDepth, 8);
    EXPECT_EQ(Image.AlphaScanline(0), nullptr);
    for (int Y = 0; Y < 3; ++Y)
      for (int X = 0; X < 5; ++X)
        EXPECT_EQ(Image.Pixels(X, Y), static_cast<TColor>(RGB(X + Y, Y * 100, X * 50)));
  }
}

// ---- Draw -------------------------------------------------------------------------------------

constexpr std::uint32_t kBackground = 0xFF0000FF;  // opaque blue

void FillBitmap(TBitmap& B, int W, int H, std::uint32_t Color) {
  B.SetPixelFormat(pf32bit);
  B.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y) {
    // The rows are viewed as 32-bit words, with alpha in the top byte, red in bits 16 to 23 and
    // blue in the low byte, as kBackground shows.
    auto* Row = static_cast<std::uint32_t*>(B.ScanLine(Y));
    for (int X = 0; X < W; ++X) Row[X] = Color;
  }
}

std::uint32_t At(TBitmap& B, int X, int Y) { return static_cast<std::uint32_t*>(B.ScanLine(Y))[X]; }

// Source-over as the library blends: each product rounded as (x * a + 127) / 255, the
// destination keeps its alpha.
std::uint32_t Over(std::uint32_t Rgb, int A, std::uint32_t Dst) {
  if (A == 0) return Dst;
  if (A == 255) return 0xFF000000u | Rgb;
  std::uint32_t Out = Dst & 0xFF000000u;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const unsigned S = (Rgb >> Shift) & 0xFF, D = (Dst >> Shift) & 0xFF;
    Out |= ((S * A + 127) / 255 + (D * (255 - A) + 127) / 255) << Shift;
  }
  return Out;
}

TEST(TlxPngImage, DrawBlendsAlphaOverTheCanvas) {
  TlxPngImage Image;
  Image.CreateBlank(COLOR_RGBALPHA, 8, 3, 1);
  Image.SetPixels(0, 0, clRed);
  Image.SetPixels(1, 0, clRed);
  Image.SetPixels(2, 0, clLime);
  Image.AlphaScanline(0)[0] = 255;
  Image.AlphaScanline(0)[1] = 128;
  Image.AlphaScanline(0)[2] = 0;
  TBitmap Target;
  FillBitmap(Target, 4, 2, kBackground);
  // Drawn into a 3 x 1 rectangle of a 4 x 2 target: pixels outside it must keep the background,
  // and the pixel with alpha 0 leaves it as well.
  Image.Draw(Target.Canvas(), Rect(0, 0, 3, 1));
  EXPECT_EQ(At(Target, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(Target, 1, 0), 0xFF80007Fu);  // red 255 at 128 over blue 255
  EXPECT_EQ(At(Target, 1, 0), Over(0xFF0000, 128, kBackground));
  EXPECT_EQ(At(Target, 2, 0), kBackground);
  EXPECT_EQ(At(Target, 3, 0), kBackground);
  EXPECT_EQ(At(Target, 0, 1), kBackground);
}

TEST(TlxPngImage, DrawLeavesTheTransparentColourUntouched) {
  TlxPngImage Image;
  Image.CreateBlank(COLOR_RGB, 8, 2, 2);
  Image.SetPixels(0, 0, clYellow);
  Image.SetPixels(1, 0, clWhite);
  Image.SetPixels(0, 1, clWhite);
  Image.SetPixels(1, 1, clFuchsia);
  // Every white pixel is treated as clear, so the mode becomes ptmBit without an alpha plane.
  Image.SetTransparentColor(clWhite);
  ASSERT_EQ(Image.TransparencyMode(), ptmBit);
  TBitmap Target;
  FillBitmap(Target, 2, 2, 0x40102030);
  Image.Draw(Target.Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(At(Target, 0, 0), 0xFFFFFF00u);
  // Transparent pixels leave the target word alone, including its alpha of 0x40, while the others
  // are written opaque.
  EXPECT_EQ(At(Target, 1, 0), 0x40102030u);
  EXPECT_EQ(At(Target, 0, 1), 0x40102030u);
  EXPECT_EQ(At(Target, 1, 1), 0xFFFF00FFu);
}

TEST(TlxPngImage, DrawScalesToTheRectangle) {
  // 2 x 2, one pixel half transparent, drawn at twice the size.
  TlxPngImage Image;
  Image.CreateBlank(COLOR_RGBALPHA, 8, 2, 2);
  const TColor Colors[4] = {clRed, clLime, clYellow, clWhite};
  const int Alphas[4] = {255, 255, 64, 255};
  for (int I = 0; I < 4; ++I) {
    Image.SetPixels(I % 2, I / 2, Colors[I]);
    Image.AlphaScanline(I / 2)[I % 2] = static_cast<BYTE>(Alphas[I]);
  }
  TBitmap Target;
  FillBitmap(Target, 6, 6, kBackground);
  // At twice the size, each source pixel covers a 2 x 2 block of the rectangle from (1,1) to
  // (5,5).
  Image.Draw(Target.Canvas(), Rect(1, 1, 5, 5));
  for (int Y = 0; Y < 6; ++Y)
    for (int X = 0; X < 6; ++X) {
      std::uint32_t Want = kBackground;
      if (X >= 1 && X < 5 && Y >= 1 && Y < 5) {
        // The target position maps back to the source index. For example, X = 3 and Y = 2 give I =
        // 0 * 2 + 1 = 1, which is lime.
        const int I = (Y - 1) / 2 * 2 + (X - 1) / 2;
        const COLORREF C = static_cast<COLORREF>(Colors[I]);
        // The COLORREF has red in its low byte, so the channels are rearranged into the bitmap's
        // order, with red in bits 16 to 23.
        Want = Over((std::uint32_t{GetRValue(C)} << 16) | (GetGValue(C) << 8) | GetBValue(C),
                    Alphas[I], kBackground);
      }
      EXPECT_EQ(At(Target, X, Y), Want) << X << "," << Y;
    }

  // Half the size samples at the centres of the target pixels: columns and rows 1 and 3.
  TlxPngImage Big;
  Big.CreateBlank(COLOR_RGB, 8, 4, 4);
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) Big.SetPixels(X, Y, static_cast<TColor>(RGB(X * 60, Y * 60, 9)));
  TBitmap Small;
  FillBitmap(Small, 2, 2, kBackground);
  // Target pixel X samples source column 2X + 1, so columns 1 and 3 are read, giving red 60 and
  // 180. Rows work the same way for green.
  Big.Draw(Small.Canvas(), Rect(0, 0, 2, 2));
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 2; ++X)
      EXPECT_EQ(At(Small, X, Y),
                0xFF000000u | ((2 * X + 1) * 60u << 16) | ((2 * Y + 1) * 60u << 8) | 9u);
}

TEST(TlxPngImage, DrawClipsToTheCanvas) {
  TlxPngImage Image;
  Image.CreateBlank(COLOR_RGB, 8, 3, 1);
  Image.SetPixels(0, 0, clRed);
  Image.SetPixels(1, 0, clLime);
  Image.SetPixels(2, 0, clBlue);
  TBitmap Target;
  FillBitmap(Target, 2, 1, 0);
  // The rectangle starts at x = -1, so the red pixel falls off the canvas. Lime lands at x = 0 and
  // blue at x = 1.
  Image.Draw(Target.Canvas(), Rect(-1, 0, 2, 1));
  EXPECT_EQ(At(Target, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(Target, 1, 0), 0xFF0000FFu);

  // Nothing at all for an empty image or rectangle.
  TlxPngImage Empty;
  FillBitmap(Target, 2, 1, 0x12345678);
  Empty.Draw(Target.Canvas(), Rect(0, 0, 2, 1));
  // A rectangle of zero width draws nothing.
  Image.Draw(Target.Canvas(), Rect(1, 0, 1, 1));
  EXPECT_EQ(At(Target, 0, 0), 0x12345678u);
  EXPECT_EQ(At(Target, 1, 0), 0x12345678u);
}

// ---- picture registry -------------------------------------------------------------------------

TEST(TlxPngImage, IsRegisteredWithThePictureClass) {
  // The factory that TPicture looks up by class name must create a real TlxPngImage.
  TGraphicFactory Factory = TPicture::FindGraphicClass("TlxPngImage");
  ASSERT_TRUE(Factory);
  std::unique_ptr<TGraphic> Made(Factory());
  EXPECT_EQ(Made->ClassName(), "TlxPngImage");
  EXPECT_NE(dynamic_cast<TlxPngImage*>(Made.get()), nullptr);

  // The upper-case extension checks that TPicture also finds the PNG class for ".PNG".
  const std::string Name = ::testing::TempDir() + "lx_pngimage_test.PNG";
  {
    // The inner block closes the file stream before TPicture opens the file.
    TFileStream F(Name, fmCreate);
    const Bytes Data = EncodeByHand(PatternPng(2, 8, 7, 3));
    F.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
  }
  TPicture Picture;
  Picture.LoadFromFile(Name);
  // The file is removed before any assertion can stop the test, so a failure does not leave it
  // behind.
  std::remove(Name.c_str());
  ASSERT_NE(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Graphic()->ClassName(), "TlxPngImage");
  EXPECT_EQ(Picture.Width(), 7);
  EXPECT_EQ(Picture.Height(), 3);
}

}  // namespace
}  // namespace lx
