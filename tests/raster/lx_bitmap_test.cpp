/*
 * Tests TlxBitmap, a 32-bit surface whose pixels lie row by row in Bits(). The tests cover sizing
 * and its failure path, the FindBitmapByDC registry, destroy handlers, the canvas, bounds-checked
 * pixel access, alpha and key-colour passes, conversion to and from TBitmap and TPicture, the
 * stream format, and bitmap resources. Pattern fills a surface with coordinate-coded pixels and
 * Pixels snapshots it, so a test can compare whole surfaces before and after a call.
 * TStreamBuilder and DibResource assemble little-endian bytes for the loaders.
 */
#include "raster/lx_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lx {
namespace {

// A surface whose every pixel is distinct: 0xAA000000 | Y << 8 | X (alpha AA).
void Pattern(TlxBitmap& B, int W, int H, TlxColor Alpha = 0xAA000000u) {
  // Each pixel holds its own coordinates, so (3, 2) becomes 0xAA000203 and any misplaced pixel
  // shows up. The values stay distinct only while W and H are at most 256.
  B.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) B.SetPixel(x, y, Alpha | static_cast<TlxColor>(y << 8 | x));
}

// Reads Width * Height pixels straight from Bits, which assumes rows without padding. An empty
// surface gives an empty vector.
std::vector<TlxColor> Pixels(const TlxBitmap& B) {
  if (!B.Bits()) return {};
  return std::vector<TlxColor>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

// ---- storage --------------------------------------------------------------------------------

TEST(TlxBitmap, NewSurfaceIsEmpty) {
  TlxBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_EQ(b.DC(), nullptr);
  EXPECT_FALSE(b.AlphaBlend());
  EXPECT_FALSE(b.Transparent());
}

TEST(TlxBitmap, SetSizeTakesAbsoluteValuesAndGivesZeroedStorage) {
  TlxBitmap b;
  // A negative size is taken as its absolute value, and the new storage is zero-filled.
  b.SetSize(-10, 20);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 20);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(Pixels(b), std::vector<TlxColor>(200, 0u));
  b.SetSize(7, -3);
  EXPECT_EQ(b.Width(), 7);
  EXPECT_EQ(b.Height(), 3);
}

TEST(TlxBitmap, SetSizeKeepsContentsOnlyForZeroDimensionOrSameSize) {
  struct Case {
    int W, H;
    bool Keeps;
  };
  // A zero in either dimension, or the current size even with its signs flipped, keeps the old
  // pixels. 3 x 4 has the same 12 pixels as 4 x 3, but it is a different shape, so the storage is
  // still cleared.
  const Case cases[] = {{0, 20, true},  {10, 0, true}, {0, 0, true}, {4, 3, true},
                        {-4, -3, true}, {3, 4, false}, {5, 3, false}};
  for (const Case& c : cases) {
    TlxBitmap b;
    Pattern(b, 4, 3);
    const auto before = Pixels(b);
    b.SetSize(c.W, c.H);
    if (c.Keeps) {
      EXPECT_EQ(b.Width(), 4);
      EXPECT_EQ(b.Height(), 3);
      EXPECT_EQ(Pixels(b), before) << c.W << " x " << c.H;
    } else {
      EXPECT_EQ(Pixels(b), std::vector<TlxColor>(b.Width() * b.Height(), 0u))
          << c.W << " x " << c.H;
    }
  }
}

TEST(TlxBitmap, OversizedSetSizeRaisesAndLeavesNoStorage) {
  // 32768 x 16384 is 2^29 pixels. INT_MAX squared overflows any int product, and INT_MIN has no
  // positive absolute value in an int.
  const std::pair<int, int> sizes[] = {{1 << 15, 1 << 14}, {INT_MAX, INT_MAX}, {INT_MIN, 2}};
  for (auto [w, h] : sizes) {
    TlxBitmap b;
    Pattern(b, 4, 4);
    const HDC oldDC = b.DC();
    try {
      b.SetSize(w, h);
      ADD_FAILURE() << "no error for " << w << " x " << h;
    } catch (const ElxBitmapError& e) {
      EXPECT_STREQ(e.what(), "Can't allocate the DIB handle");
    }
    // A failed SetSize drops the old storage instead of keeping it, and the old DC() value no
    // longer finds this surface.
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(FindBitmapByDC(oldDC), nullptr);
    // Nothing may touch pixel memory now.
    b.Clear(0xFFFFFFFF);
    b.SetAlpha(1);
    b.SetPixel(0, 0, 1);
    EXPECT_EQ(b.GetPixel(0, 0), 0u);
    b.FillRect(Rect(0, 0, 4, 4), 0xFFFFFFFF);
    // And the surface can be sized again.
    b.SetSize(2, 2);
    EXPECT_EQ(Pixels(b), std::vector<TlxColor>(4, 0u));
  }
}

