/*
 * Checks how TlxBitmap reads 8-bit PCX images. Encode turns a TPcxFile description into bytes: a
 * 128-byte header, the pixel data, and an optional palette trailer. Rle can run-length encode the
 * data first. The bytes reach LoadFromPcxStream through a memory stream. A table of decode cases
 * compares the size and every pixel against indices mapped through Pal, and also checks that the
 * stream is left at its end. Other tests cover headers that must throw without touching the
 * surface, a manufacturer byte that is silently ignored, loading from files in a scratch folder,
 * and opening .pcx files through TPicture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_pcximage.h"

namespace lx {
namespace {

using TBytes = std::vector<std::uint8_t>;

// The test palette: entry I is red I, green 7 * I, blue 255 - I.
TlxColor Pal(int I) {
  return 0xFF000000u | static_cast<TlxColor>(I) << 16 | static_cast<TlxColor>((I * 7) & 255) << 8 |
         static_cast<TlxColor>(255 - I);
}

// With these defaults the file has one plane, RLE encoding and a palette trailer, and it is 1 x 1
// because XMax and YMax are zero.
struct TPcxFile {
  std::uint8_t Manufacturer = 10;
  std::uint8_t Version = 5;
  std::uint8_t Encoding = 1;
  std::uint16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  std::uint8_t Planes = 1;
  std::uint16_t BytesPerLine = 1;
  TBytes Data;
  // When false, no palette trailer is written. The refusals show that version 5 needs the trailer,
  // while the version 3 cases decode without one.
  bool Trailer = true;
};

void PutWord(TBytes& B, std::size_t At, std::uint16_t V) {
  B[At] = static_cast<std::uint8_t>(V & 255);
  B[At + 1] = static_cast<std::uint8_t>(V >> 8);
}

// Header bytes not set below stay zero. With a trailer, the file holds a 12 marker byte and then
// 256 RGB triples from Pal, so its size is 128 + Data.size() + 769.
TBytes Encode(const TPcxFile& F) {
  TBytes b;
  b.reserve(128 + F.Data.size() + 769);
  b.resize(128);
  b[0] = F.Manufacturer;
  b[1] = F.Version;
  b[2] = F.Encoding;
  // Bits per pixel per plane, fixed at 8 for every file built here.
  b[3] = 8;
  PutWord(b, 4, F.XMin);
  PutWord(b, 6, F.YMin);
  PutWord(b, 8, F.XMax);
  PutWord(b, 10, F.YMax);
  b[65] = F.Planes;
  PutWord(b, 66, F.BytesPerLine);
  for (std::uint8_t d : F.Data) b.push_back(d);
  if (F.Trailer) {
    b.push_back(12);
    for (int i = 0; i < 256; ++i) {
      const TlxColor c = Pal(i);
      b.push_back(static_cast<std::uint8_t>(c >> 16));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
      b.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return b;
}

// Run-length encodes a whole buffer; runs run on across row ends, as encoders may write them.
TBytes Rle(const TBytes& Raw) {
  // A run is capped at 63 because the count lives in the low six bits of a 0xC0 header. A lone
  // byte at or above 0xC0 still gets a run of one, because a decoder would otherwise read it as a
  // header. For example, {200,200,200,200,5,6,250,250,1} becomes {0xC4,200,5,6,0xC2,250,1}.
  TBytes out;
  for (std::size_t i = 0; i < Raw.size();) {
    std::size_t n = 1;
    while (i + n < Raw.size() && Raw[i + n] == Raw[i] && n < 63) ++n;
    if (n == 1 && Raw[i] < 0xC0) {
      out.push_back(Raw[i]);
    } else {
      out.push_back(static_cast<std::uint8_t>(0xC0 | n));
      out.push_back(Raw[i]);
    }
    i += n;
  }
  return out;
}

// XMin and YMin stay 0, so XMax - XMin + 1 gives back W. BytesPerLine may exceed W to pad each
// row.
TPcxFile Sized(int W, int H, int BytesPerLine, TBytes Data) {
  TPcxFile f;
  f.XMax = static_cast<std::uint16_t>(W - 1);
  f.YMax = static_cast<std::uint16_t>(H - 1);
  f.BytesPerLine = static_cast<std::uint16_t>(BytesPerLine);
  f.Data = std::move(Data);
  return f;
}

// Copies Width * Height pixels straight from Bits, which assumes rows sit back to back. An empty
// surface gives an empty vector.
std::vector<TlxColor> Pixels(const TlxBitmap& B) {
  if (!B.Bits()) return {};
  return std::vector<TlxColor>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

std::vector<TlxColor> Colours(const std::vector<int>& Indices) {
  std::vector<TlxColor> out;
  for (int i : Indices) out.push_back(Pal(i));
  return out;
}

struct TDecodeCase {
  const char* Name;
  TPcxFile File;
  int W, H;
  std::vector<TlxColor> Expected;
};

// Version 3 files take the platform's 16 colours instead of a trailer palette, so the trailer is
// switched on or off together with the version.
TPcxFile WithVersion(TPcxFile F, std::uint8_t Version, bool Trailer) {
  F.Version = Version;
  F.Trailer = Trailer;
  return F;
}

// With Encoding 0, data bytes are pixels even at or above 0xC0.
TPcxFile Raw(TPcxFile F) {
  F.Encoding = 0;
  return F;
}

TPcxFile Offset(TPcxFile F, std::uint16_t X, std::uint16_t Y) {
  F.XMin = static_cast<std::uint16_t>(F.XMin + X);
  F.XMax = static_cast<std::uint16_t>(F.XMax + X);
  F.YMin = static_cast<std::uint16_t>(F.YMin + Y);
  F.YMax = static_cast<std::uint16_t>(F.YMax + Y);
  return F;
}

// In RunAcrossRows, 0xC6 gives six 7s that fill row 0 and half of row 1, and 0xC2 then gives two
// 9s. Each 0xC0 header has a count of zero, so its value byte is consumed and stores nothing. In
// RunClippedAtTheEnd, 0xFF asks for 63 2s, but only one pixel is left.
std::vector<TDecodeCase> DecodeCases() {
  // With BytesPerLine 4 and width 3, the fourth byte of each row is read and dropped. In
  // DataRunsIntoTheTrailer, the byte 9 is followed by the trailer marker 12 and then the Pal(0)
  // bytes 0 and 0, so the pixels are 9, 12, 0, 0.
  return {
      {"RunAcrossRows", Sized(4, 2, 4, {0xC6, 7, 0xC2, 9}), 4, 2,
       Colours({7, 7, 7, 7, 7, 7, 9, 9})},
      {"ThreeOfSevenAndOneLiteral", Sized(4, 1, 4, {0xC3, 7, 0x3F}), 4, 1, Colours({7, 7, 7, 63})},
      {"EmptyRunsStoreNothing", Sized(4, 1, 4, {0xC0, 5, 1, 2, 0xC0, 9, 3, 4}), 4, 1,
       Colours({1, 2, 3, 4})},
      {"RunClippedAtTheEnd", Sized(2, 2, 2, {0xC3, 1, 0xFF, 2}), 2, 2, Colours({1, 1, 1, 2})},
      {"EncodedRowsWithEncoder", Sized(3, 3, 3, Rle({200, 200, 200, 200, 5, 6, 250, 250, 1})), 3, 3,
       Colours({200, 200, 200, 200, 5, 6, 250, 250, 1})},
      {"RawWithTrailer", Raw(Sized(3, 2, 4, {1, 2, 3, 200, 4, 5, 6, 201})), 3, 2,
       Colours({1, 2, 3, 4, 5, 6})},
      {"StridePaddingSkipped", Sized(3, 2, 4, Rle({1, 2, 3, 254, 4, 5, 6, 254})), 3, 2,
       Colours({1, 2, 3, 4, 5, 6})},
      {"OnlyTheFirstPlaneShows",
       [] {
         // Each row holds three planes of 2 bytes each, such as 1,2 then 50,51 then 60,61. Only
         // the first plane reaches the pixels.
         TPcxFile f = Sized(2, 2, 2, Rle({1, 2, 50, 51, 60, 61, 3, 4, 52, 53, 62, 63}));
         f.Planes = 3;
         return f;
       }(),
       2, 2, Colours({1, 2, 3, 4})},
      {"OffsetsGiveTheSize", Offset(Sized(3, 2, 3, Rle({1, 2, 3, 4, 5, 6})), 10, 300), 3, 2,
       Colours({1, 2, 3, 4, 5, 6})},
      {"OneByOne", Sized(1, 1, 1, {0x3F}), 1, 1, Colours({63})},
      // Encoded data runs on into the palette trailer, so only a file without one ends early.
      {"DataEndsEarlyLeavesIndexZero",
       WithVersion(Sized(2, 2, 2, {9}), 3, false),
       2,
       2,
       {0xFFFF0000, 0xFF000000, 0xFF000000, 0xFF000000}},
      {"DataRunsIntoTheTrailer", Sized(2, 2, 2, {9}), 2, 2, Colours({9, 12, 0, 0})},
      // The platform's 16 colours; a run header as the very last byte ends decoding.
      {"Version3RunHeaderLast",
       WithVersion(Sized(3, 1, 3, {5, 9, 0xC2}), 3, false),
       3,
       1,
       {0xFF800080, 0xFFFF0000, 0xFF000000}},
      {"Version3IgnoresTrailer",
       WithVersion(Sized(2, 1, 2, {12, 15}), 3, true),
       2,
       1,
       {0xFF0000FF, 0xFFFFFFFF}},
  };
}

TEST(TlxBitmapPcx, DecodesTable) {
  for (const TDecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.Name);
    TMemoryStream stream(Encode(c.File));
    TlxBitmap b;
    b.LoadFromPcxStream(&stream);
    ASSERT_EQ(b.Width(), c.W);
    ASSERT_EQ(b.Height(), c.H);
    EXPECT_EQ(Pixels(b), c.Expected);
    // The stream must end at its end whether decoding stopped early, ran into the trailer or
    // skipped an unused palette.
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

TEST(TlxBitmapPcx, HundredByFiftyFromTheHeader) {
  TPcxFile f = Sized(100, 50, 100, {});
  // 5000 bytes of 17 encode as 79 runs of 63 plus one run of 23. The corner pixel (99, 49) shows
  // that the last row is filled.
  f.Data = Rle(TBytes(100 * 50, 17));
  TMemoryStream stream(Encode(f));
  TlxBitmap b;
  b.LoadFromPcxStream(&stream);
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(b.Height(), 50);
  EXPECT_EQ(b.GetPixel(99, 49), Pal(17));
}

// Loading over an existing 2 x 1 surface replaces the pixels but keeps the name and both flags.
TEST(TlxBitmapPcx, KeepsNameAndFlagsAndReusesTheSize) {
  TlxBitmap b;
  b.SetSize(2, 1);
  b.Clear(0x12345678);
  b.SetName("kept");
  b.SetAlphaBlend(true);
  b.SetTransparent(true);
  TMemoryStream stream(Encode(Sized(2, 1, 2, {4, 5})));
  b.LoadFromPcxStream(&stream);
  EXPECT_EQ(Pixels(b), Colours({4, 5}));
  EXPECT_EQ(b.Name(), "kept");
  EXPECT_TRUE(b.AlphaBlend());
  EXPECT_TRUE(b.Transparent());
}

struct TRefusal {
  const char* Name;
  TBytes Bytes;
};

TBytes Cut(TBytes B, std::size_t Size) {
  B.resize(Size);
  return B;
}

std::vector<TRefusal> Refusals() {
  // Each file breaks one rule: XMin above XMax, YMin above YMax, a 65536 x 4097 two-plane image,
  // BytesPerLine 3 for width 4, zero planes, or version 5 without a trailer.
  TPcxFile inverted = Sized(2, 2, 2, {0xC4, 1});
  inverted.XMin = 5;
  inverted.XMax = 4;
  TPcxFile upsideDown = Sized(2, 2, 2, {0xC4, 1});
  upsideDown.YMin = 9;
  upsideDown.YMax = 3;
  TPcxFile huge = Sized(1, 1, 65535, {0xC1, 1});
  huge.XMax = 65535;
  huge.YMax = 4096;
  huge.Planes = 2;
  TPcxFile narrow = Sized(4, 1, 3, {1, 2, 3});
  TPcxFile planesNarrow = Sized(4, 1, 2, {1, 2, 3, 4});
  planesNarrow.Planes = 0;
  TPcxFile noPalette = Sized(2, 1, 2, {1, 2});
  noPalette.Trailer = false;
  // A 1 x 1 file with no data is 128 + 769 = 897 bytes, so cutting it to 896 drops the last
  // palette byte. A 100-byte file cannot hold the 128-byte header.
  return {
      {"WidthBelowOne", Encode(inverted)},
      {"HeightBelowOne", Encode(upsideDown)},
      {"MorePixelsThanTheBound", Encode(huge)},
      {"StrideNarrowerThanWidth", Encode(narrow)},
      {"NoPlanes", Encode(planesNarrow)},
      {"TooShortForThePalette", Encode(noPalette)},
      {"PaletteOneByteShort", Cut(Encode(Sized(1, 1, 1, {})), 128 + 768)},
      {"HeaderCutShort", Cut(Encode(Sized(2, 1, 2, {1, 2})), 100)},
      {"NothingAtAll", {}},
  };
}

TEST(TlxBitmapPcx, RefusalsLeaveTheSurfaceAlone) {
  for (const TRefusal& r : Refusals()) {
    SCOPED_TRACE(r.Name);
    TlxBitmap b;
    b.SetSize(2, 2);
    b.Clear(0x11223344);
    TMemoryStream stream(r.Bytes);
    // The throw must come before anything is written, so the 2 x 2 size and the 0x11223344 fill
    // both survive.
    EXPECT_THROW(b.LoadFromPcxStream(&stream), Exception);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(Pixels(b), std::vector<TlxColor>(4, 0x11223344));
  }
}

// Unlike the refusals, a manufacturer byte other than 10 returns without error and leaves the 1 x
// 1 surface as it was.
TEST(TlxBitmapPcx, WrongManufacturerLoadsNothingSilently) {
  TPcxFile f = Sized(2, 1, 2, {1, 2});
  f.Manufacturer = 11;
  TMemoryStream stream(Encode(f));
  TlxBitmap b;
  b.SetSize(1, 1);
  b.Clear(0x11223344);
  EXPECT_NO_THROW(b.LoadFromPcxStream(&stream));
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.GetPixel(0, 0), 0x11223344u);
}

// A scratch folder removed with the test.
class TlxPcxFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test name, so tests of one run do not
    // share a folder.
    Dir = std::filesystem::temp_directory_path() /
          ("lx_pcx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string Write(const std::string& Name, const TBytes& Bytes) {
    const std::string path = (Dir / Name).string();
    TMemoryStream(Bytes).SaveToFile(path);
    return path;
  }
  std::filesystem::path Dir;
};

TEST_F(TlxPcxFiles, LoadFromPcxFile) {
  TlxBitmap b;
  b.LoadFromPcxFile(Write("a.pcx", Encode(Sized(2, 1, 2, {0xC2, 33}))));
  EXPECT_EQ(Pixels(b), Colours({33, 33}));
  EXPECT_THROW(b.LoadFromPcxFile((Dir / "missing.pcx").string()), Exception);
}

TEST_F(TlxPcxFiles, PictureOpensThePcxExtensionInAnyCase) {
  const TBytes bytes = Encode(Sized(2, 1, 2, {7, 8}));
  TPicture picture;
  picture.LoadFromFile(Write("b.PcX", bytes));
  // The mixed-case .PcX name still selects TlxPcxImage.
  auto* image = dynamic_cast<TlxPcxImage*>(picture.Graphic());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(image->Bitmap()), Colours({7, 8}));
  // The file bytes are written back as they were read.
  TMemoryStream saved;
  image->SaveToStream(&saved);
  EXPECT_EQ(saved.Data(), bytes);

  TPcxFile other = Sized(2, 1, 2, {1, 2});
  other.Manufacturer = 0;
  // Through TPicture, a manufacturer byte of 0 raises EInvalidGraphic, while the bitmap loader
  // returned silently for 11.
  EXPECT_THROW(picture.LoadFromFile(Write("c.pcx", Encode(other))), EInvalidGraphic);
}

}  // namespace
}  // namespace lx
