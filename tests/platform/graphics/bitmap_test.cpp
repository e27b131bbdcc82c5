/*
 * Tests TBitmap: resizing, scan-line access, pixel format conversion, canvas drawing and alpha
 * blending, taking and releasing section handles, and reading and writing BMP data. TBmpFile
 * builds BMP bytes field by field, so each header field sits at a known offset, and the bad-data
 * test patches those offsets. DepthCases lists hand-made files with the colours each must decode
 * to, used both for reading and for writing back. ColorAt reads any pixel format through the
 * canvas as 0x00RRGGBB, so expectations are written once for all depths. LoadBytes and SaveBytes
 * pass a bitmap through a memory stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "support/zero_tail_stream.h"

namespace lx {
namespace {

using Bytes = std::vector<BYTE>;

// Writes the low 16 bits least significant byte first, as BMP fields are stored.
void Put16(Bytes& B, int V) {
  B.push_back(static_cast<BYTE>(V));
  B.push_back(static_cast<BYTE>(V >> 8));
}
// Writes the low 32 bits little-endian; a negative value such as the top-down height -2 goes in as
// its 32-bit pattern.
void Put32(Bytes& B, std::int64_t V) {
  for (int i = 0; i < 4; ++i) B.push_back(static_cast<BYTE>(V >> (8 * i)));
}

// A BMP file put together by hand: file header, 40-byte info header, masks, palette, pixels.
struct TBmpFile {
  int Width = 0, Height = 0, Bits = 8;
  DWORD Compression = BI_RGB;
  std::vector<DWORD> Masks;
  std::vector<RGBQUAD> Palette;
  Bytes Pixels;
  DWORD ClrUsed = 0;

  // The 40-byte info header followed by masks, palette and pixels, which is also the layout a
  // bitmap resource holds.
  Bytes Info() const {
    Bytes B;
    Put32(B, 40);
    Put32(B, Width);
    Put32(B, Height);
    Put16(B, 1);
    Put16(B, Bits);
    Put32(B, Compression);
    // The image-size field is filled only for RLE data, whose length the dimensions do not give;
    // other files leave it 0.
    Put32(B, Compression == BI_RLE8 || Compression == BI_RLE4 ? Pixels.size() : 0);
    Put32(B, 0);
    Put32(B, 0);
    Put32(B, ClrUsed);
    Put32(B, 0);
    for (DWORD M : Masks) Put32(B, M);
    for (const RGBQUAD& Q : Palette) B.insert(B.end(), {Q.rgbBlue, Q.rgbGreen, Q.rgbRed, 0});
    B.insert(B.end(), Pixels.begin(), Pixels.end());
    return B;
  }
  Bytes File() const {
    Bytes Body = Info();
    Bytes B{'B', 'M'};
    // With the 14-byte file header in front, width sits at 18, height at 22, planes at 26, bit
    // count at 28, compression at 30, image size at 34 and ClrUsed at 46.
    Put32(B, 14 + Body.size());
    Put32(B, 0);
    // The pixel offset counts everything before the pixels: 14 + 40 + 4 per mask and palette
    // entry, so 62 for a two-entry palette.
    Put32(B, 14 + Body.size() - Pixels.size());
    B.insert(B.end(), Body.begin(), Body.end());
    return B;
  }
};

// RGBQUAD keeps blue first, so the arguments are reordered into it.
RGBQUAD Rgb(BYTE r, BYTE g, BYTE b) { return {b, g, r, 0}; }

void LoadBytes(TBitmap& B, const Bytes& Data) {
  TMemoryStream S(Data);
  B.LoadFromStream(&S);
}

Bytes SaveBytes(TBitmap& B) {
  TMemoryStream S;
  B.SaveToStream(&S);
  return S.Data();
}

// Colour of a pixel as 0x00RRGGBB, whatever the pixel format.
std::uint32_t ColorAt(TBitmap& B, int X, int Y) {
  // The low and third bytes trade places: a TColor of 0x00332211 gives 0x112233.
  TColor C = B.Canvas()->Pixel(X, Y);
  return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

TEST(GraphicsBitmap, SetSizeKeepsTheTopLeftAndZeroesNewPixels) {
  TBitmap B(3, 2);
  B.SetPixelFormat(pf32bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      static_cast<std::uint32_t*>(B.ScanLine(y))[x] = 0x80000000u + x + 16 * y;
  B.SetSize(4, 3);
  EXPECT_EQ(B.Width(), 4);
  EXPECT_EQ(B.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(static_cast<std::uint32_t*>(B.ScanLine(y))[x],
                x < 3 && y < 2 ? 0x80000000u + x + 16 * y : 0u);
}

TEST(GraphicsBitmap, ScanLineChecksItsRow) {
  TBitmap B(2, 2);
  EXPECT_NE(B.ScanLine(1), nullptr);
  // Row 1 starts exactly BytesPerLine bytes after row 0.
  EXPECT_EQ(static_cast<BYTE*>(B.ScanLine(1)) - static_cast<BYTE*>(B.ScanLine(0)),
            B.BytesPerLine());
  // Height 2 allows rows 0 and 1; the neighbours on both sides raise with the same message.
  for (int Row : {-1, 2}) {
    try {
      B.ScanLine(Row);
      ADD_FAILURE() << Row;
    } catch (const EInvalidGraphic& E) {
      EXPECT_STREQ(E.what(), "Scan line index out of range");
    }
  }
}

TEST(GraphicsBitmap, PixelFormatConversionsKeepColours) {
  TBitmap B(4, 2);
  B.SetPixelFormat(pf32bit);
  // Colours the 8-bit palette holds exactly.
  const auto& Pal = B.Palette();
  // Indexes into the bitmap's default palette, whose colours survive the trip to 8 bits exactly.
  const int Entries[] = {0, 9, 12, 15, 16 + 3 * 36 + 2 * 6 + 5, 100, 200, 255};
  std::vector<std::uint32_t> Want;
  for (int i = 0; i < 8; ++i) {
    const RGBQUAD& Q = Pal[Entries[i]];
    std::uint32_t C = (Q.rgbRed << 16) | (Q.rgbGreen << 8) | Q.rgbBlue;
    Want.push_back(C);
    // Alpha 0x40 cannot survive the 8 and 24-bit steps, which is why the check after the loop
    // expects 0xFF.
    static_cast<std::uint32_t*>(B.ScanLine(i / 4))[i % 4] = 0x40000000u | C;
  }
  // Each conversion in turn, including 8 to 32 and back, must leave every colour unchanged.
  for (TPixelFormat F : {pf8bit, pf24bit, pf32bit, pf8bit, pf32bit}) {
    B.SetPixelFormat(F);
    EXPECT_EQ(B.PixelFormat(), F);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ColorAt(B, i % 4, i / 4), Want[i]) << "format " << F;
  }
  // Back at 32 bits the pixels are opaque.
  EXPECT_EQ(static_cast<std::uint32_t*>(B.ScanLine(0))[1], 0xFF000000u | Want[1]);
  // 8 bits: the nearest palette colour for one the palette lacks.
  TBitmap C(1, 1);
  C.SetPixelFormat(pf32bit);
  *static_cast<std::uint32_t*>(C.ScanLine(0)) = 0xFF320000;  // red 50 -> cube step 51
  C.SetPixelFormat(pf8bit);
  EXPECT_EQ(ColorAt(C, 0, 0), 0x330000u);
  C.SetPixelFormat(pf1bit);
  // Asking for 1 bit leaves the 8-bit format in place without an error, while pfCustom raises.
  EXPECT_EQ(C.PixelFormat(), pf8bit);
  EXPECT_THROW(C.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(GraphicsBitmap, CanvasDrawsIntoThePixels) {
  TBitmap B(5, 5);
  B.SetPixelFormat(pf24bit);
  int Changes = 0;
  B.OnChange = [&](TObject*) { ++Changes; };
  B.Canvas()->Brush()->SetColor(clRed);
  // Right and bottom are exclusive: the fill covers pixels 1 and 2 each way, so pixel 3 stays
  // black.
  B.Canvas()->FillRect(Rect(1, 1, 3, 3));
  EXPECT_GT(Changes, 0);
  const BYTE* Row = static_cast<const BYTE*>(B.ScanLine(2));
  // 24-bit rows hold blue, green, red per pixel, so pixel 2's red is byte 3 * 2 + 2 = 8.
  EXPECT_EQ(Row[3 * 2 + 2], 0xFF);  // red byte of pixel (2, 2)
  EXPECT_EQ(Row[3 * 3 + 2], 0x00);
  // Resizing keeps the canvas working on the new pixels.
  B.SetSize(8, 8);
  B.Canvas()->FillRect(Rect(6, 6, 8, 8));
  // After SetSize the canvas draws into the new 8 by 8 pixels, and the earlier fill at (2, 2)
  // remains.
  EXPECT_EQ(ColorAt(B, 7, 7), 0xFF0000u);
  EXPECT_EQ(ColorAt(B, 2, 2), 0xFF0000u);
}

TEST(GraphicsBitmap, AssignCopiesAnotherBitmap) {
  TBitmap A(3, 3);
  A.SetPixelFormat(pf32bit);
  A.SetAlphaFormat(afDefined);
  static_cast<std::uint32_t*>(A.ScanLine(2))[2] = 0x12345678;
  TBitmap B;
  B.Assign(&A);
  EXPECT_EQ(B.Width(), 3);
  EXPECT_EQ(B.PixelFormat(), pf32bit);
  EXPECT_EQ(B.AlphaFormat(), afDefined);
  EXPECT_EQ(static_cast<std::uint32_t*>(B.ScanLine(2))[2], 0x12345678u);
  static_cast<std::uint32_t*>(A.ScanLine(2))[2] = 0;
  // Assign copied the pixels, so changing A afterwards leaves B's value.
  EXPECT_EQ(static_cast<std::uint32_t*>(B.ScanLine(2))[2], 0x12345678u);
}

TEST(GraphicsBitmap, DrawHonoursAlphaFormatAndTransparency) {
  TBitmap Dest(3, 1);
  Dest.SetPixelFormat(pf32bit);
  // Opaque blue in every destination pixel.
  for (int x = 0; x < 3; ++x) static_cast<std::uint32_t*>(Dest.ScanLine(0))[x] = 0xFF0000FF;
  TBitmap Src(1, 1);
  Src.SetPixelFormat(pf32bit);
  *static_cast<std::uint32_t*>(Src.ScanLine(0)) = 0x80FF0000;
  Src.SetAlphaFormat(afDefined);
  Dest.Canvas()->Draw(0, 0, &Src);
  // Straight alpha: red 255 * 128 / 255 = 128, blue 255 * 127 / 255 = 127, opaque result.
  EXPECT_EQ(static_cast<std::uint32_t*>(Dest.ScanLine(0))[0], 0xFF80007Fu);
  Src.SetAlphaFormat(afIgnored);
  Dest.Canvas()->Draw(1, 0, &Src);
  // With afIgnored the source pixel is copied as it is, alpha 0x80 included, with no blending.
  EXPECT_EQ(static_cast<std::uint32_t*>(Dest.ScanLine(0))[1], 0x80FF0000u);
  // A transparent bitmap skips its key colour (by default its bottom-left pixel).
  TBitmap Key(2, 1);
  Key.SetPixelFormat(pf32bit);
  static_cast<std::uint32_t*>(Key.ScanLine(0))[0] = 0xFF00FF00;
  static_cast<std::uint32_t*>(Key.ScanLine(0))[1] = 0xFF101010;
  Key.SetTransparent(true);
  // Key's bottom-left pixel is its green pixel 0, so only pixel 1 lands, at x = 2, and x = 1 keeps
  // its earlier value.
  Dest.Canvas()->Draw(1, 0, &Key);
  EXPECT_EQ(static_cast<std::uint32_t*>(Dest.ScanLine(0))[1], 0x80FF0000u);
  EXPECT_EQ(static_cast<std::uint32_t*>(Dest.ScanLine(0))[2], 0xFF101010u);
}

TEST(GraphicsBitmap, TakesAndReleasesSections) {
  // A bottom-up 24-bit section becomes the bitmap's picture, rows in picture order.
  BITMAPINFO Info{};
  Info.bmiHeader.biWidth = 2;
  Info.bmiHeader.biHeight = 2;
  Info.bmiHeader.biBitCount = 24;
  void* Bits = nullptr;
  HBITMAP H = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  ASSERT_NE(H, nullptr);
  // A positive height makes the section bottom-up, so its first byte is in the bottom row, which
  // is row 1 in picture order.
  static_cast<BYTE*>(Bits)[0] = 0x33;  // blue of the bottom-left pixel
  TBitmap B;
  B.SetHandle(H);
  EXPECT_EQ(B.Width(), 2);
  EXPECT_EQ(B.PixelFormat(), pf24bit);
  EXPECT_EQ(ColorAt(B, 0, 1), 0x000033u);
  EXPECT_EQ(ColorAt(B, 0, 0), 0u);
  HBITMAP Mine = B.Handle();
  ASSERT_NE(Mine, nullptr);
  // ReleaseHandle hands the same handle back and leaves the bitmap empty with no handle.
  HBITMAP Released = B.ReleaseHandle();
  EXPECT_EQ(Released, Mine);
  EXPECT_TRUE(B.Empty());
  EXPECT_EQ(B.Handle(), nullptr);
  EXPECT_TRUE(DeleteObject(Released));  // no longer selected anywhere
}

// ---- BMP data --------------------------------------------------------------------------------

TEST(BmpFiles, RoundTripsOfEightTwentyFourAndThirtyTwoBits) {
  // A fixed seed keeps the random pixels and palette the same on every run.
  std::mt19937 Rng(7);
  for (TPixelFormat F : {pf8bit, pf24bit, pf32bit}) {
    TBitmap A(5, 3);  // an odd width, so that rows are padded
    A.SetPixelFormat(F);
    if (F == pf8bit) {
      std::array<RGBQUAD, 256> Pal{};
      for (auto& Q : Pal) Q = Rgb(Rng() & 0xFF, Rng() & 0xFF, Rng() & 0xFF);
      A.SetPalette(Pal);
    }
    // Only pixel bytes are filled and compared, not the padding that takes the 8 and 24-bit rows
    // of 5 and 15 bytes up to 8 and 16.
    int RowBytes = 5 * (F == pf8bit ? 1 : F == pf24bit ? 3 : 4);
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < RowBytes; ++i)
        static_cast<BYTE*>(A.ScanLine(y))[i] = static_cast<BYTE>(Rng());
    Bytes File = SaveBytes(A);
    TBitmap B;
    LoadBytes(B, File);
    EXPECT_EQ(B.PixelFormat(), F);
    ASSERT_EQ(B.Width(), 5);
    ASSERT_EQ(B.Height(), 3);
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<std::size_t>(RowBytes)), 0)
          << "format " << F << " row " << y;
    if (F == pf8bit)
      for (int i = 0; i < 256; ++i) {
        // Red and blue sit at opposite ends of RGBQUAD, so a swapped order would show.
        EXPECT_EQ(A.Palette()[i].rgbRed, B.Palette()[i].rgbRed);
        EXPECT_EQ(A.Palette()[i].rgbBlue, B.Palette()[i].rgbBlue);
      }
    // Saving again gives the same file.
    EXPECT_EQ(SaveBytes(B), File);
  }
}

// Files of every depth and compression put together by hand, with their pixels.
struct TDepthCase {
  const char* Name;
  TBmpFile File;
  std::vector<std::vector<std::uint32_t>> Want;  // rows top-down, 0x00RRGGBB
};

std::vector<TDepthCase> DepthCases() {
  std::vector<RGBQUAD> Grey16;
  // Sixteen greys in steps of 17, so entry 15 is white.
  for (int i = 0; i < 16; ++i) Grey16.push_back(Rgb(i * 17, i * 17, i * 17));
  return {
      {"1 bit",
       {3,
        2,
        1,
        BI_RGB,
        {},
        {Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
       {{0x000000, 0xFFFFFF, 0x000000}, {0xFFFFFF, 0x000000, 0xFFFFFF}}},
      {"4 bits",
       {3, 1, 4, BI_RGB, {}, Grey16, {0x1F, 0x70, 0, 0}},
       {{0x111111, 0xFFFFFF, 0x777777}}},
      {"16 bits 5-5-5",
       {2, 1, 16, BI_RGB, {}, {}, {0x00, 0x7C, 0x1F, 0x02}},
       // 0x7C00: red 31; 0x021F: green 16 (16 * 255 / 31 = 132), blue 31.
       {{0xFF0000, 0x0084FF}}},
      {"16 bits 5-6-5 bit fields",
       {2, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, {0xE0, 0x07, 0x10, 0x80}},
       {{0x00FF00, 0x840084}}},
      {"24 bits top-down",
       {1, -2, 24, BI_RGB, {}, {}, {0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0}},
       {{0x010203}, {0x040506}}},
      {"RLE8",
       {4,
        3,
        8,
        BI_RLE8,
        {},
        {Rgb(0, 0, 0), Rgb(10, 0, 0), Rgb(0, 20, 0), Rgb(0, 0, 30)},
        {4, 1, 0, 0,                    // bottom row: four of colour 1
         0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // middle: literal 2 3 1 (padded), then one 2
         0, 2, 2, 0, 2, 3, 0, 1},       // top: move right 2, two of colour 3, end
        4},
       {{0, 0, 0x00001E, 0x00001E},
        {0x001400, 0x00001E, 0x0A0000, 0x001400},
        {0x0A0000, 0x0A0000, 0x0A0000, 0x0A0000}}},
      {"RLE4",
       {5, 1, 4, BI_RLE4, {}, Grey16, {5, 0x12, 0, 1}},
       {{0x111111, 0x222222, 0x111111, 0x222222, 0x111111}}},
      {"32 bits with alpha",
       {2, 1, 32, BI_RGB, {}, {}, {0x03, 0x02, 0x01, 0x80, 0x06, 0x05, 0x04, 0xFF}},
       {{0x010203, 0x040506}}},
      {"32 bits bit fields",
       {2,
        1,
        32,
        BI_BITFIELDS,
        {0xFF000000, 0x00FF0000, 0x0000FF00},
        {},
        {0x00, 0x03, 0x02, 0x01, 0x00, 0x06, 0x05, 0x04}},
       {{0x010203, 0x040506}}},
  };
}

// Each hand-made file must load, with dimensions taken from the expected rows and every pixel
// matching.
TEST(BmpFiles, ReadsHandMadeFilesOfEveryDepth) {
  for (const TDepthCase& C : DepthCases()) {
    TBitmap B;
    ASSERT_NO_THROW(LoadBytes(B, C.File.File())) << C.Name;
    ASSERT_EQ(B.Height(), static_cast<int>(C.Want.size())) << C.Name;
    ASSERT_EQ(B.Width(), static_cast<int>(C.Want[0].size())) << C.Name;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x)
        EXPECT_EQ(ColorAt(B, x, y), C.Want[y][x]) << C.Name << " pixel " << x << "," << y;
  }
}

// What was read from any depth is written at 8, 24 or 32 bits and reads back the same.
TEST(BmpFiles, EveryDepthReadIsWrittenBackWithTheSamePixels) {
  for (const TDepthCase& C : DepthCases()) {
    SCOPED_TRACE(C.Name);
    TBitmap A;
    LoadBytes(A, C.File.File());
    const Bytes File = SaveBytes(A);
    ASSERT_GE(File.size(), 30u);
    // Depths up to 8 are written at 8 bits, 16 and 24 at 24, and 32 stays 32; file byte 28 is the
    // low byte of the bit count.
    const int Bits = C.File.Bits <= 8 ? 8 : C.File.Bits <= 24 ? 24 : 32;
    EXPECT_EQ(File[28], Bits);
    TBitmap B;
    LoadBytes(B, File);
    EXPECT_EQ(B.PixelFormat(), A.PixelFormat());
    ASSERT_EQ(B.Width(), A.Width());
    ASSERT_EQ(B.Height(), A.Height());
    for (int y = 0; y < B.Height(); ++y) {
      for (int x = 0; x < B.Width(); ++x)
        EXPECT_EQ(ColorAt(B, x, y), C.Want[y][x]) << x << "," << y;
      // Alpha included.
      EXPECT_EQ(
          std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<std::size_t>(B.Width() * Bits / 8)),
          0)
          << "row " << y;
    }
  }
}

TEST(BmpFiles, BadDataRaisesAndLeavesTheBitmapAlone) {
  TBmpFile Rle{
      4, 3, 8, BI_RLE8, {}, {Rgb(0, 0, 0), Rgb(1, 1, 1)}, {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1}, 2};
  // A valid 4 by 3 8-bit file of 74 bytes: 14 + 40 header bytes, 8 of palette and 12 of pixels;
  // the cases cut it at known offsets or patch its fields.
  TBmpFile Plain{4, 3, 8, BI_RGB, {}, {Rgb(0, 0, 0), Rgb(1, 1, 1)}, Bytes(12, 1), 2};
  TBmpFile Fields{2, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, Bytes(4, 0)};
  const Bytes Good = Plain.File();
  // Writes V little-endian at byte At of a copy, using the field offsets TBmpFile produces.
  auto Patch32 = [](Bytes B, std::size_t At, std::int64_t V) {
    for (int i = 0; i < 4; ++i) B[At + i] = static_cast<BYTE>(V >> (8 * i));
    return B;
  };
  auto Cut = [](Bytes B, std::size_t N) {
    B.resize(B.size() - N);
    return B;
  };
  auto WithRle = [&](Bytes Px) {
    TBmpFile F = Rle;
    F.Pixels = std::move(Px);
    return F.File();
  };
  auto WithMasks = [&](std::vector<DWORD> M) {
    TBmpFile F = Fields;
    F.Masks = std::move(M);
    return F.File();
  };
  struct Case {
    const char* Name;
    Bytes Data;
  } Cases[] = {
      {"empty", {}},
      {"file header cut", Bytes(Good.begin(), Good.begin() + 10)},
      {"info header cut", Bytes(Good.begin(), Good.begin() + 30)},
      {"palette cut", Bytes(Good.begin(), Good.begin() + 58)},
      {"pixels cut", Cut(Good, 1)},
      {"signature",
       [&] {
         Bytes B = Good;
         B[1] = 'X';
         return B;
       }()},
      {"header size", Patch32(Good, 14, 41)},
      {"planes",
       [&] {
         Bytes B = Good;
         B[26] = 2;
         return B;
       }()},
      {"bit depth",
       [&] {
         Bytes B = Good;
         B[28] = 7;
         return B;
       }()},
      {"compression", Patch32(Good, 30, 9)},
      {"RLE8 at 24 bits",
       [&] {
         Bytes B = Rle.File();
         B[28] = 24;
         return B;
       }()},
      {"zero width", Patch32(Good, 18, 0)},
      {"negative width", Patch32(Good, 18, -4)},
      {"zero height", Patch32(Good, 22, 0)},
      {"too many pixels", Patch32(Patch32(Good, 18, 1 << 16), 22, 1 << 13)},
      {"palette too large", Patch32(Good, 46, 257)},
      {"pixel offset in header", Patch32(Good, 10, 20)},
      {"pixel offset past end", Patch32(Good, 10, 1000)},
      {"RLE run past row end", WithRle({5, 1, 0, 1})},
      {"RLE literal past row end", WithRle({0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
      {"RLE without end mark", WithRle({4, 1, 0, 0})},
      {"RLE move outside", WithRle({0, 2, 9, 0, 0, 1})},
      {"RLE literal cut", WithRle({0, 4, 1, 1})},
      {"RLE too many rows", WithRle({0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0, 1})},
      {"RLE size past end", Patch32(Rle.File(), 34, 1000)},
      {"RLE top-down", Patch32(Rle.File(), 22, -3)},
      {"overlapping masks", WithMasks({0xF800, 0x0FE0, 0x001F})},
      {"zero mask", WithMasks({0xF800, 0, 0x001F})},
      {"broken mask", WithMasks({0xF800, 0x05E0, 0x001F})},
  };
  for (const Case& C : Cases) {
    TBitmap B(2, 2);
    B.SetPixelFormat(pf24bit);
    // A marker byte in a known pixel; after each failed load it must still be there, along with
    // the 2 by 2 24-bit shape.
    static_cast<BYTE*>(B.ScanLine(1))[4] = 0x5A;
    TMemoryStream S(C.Data);
    try {
      B.LoadFromStream(&S);
      ADD_FAILURE() << C.Name << ": no error";
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(std::string(E.what()).find("Bitmap image is not valid: "), std::string::npos)
          << C.Name;
    } catch (const std::exception& E) {
      // Any exception other than EInvalidGraphic counts as a failure, so the reader must report
      // every fault this way.
      ADD_FAILURE() << C.Name << ": " << E.what();
    }
    EXPECT_EQ(B.Width(), 2) << C.Name;
    EXPECT_EQ(B.Height(), 2) << C.Name;
    EXPECT_EQ(B.PixelFormat(), pf24bit) << C.Name;
    EXPECT_EQ(static_cast<BYTE*>(B.ScanLine(1))[4], 0x5A) << C.Name;
    // The stream is back at 0 after a failure, so the reader restores its position as well as the
    // bitmap.
    EXPECT_EQ(S.Position(), 0) << C.Name;
  }
}

TEST(BmpFiles, StreamPositionEndsAfterThePicture) {
  TBitmap A(2, 2);
  A.SetPixelFormat(pf24bit);
  Bytes Data = SaveBytes(A);
  std::size_t One = Data.size();
  Data.insert(Data.end(), {1, 2, 3});
  TMemoryStream S(Data);
  TBitmap B;
  B.LoadFromStream(&S);
  // The three extra bytes stay unread: the position ends at the picture's length.
  EXPECT_EQ(S.Position(), static_cast<std::int64_t>(One));
}

// Only the picture is read, whatever follows it in the stream (here a gigabyte of zeros).
TEST(BmpFiles, ReadsNoMoreOfTheStreamThanThePicture) {
  using testing_support::TZeroTailStream;
  constexpr std::int64_t Gigabyte = std::int64_t{1} << 30;
  TBitmap A(40, 30);
  A.SetPixelFormat(pf24bit);
  std::vector<TDepthCase> Cases = DepthCases();
  struct TFile {
    const char* Name;
    Bytes Data;
  };
  // A saved 40 by 30 24-bit picture plus every hand-made file, each followed by a gigabyte of
  // zeros.
  std::vector<TFile> Files = {{"24 bits", SaveBytes(A)}};
  for (const TDepthCase& C : Cases) Files.push_back({C.Name, C.File.File()});
  for (const TFile& F : Files) {
    SCOPED_TRACE(F.Name);
    TZeroTailStream S(F.Data, Gigabyte);
    TBitmap B;
    B.LoadFromStream(&S);
    EXPECT_GT(B.Width(), 0);
    EXPECT_LE(S.Position(), static_cast<std::int64_t>(F.Data.size()));
    // Reading may run up to 4096 bytes past the picture, but not on into the zero tail.
    EXPECT_LE(S.BytesRead(), static_cast<std::int64_t>(F.Data.size()) + 4096);
  }
  // Headers that promise a gigabyte of pixels over a short stream are refused without a
  // gigabyte of memory; over a sparse stream that long, the pixels are read as they come.
  Bytes Header = SaveBytes(A);
  // Keeps the 14-byte file header and the 40-byte info header with no pixels; width and height are
  // then patched in.
  Header.resize(54);
  const std::int32_t W = 16384, H = 16384;  // 32 bits: exactly 1 GB of pixels, 2^28 pixels
  std::memcpy(&Header[18], &W, 4);
  std::memcpy(&Header[22], &H, 4);
  // Bit count 32, so 16384 * 16384 * 4 bytes is 2^30.
  Header[28] = 32;
  TZeroTailStream Short(Header, 1 << 20);
  TBitmap C;
  EXPECT_THROW(C.LoadFromStream(&Short), EInvalidGraphic);
  // The refusal must come without reading more than 1 << 20 bytes.
  EXPECT_LE(Short.BytesRead(), 1 << 20);
}

TEST(BmpFiles, EmptyBitmapRoundTrips) {
  TBitmap A;
  // A bitmap with no pixels still saves; loading that over a 3 by 3 bitmap leaves it empty.
  Bytes Data = SaveBytes(A);
  TBitmap B(3, 3);
  LoadBytes(B, Data);
  EXPECT_TRUE(B.Empty());
}

TEST(BmpFiles, LoadsABitmapResource) {
  // A resource holds the picture without the file header.
  TBmpFile F{2, 1, 24, BI_RGB, {}, {}, {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0}};
  Bytes Info = F.Info();
  // Registered under RT_BITMAP with only the info header onward, as TBmpFile::Info builds it.
  RegisterResource(RT_BITMAP, "LX_TEST_GRAPHICS_BMP", Info.data(), Info.size());
  TBitmap B;
  B.LoadFromResourceName(nullptr, "LX_TEST_GRAPHICS_BMP");
  ASSERT_EQ(B.Width(), 2);
  // Pixel bytes come blue first, so 0x30, 0x20, 0x10 read as 0x102030.
  EXPECT_EQ(ColorAt(B, 0, 0), 0x102030u);
  EXPECT_EQ(ColorAt(B, 1, 0), 0x405060u);
  EXPECT_THROW(B.LoadFromResourceName(nullptr, "LX_TEST_NO_SUCH_BMP"), EResNotFound);
  // The failed lookup leaves the earlier picture in place.
  EXPECT_EQ(B.Width(), 2);
}

}  // namespace
}  // namespace lx