TEST(TlxBitmap, ClearWritesTheValueUnchanged) {
  TlxBitmap b;
  b.SetSize(3, 2);
  b.SetAlphaBlend(true);
  // The value is stored as given, even with AlphaBlend on.
  b.Clear(0x12345678);
  EXPECT_EQ(Pixels(b), std::vector<TlxColor>(6, 0x12345678u));
  EXPECT_TRUE(b.AlphaBlend());
}

// ---- registry, destroy handlers, canvas -----------------------------------------------------

TEST(TlxBitmap, RegistryFindsLiveSurfacesByTheirDC) {
  auto a = std::make_unique<TlxBitmap>();
  TlxBitmap b;
  EXPECT_EQ(FindBitmapByDC(nullptr), nullptr);
  a->SetSize(2, 2);
  b.SetSize(2, 2);
  EXPECT_EQ(FindBitmapByDC(a->DC()), a.get());
  EXPECT_EQ(FindBitmapByDC(b.DC()), &b);

  const HDC old = b.DC();
  // Resizing may change DC(). The registry must then map the new value to the same surface and
  // forget the old one.
  b.SetSize(3, 3);
  EXPECT_EQ(FindBitmapByDC(b.DC()), &b);
  if (old != b.DC()) {
    EXPECT_EQ(FindBitmapByDC(old), nullptr);
  }

  const HDC adc = a->DC();
  // Destroying one surface removes only its entry; b is still found.
  a.reset();
  EXPECT_EQ(FindBitmapByDC(adc), nullptr);
  EXPECT_EQ(FindBitmapByDC(b.DC()), &b);
}

// Records every surface a destroy handler saw. The test that uses it clears it first.
std::vector<TlxBitmap*> GDestroyed;
void RecordDestroyed(TlxBitmap* Bitmap) {
  // The surface is still whole when the handlers run.
  EXPECT_EQ(FindBitmapByDC(Bitmap->DC()), Bitmap);
  GDestroyed.push_back(Bitmap);
}

TEST(TlxBitmap, DestroyHandlersRunFirstUntilRemoved) {
  GDestroyed.clear();
  TlxBitmap::AddDestroyHandler(RecordDestroyed);
  // Registering the same handler twice keeps one entry, so a single deletion records exactly one
  // surface.
  TlxBitmap::AddDestroyHandler(RecordDestroyed);  // added once only
  auto* b = new TlxBitmap;
  b->SetSize(1, 1);
  delete b;
  ASSERT_EQ(GDestroyed.size(), 1u);
  // b is only compared as an address after the delete and is never dereferenced.
  EXPECT_EQ(GDestroyed[0], b);

  TlxBitmap::RemoveDestroyHandler(RecordDestroyed);
  {
    TlxBitmap c;
    c.SetSize(1, 1);
  }
  // After removal the handler is not called, so the destruction of c adds nothing.
  EXPECT_EQ(GDestroyed.size(), 1u);
}

TEST(TlxBitmap, CanvasDrawsIntoThePixelsAndFollowsReallocation) {
  TlxBitmap b;
  b.SetSize(4, 4);
  TCanvas* canvas = b.Canvas();
  // Canvas() creates the canvas once and returns the same object on later calls.
  EXPECT_EQ(b.Canvas(), canvas);
  EXPECT_EQ(canvas->Handle(), b.DC());

  canvas->Brush()->SetColor(clRed);
  // Rect excludes its right and bottom edges, so Rect(1, 1, 3, 2) fills only (1, 1) and (2, 1).
  // The alpha byte is masked off because only the colour channels are checked.
  canvas->FillRect(Rect(1, 1, 3, 2));
  EXPECT_EQ(b.GetPixel(1, 1) & 0x00FFFFFFu, 0x00FF0000u);
  EXPECT_EQ(b.GetPixel(2, 1) & 0x00FFFFFFu, 0x00FF0000u);
  EXPECT_EQ(b.GetPixel(0, 0), 0u);

  b.SetSize(6, 5);
  EXPECT_EQ(b.Canvas(), canvas);
  EXPECT_EQ(canvas->Handle(), b.DC());
  // After reallocation the same canvas draws into the new storage, reaching the new bottom-right
  // pixel (5, 4).
  canvas->FillRect(Rect(5, 4, 6, 5));
  EXPECT_EQ(b.GetPixel(5, 4) & 0x00FFFFFFu, 0x00FF0000u);
}

// ---- pixel access ---------------------------------------------------------------------------

TEST(TlxBitmap, GetPixelAndSetPixelAreBoundsChecked) {
  TlxBitmap b;
  EXPECT_EQ(b.GetPixel(0, 0), 0u);
  b.SetPixel(0, 0, 1);  // no storage: nothing happens
  Pattern(b, 4, 3);
  const auto before = Pixels(b);
  // Each point lies just outside the 4 x 3 surface or far beyond it. Reads give 0, and writes must
  // change nothing.
  const TPoint outside[] = {{4, 0}, {-1, 0}, {0, 3}, {0, -1}, {INT_MAX, INT_MAX}};
  for (TPoint p : outside) {
    EXPECT_EQ(b.GetPixel(p.X, p.Y), 0u) << p.X << "," << p.Y;
    b.SetPixel(p.X, p.Y, 0xDEADBEEF);
  }
  EXPECT_EQ(Pixels(b), before);
  EXPECT_EQ(b.GetPixel(3, 2), 0xAA000203u);
  EXPECT_EQ(b.GetScanLine(2)[3], 0xAA000203u);
  EXPECT_EQ(*b.GetPixelPtr(1, 2), 0xAA000201u);
  b.SetPixel(3, 2, 7);
  // Storage is row-major without padding, so (3, 2) is Bits()[2 * 4 + 3].
  EXPECT_EQ(b.Bits()[2 * 4 + 3], 7u);
}

// ---- alpha and key colour -------------------------------------------------------------------

TEST(TlxBitmap, SetAlphaWholeAndRect) {
  TlxBitmap b;
  Pattern(b, 4, 3);
  // Without a rect, every top byte is replaced and the colour bytes stay: 0xAA000102 becomes
  // 0x11000102.
  b.SetAlpha(0x11);
  for (TlxColor p : Pixels(b)) EXPECT_EQ(p >> 24, 0x11u);
  EXPECT_EQ(b.GetPixel(2, 1), 0x11000102u);

  struct Case {
    TRect R;
    std::vector<TPoint> Changed;
  };
  // The rect is clipped to the surface. Rect(-2, -2, 2, 1) covers x 0..1 of row 0.
  const Case cases[] = {
      {Rect(-2, -2, 2, 1), {{0, 0}, {1, 0}}},  // clipped at left and top
      {Rect(3, 2, 9, 9), {{3, 2}}},            // clipped at right and bottom
      {Rect(1, 1, 1, 3), {}},                  // zero width
      {Rect(0, 2, 4, 2), {}},                  // zero height
  };
  for (const Case& c : cases) {
    // Pattern resets every alpha to 0xAA, so only the pixels listed in Changed may read 0x33.
    Pattern(b, 4, 3);
    b.SetAlpha(0x33, c.R);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        bool changed = false;
        for (TPoint p : c.Changed) changed |= p.X == x && p.Y == y;
        EXPECT_EQ(b.GetPixel(x, y) >> 24, changed ? 0x33u : 0xAAu)
            << x << "," << y << " rect " << c.R.Left << "," << c.R.Top;
      }
  }
}

TEST(TlxBitmap, CheckRGBALowersColoursToAlpha) {
  TlxBitmap b;
  b.SetSize(3, 1);
  b.SetPixel(0, 0, 0x40FF8020);
  b.SetPixel(1, 0, 0x80102030);
  b.SetPixel(2, 0, 0x00FFFFFF);
  // A colour channel above the pixel's alpha drops to it. For 0x40FF8020, red 0xFF and green 0x80
  // become 0x40 while blue 0x20 stays, giving 0x40404020. Alpha 0 zeroes every channel.
  b.CheckRGBA();
  EXPECT_EQ(b.GetPixel(0, 0), 0x40404020u);
  EXPECT_EQ(b.GetPixel(1, 0), 0x80102030u);
  EXPECT_EQ(b.GetPixel(2, 0), 0x00000000u);
}

TEST(TlxBitmap, CheckingAlphaBlendLooksForPartialAlpha) {
  struct Case {
    std::vector<TlxColor> Pixels;
    bool Expected;
  };
  // AlphaBlend becomes true only when some alpha is neither 0x00 nor 0xFF.
  const Case cases[] = {
      {{0x00000000, 0xFF123456, 0x00FFFFFF}, false},
      {{0x00000000, 0xFE123456, 0xFFFFFFFF}, true},
      {{0xFFFFFFFF, 0xFFFFFFFF, 0x01000000}, true},
  };
  for (const Case& c : cases) {
    TlxBitmap b;
    b.SetSize(static_cast<int>(c.Pixels.size()), 1);
    std::memcpy(b.Bits(), c.Pixels.data(), c.Pixels.size() * 4);
    // The flag starts opposite to the expected result, so the check must both set and clear it.
    b.SetAlphaBlend(!c.Expected);
    b.CheckingAlphaBlend();
    EXPECT_EQ(b.AlphaBlend(), c.Expected);
    b.SetAlphaBlend(!c.Expected);
    b.CheckingAlphaBlend(Rect(0, 0, 1, 1));
    EXPECT_EQ(b.AlphaBlend(), c.Expected);
  }
  TlxBitmap empty;
  // An empty surface ends with AlphaBlend false even though it was set.
  empty.SetAlphaBlend(true);
  empty.CheckingAlphaBlend();
  EXPECT_FALSE(empty.AlphaBlend());
}

TEST(TlxBitmap, CheckingTransparentReplacesNearColours) {
  struct Case {
    TlxColor Pixel;
    bool Replaced;
  };
  // A pixel is replaced when red, green and blue each differ from the key by at most 5. For
  // 0x80152533 against 0xFF102030 the differences are 5, 5 and 3.
  const Case cases[] = {
      {0x80152533, true},                       // differences 5, 5, 3; alpha not compared
      {0xFF102030, true},  {0x000B1B2B, true},  // differences 5 below
      {0xFF162030, false},                      // red differs by 6
      {0xFF101A30, false},                      // green differs by 6
      {0xFF102036, false},                      // blue differs by 6
  };
  for (const Case& c : cases) {
    TlxBitmap b;
    b.SetSize(2, 1);
    b.SetPixel(0, 0, c.Pixel);
    b.SetPixel(1, 0, 0xFFFFFFFF);
    b.CheckingTransparent(0xFF102030);
    EXPECT_EQ(b.GetPixel(0, 0), c.Replaced ? TransparentKeyColor : c.Pixel) << std::hex << c.Pixel;
    EXPECT_EQ(b.GetPixel(1, 0), 0xFFFFFFFFu);
    // Transparent is set only when at least one pixel was replaced.
    EXPECT_EQ(b.Transparent(), c.Replaced) << std::hex << c.Pixel;
  }
  TlxBitmap empty;
  empty.SetTransparent(true);
  empty.CheckingTransparent(Rect(0, 0, 1, 1), 0);
  EXPECT_FALSE(empty.Transparent());
}

TEST(TlxBitmap, ColourHelpers) {
  // RGBToBitmapColor reverses 0x00BBGGRR into ARGB with alpha 0xFF, so 0x00123456 becomes
  // 0xFF563412. MakeBitmapColor does the same but takes the alpha from its second argument.
  EXPECT_EQ(RGBToBitmapColor(0x00123456), 0xFF563412u);
  EXPECT_EQ(MakeBitmapColor(0x000000FF, 255), 0xFFFF0000u);
  EXPECT_EQ(MakeBitmapColor(0x000000FF, 128), 0x80FF0000u);
  EXPECT_EQ(MakeBitmapColor(clBlue, 0), 0x000000FFu);
  // System colours are resolved first.
  const DWORD face = GetSysColor(15);
  // The expected value swaps the system colour's red and blue bytes under alpha 0x40.
  const TlxColor expected =
      0x40000000u | (face & 0xFF) << 16 | (face & 0xFF00) | ((face >> 16) & 0xFF);
  EXPECT_EQ(MakeBitmapColor(clBtnFace, 0x40), expected);
}

// ---- conversion -----------------------------------------------------------------------------

TEST(TlxBitmap, AssignFromSurfaceCopiesPixelsNameAndFlags) {
  TlxBitmap src;
  Pattern(src, 5, 4);
  src.SetName("picture");
  src.SetAlphaBlend(true);
  src.SetTransparent(true);
  TlxBitmap dst;
  dst.Assign(&src);
  EXPECT_EQ(dst.Width(), 5);
  EXPECT_EQ(dst.Height(), 4);
  EXPECT_EQ(Pixels(dst), Pixels(src));
  EXPECT_EQ(dst.Name(), "picture");
  EXPECT_TRUE(dst.AlphaBlend());
  EXPECT_TRUE(dst.Transparent());

  // An empty source has no pixels to give.
  TlxBitmap empty;
  const auto before = Pixels(dst);
  dst.Assign(&empty);
  EXPECT_EQ(Pixels(dst), before);
}

TEST(TlxBitmap, AssignFrom32BitBitmapKeepsAlpha) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(16, 16);
  for (int y = 0; y < 16; ++y) {
    auto* row = static_cast<TlxColor*>(bmp.ScanLine(y));
    // The alpha runs 0..255 across the 256 pixels, so every alpha value is tried with one colour.
    for (int x = 0; x < 16; ++x) row[x] = static_cast<TlxColor>(y * 16 + x) << 24 | 0x123456;
  }
  TlxBitmap b;
  b.SetTransparent(true);
  // The alpha bytes are kept and AlphaBlend is set. The Transparent flag set before the assign
  // survives it.
  b.Assign(&bmp);
  ASSERT_EQ(b.Width(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(b.GetPixel(x, y), static_cast<TlxColor>(y * 16 + x) << 24 | 0x123456);
  EXPECT_TRUE(b.AlphaBlend());
  EXPECT_TRUE(b.Transparent());
}

TEST(TlxBitmap, AssignFromOtherPicturesGivesOpaquePixels) {
  auto make = [](TPixelFormat Format) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(Format);
    bmp->SetSize(3, 2);
    // This TColor holds red 0x12, green 0x34 and blue 0x56 from the low byte up, which the check
    // reads as 0xFF123456.
    bmp->Canvas()->Brush()->SetColor(static_cast<TColor>(0x00563412));
    bmp->Canvas()->FillRect(Rect(0, 0, 3, 2));
    bmp->Canvas()->SetPixel(2, 1, clLime);
    return bmp;
  };
  auto check = [](TlxBitmap& b, const char* What) {
    ASSERT_EQ(b.Width(), 3) << What;
    ASSERT_EQ(b.Height(), 2) << What;
    EXPECT_EQ(b.GetPixel(0, 0), 0xFF123456u) << What;
    EXPECT_EQ(b.GetPixel(2, 1), 0xFF00FF00u) << What;
    EXPECT_FALSE(b.AlphaBlend()) << What;
  };
  {
    TlxBitmap b;
    b.Assign(make(pf24bit).get());
    check(b, "24-bit bitmap");
  }
  {
    // A 32-bit bitmap inside a picture holder takes the opaque path.
    auto bmp = make(pf32bit);
    // Clearing the alpha in column 0 means (0, 0) would differ if the alpha were kept. The picture
    // path must still report that pixel as opaque.
    for (int y = 0; y < 2; ++y) static_cast<TlxColor*>(bmp->ScanLine(y))[0] &= 0x00FFFFFFu;
    TPicture picture;
    picture.SetGraphic(bmp.get());
    TlxBitmap b;
    b.Assign(&picture);
    check(b, "picture");
  }
  {
    TlxBitmap b;
    TFont font;
    // A source that is no picture raises EConvertError.
    EXPECT_THROW(b.Assign(&font), EConvertError);
  }
}

TEST(TlxBitmap, AssignToBitmapAndPicture) {
  TlxBitmap b;
  Pattern(b, 4, 3, 0xFF000000u);
  TBitmap bmp;
  bmp.Assign(&b);
  ASSERT_EQ(bmp.Width(), 4);
  ASSERT_EQ(bmp.Height(), 3);
  // The TBitmap becomes 32-bit and its scanlines hold the surface's values unchanged.
  EXPECT_EQ(bmp.PixelFormat(), pf32bit);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(static_cast<TlxColor*>(bmp.ScanLine(y))[x], b.GetPixel(x, y));

  TPicture picture;
  picture.Assign(&b);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(static_cast<TlxColor*>(picture.Bitmap()->ScanLine(2))[3], b.GetPixel(3, 2));

  TFont font;
  EXPECT_THROW(font.Assign(&b), EConvertError);
}

// ---- stream format --------------------------------------------------------------------------

struct TStreamBuilder {
  std::vector<std::uint8_t> Bytes;
  // Int32 writes its value low byte first. Word and Unit do the same for two bytes, and Unit takes
  // one UTF-16 code unit.
  TStreamBuilder& Int32(std::int32_t V) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(static_cast<std::uint8_t>(V >> (8 * i)));
    return *this;
  }
  TStreamBuilder& Word(std::uint16_t W) {
    Bytes.push_back(static_cast<std::uint8_t>(W));
    Bytes.push_back(static_cast<std::uint8_t>(W >> 8));
    return *this;
  }
  TStreamBuilder& Unit(char16_t U) {
    Bytes.push_back(static_cast<std::uint8_t>(U));
    Bytes.push_back(static_cast<std::uint8_t>(U >> 8));
    return *this;
  }
  // N must not exceed the current size.
  TStreamBuilder& Cut(std::size_t N) {
    Bytes.resize(Bytes.size() - N);
    return *this;
  }
};

TEST(TlxBitmap, SaveWritesTheDocumentedLayout) {
  TlxBitmap b;
  b.SetSize(2, 1);
  b.SetPixel(0, 0, 0x11223344);
  b.SetPixel(1, 0, 0xAABBCCDD);
  b.SetName("Ab\xC3\xA9\xF0\x9F\x98\x80");  // "Abé" and U+1F600, a surrogate pair in UTF-16
  TMemoryStream s;
  b.SaveToStream(&s);
  // The layout is an int32 count of UTF-16 units, the units themselves, then int32 width, height
  // and each pixel. The name counts 5 units because the emoji takes a surrogate pair.
  const auto expected = TStreamBuilder{}
                            .Int32(5)
                            .Unit(u'A')
                            .Unit(u'b')
                            .Unit(0x00E9)
                            .Unit(0xD83D)
                            .Unit(0xDE00)
                            .Int32(2)
                            .Int32(1)
                            .Int32(0x11223344)
                            .Int32(static_cast<std::int32_t>(0xAABBCCDD))
                            .Bytes;
  EXPECT_EQ(s.Data(), expected);
}

TEST(TlxBitmap, SaveThenLoadRestoresNameSizeAndPixels) {
  TlxBitmap src;
  Pattern(src, 7, 5);
  // A pixel with alpha 0 but nonzero colour checks that a load does not alter pixel values.
  src.SetPixel(3, 3, 0x007F007F);
  src.SetName(
      "Fl\xC3\xA4"
      "che \xF0\x9F\x8C\x84");
  TMemoryStream s;
  src.SaveToStream(&s);
  s.SetPosition(0);
  TlxBitmap dst;
  dst.SetAlphaBlend(true);
  dst.LoadFromStream(&s);
  EXPECT_EQ(dst.Name(), src.Name());
  EXPECT_EQ(dst.Width(), 7);
  EXPECT_EQ(dst.Height(), 5);
  EXPECT_EQ(Pixels(dst), Pixels(src));
  EXPECT_TRUE(dst.AlphaBlend());  // flags are not stored
  // Loading consumes exactly the saved bytes.
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(TlxBitmap, LoadReadsZeroOrNegativeHeightAsBottomUpRows) {
  const TlxColor A = 0x01020304, B = 0x0A0B0C0D;
  // Height -2 gives 2 rows, and the first stored row is the bottom one, so A lands at (0, 1).
  auto bytes = TStreamBuilder{}.Int32(1).Unit(u'x').Int32(1).Int32(-2).Int32(A).Int32(B).Bytes;
  TMemoryStream s(bytes);
  TlxBitmap b;
  b.LoadFromStream(&s);
  ASSERT_EQ(b.Width(), 1);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.GetPixel(0, 0), B);
  EXPECT_EQ(b.GetPixel(0, 1), A);
  EXPECT_EQ(b.Name(), "x");
}

TEST(TlxBitmap, LoadReplacesUnpairedSurrogates) {
  auto bytes =
      TStreamBuilder{}.Int32(3).Unit(u'a').Unit(0xDC00).Unit(0xD800).Int32(0).Int32(0).Bytes;
  TMemoryStream s(bytes);
  TlxBitmap b;
  b.LoadFromStream(&s);
  // Each unpaired surrogate, the lone low 0xDC00 and the trailing high 0xD800, becomes U+FFFD,
  // which is EF BF BD in UTF-8.
  EXPECT_EQ(b.Name(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TlxBitmap, LoadWithAZeroDimensionReadsNoPixels) {
  auto bytes = TStreamBuilder{}.Int32(1).Unit(u'n').Int32(0).Int32(3).Int32(99).Bytes;
  TMemoryStream s(bytes);
  TlxBitmap b;
  Pattern(b, 2, 2);
  const auto before = Pixels(b);
  // Width 0 reads no pixel data, so 99 stays unread. The header takes 4 + 2 + 4 + 4 = 14 bytes.
  b.LoadFromStream(&s);
  EXPECT_EQ(b.Name(), "n");
  EXPECT_EQ(Pixels(b), before);
  EXPECT_EQ(s.Position(), 14);  // just after the header
}

TEST(TlxBitmap, BadStreamsRaiseAndLeaveTheSurfaceUnchanged) {
  // A valid stream with name "ok", size 2 x 2 and pixels 1 to 4. Several of the cases below are
  // cut from it.
  const auto good = TStreamBuilder{}
                        .Int32(2)
                        .Unit(u'o')
                        .Unit(u'k')
                        .Int32(2)
                        .Int32(2)
                        .Int32(1)
                        .Int32(2)
                        .Int32(3)
                        .Int32(4)
                        .Bytes;
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;
  };
  // The first 12 bytes of good stop after the width. 0x10000 squared is 2^32, past any 32-bit int.
  // 32768 x 16384 matches the size SetSize refused, and INT_MIN has no positive counterpart.
  const Case cases[] = {
      {"empty", {}},
      {"truncated name length", {1, 0}},
      {"truncated name", TStreamBuilder{}.Int32(4).Unit(u'a').Bytes},
      {"truncated header", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
      {"truncated pixels", TStreamBuilder{good}.Cut(1).Bytes},
      {"negative name length", TStreamBuilder{}.Int32(-1).Int32(1).Int32(1).Int32(0).Bytes},
      {"huge name length", TStreamBuilder{}.Int32(INT_MAX).Int32(1).Int32(1).Int32(0).Bytes},
      {"overflowing size", TStreamBuilder{}.Int32(0).Int32(0x10000).Int32(0x10000).Int32(0).Bytes},
      {"size above the bound", TStreamBuilder{}.Int32(0).Int32(1 << 15).Int32(-(1 << 14)).Bytes},
      {"most negative height", TStreamBuilder{}.Int32(0).Int32(2).Int32(INT_MIN).Bytes},
      {"negative width", TStreamBuilder{}.Int32(0).Int32(-1).Int32(1).Int32(0).Bytes},
  };
  for (const Case& c : cases) {
    TlxBitmap b;
    Pattern(b, 3, 2);
    b.SetName("before");
    const auto pixels = Pixels(b);
    TMemoryStream s(c.Bytes);
    // Every case must throw EStreamError with the size, pixels and name all as before, so a failed
    // load commits nothing.
    EXPECT_THROW(b.LoadFromStream(&s), EStreamError) << c.What;
    EXPECT_EQ(b.Width(), 3) << c.What;
    EXPECT_EQ(b.Height(), 2) << c.What;
    EXPECT_EQ(Pixels(b), pixels) << c.What;
    EXPECT_EQ(b.Name(), "before") << c.What;
  }
  // The same bytes, whole, load fine.
  TMemoryStream s(good);
  TlxBitmap b;
  b.LoadFromStream(&s);
  EXPECT_EQ(Pixels(b), (std::vector<TlxColor>{1, 2, 3, 4}));
}

// ---- resources ------------------------------------------------------------------------------

// A bitmap resource: the info header, then bottom-up rows of Pixels (top row first given).
std::vector<std::uint8_t> DibResource(int W, int H, int BitCount,
                                      const std::vector<TlxColor>& TopDown) {
  // Writes a 40-byte info header with one plane, BitCount bits per pixel and zeroed remaining
  // fields. Rows follow from bottom to top, each padded to a multiple of 4 bytes. For example, 2
  // pixels at 24 bits take 6 bytes and a stride of 8.
  TStreamBuilder b;
  b.Int32(40).Int32(W).Int32(H).Word(1).Word(static_cast<std::uint16_t>(BitCount));
  b.Int32(0).Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
  const int bytesPerPixel = BitCount / 8;
  const int stride = (W * bytesPerPixel + 3) / 4 * 4;
  for (int y = H - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < W; ++x)
      for (int k = 0; k < bytesPerPixel; ++k)
        row[x * bytesPerPixel + k] = static_cast<std::uint8_t>(TopDown[y * W + x] >> (8 * k));
    b.Bytes.insert(b.Bytes.end(), row.begin(), row.end());
  }
  return b.Bytes;
}

TEST(TlxBitmap, LoadFromResourceKeepsAlphaOnlyFor32Bits) {
  const std::vector<TlxColor> pixels = {0x80102030, 0x00405060, 0xFF708090, 0x40A0B0C0};
  const auto dib32 = DibResource(2, 2, 32, pixels);
  const auto dib24 = DibResource(2, 2, 24, pixels);
  // The 32-bit picture is registered with the program itself, which the loader uses when the named
  // file cannot be opened.
  RegisterResource(RT_BITMAP, "LXTEST_DIB32", dib32.data(), dib32.size());

  // A module file with the 24-bit picture; a missing file falls back to the program.
  const std::string file = ::testing::TempDir() + "lx_bitmap_test_resources.bin";
  SaveResourceBundle(file, {{RT_BITMAP, "LXTEST_DIB24", dib24}});

  TlxBitmap b;
  b.LoadFromResource("no such file", "LXTEST_DIB32");
  EXPECT_EQ(Pixels(b), pixels);
  EXPECT_TRUE(b.AlphaBlend());

  TlxBitmap c;
  // The lower-case name still finds LXTEST_DIB24, so resource names match regardless of case.
  c.LoadFromResource(file, "lxtest_dib24");
  std::vector<TlxColor> opaque = pixels;
  for (auto& p : opaque) p |= 0xFF000000u;
  // A 24-bit picture loads with alpha 0xFF and AlphaBlend false.
  EXPECT_EQ(Pixels(c), opaque);
  EXPECT_FALSE(c.AlphaBlend());

  // No such resource: nothing changes, no error.
  c.LoadFromResource(file, "LXTEST_NOT_THERE");
  // An empty file name behaves the same way and changes nothing.
  c.LoadFromResource("", "LXTEST_NOT_THERE");
  EXPECT_EQ(Pixels(c), opaque);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace lx
