/*
 * Tests TJPEGImage end to end. Images are painted from a known gradient, saved to and loaded from
 * memory streams, and compared channel by channel against that gradient. Extra files are written
 * straight with libjpeg to cover grey, CMYK, arithmetic coding and long progressive scan scripts,
 * and their SOF bytes are patched to declare sizes the coded data cannot back. Each refusal must
 * raise EInvalidGraphic with a known message and leave the image either empty or as it was before
 * the load. The last tests cover Assign from a bitmap, scaled drawing onto a canvas, and
 * registration with TPicture by file extension.
 */
#include "platform/graphics/jpeg.h"

#include <gtest/gtest.h>

// jpeglib.h needs FILE from <cstdio> before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "support/zero_tail_stream.h"

namespace lx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Smooth gradients: what JPEG keeps well but not exactly.
TColor Sample(int X, int Y) {
  // Red spans 0..255 over 64 columns and green over 48 rows; for example Sample(36, 22) =
  // RGB(36*255/63, 22*255/47, 80*2) = RGB(145, 119, 160).
  return static_cast<TColor>(RGB(X * 255 / 63, Y * 255 / 47, (X + 2 * Y) * 2));
}

// SetSize comes first so every pixel of the new size can be set; all are set, so Compare checks
// the whole image.
void Paint(TJPEGImage& Image, int W, int H) {
  Image.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Image.SetPixels(X, Y, Sample(X, Y));
}

Bytes SaveBytes(TJPEGImage& Image) {
  TMemoryStream S;
  Image.SaveToStream(&S);
  return S.Data();
}

// The image is read from the start of a memory stream over Data.
void LoadBytes(TJPEGImage& Image, const Bytes& Data) {
  TMemoryStream S(Data);
  Image.LoadFromStream(&S);
}

// Largest and mean difference of any colour channel between the image and Sample.
struct Difference {
  int Max = 0;
  double Mean = 0;
};

// Each of the three low bytes of the COLORREF is compared, so N grows by 3 per pixel; an empty
// image gives Mean 0 rather than a division by zero.
Difference Compare(const TJPEGImage& Image) {
  Difference D;
  long Sum = 0, N = 0;
  for (int Y = 0; Y < Image.Height(); ++Y)
    for (int X = 0; X < Image.Width(); ++X) {
      const COLORREF A = static_cast<COLORREF>(Image.Pixels(X, Y));
      const COLORREF B = static_cast<COLORREF>(Sample(X, Y));
      for (int Shift = 0; Shift < 24; Shift += 8) {
        const int Diff =
            std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF));
        D.Max = std::max(D.Max, Diff);
        Sum += Diff;
        ++N;
      }
    }
  D.Mean = N ? static_cast<double>(Sum) / static_cast<double>(N) : 0;
  return D;
}

// Offset of the first marker FF Code, or npos.
std::size_t FindMarker(const Bytes& Data, std::uint8_t Code) {
  // Raw bytes are scanned from the start and I + 1 < size keeps the second byte in range; the
  // first match wins.
  for (std::size_t I = 0; I + 1 < Data.size(); ++I)
    if (Data[I] == 0xFF && Data[I + 1] == Code) return I;
  return std::string::npos;
}

// A JPEG written straight with libjpeg: Components 1 (grey) or 4 (CMYK, libjpeg adds the Adobe
// marker); Scans, when given, is a progressive scan script; Arithmetic chooses arithmetic coding.
Bytes LibjpegFile(int W, int H, int Components, const std::vector<std::uint8_t>& Pixel,
                  const std::vector<jpeg_scan_info>* Scans = nullptr, bool Arithmetic = false) {
  jpeg_compress_struct C{};
  jpeg_error_mgr Err{};
  // err must be set before jpeg_create_compress; the standard error manager ends the process on an
  // error rather than returning one.
  C.err = jpeg_std_error(&Err);
  jpeg_create_compress(&C);
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  // libjpeg allocates Out with malloc and fills Size at finish, so the bytes are copied into
  // Result and Out is released with std::free.
  jpeg_mem_dest(&C, &Out, &Size);
  C.image_width = static_cast<JDIMENSION>(W);
  C.image_height = static_cast<JDIMENSION>(H);
  C.input_components = Components;
  // Any count other than 1 is treated as CMYK.
  C.in_color_space = Components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
  // jpeg_set_defaults picks its defaults from in_color_space, so it must follow that field, and
  // quality, coding and the scan script are set after it or it would overwrite them.
  jpeg_set_defaults(&C);
  jpeg_set_quality(&C, 95, TRUE);
  C.arith_code = Arithmetic ? TRUE : FALSE;
  if (Scans) {
    C.scan_info = Scans->data();
    C.num_scans = static_cast<int>(Scans->size());
  }
  jpeg_start_compress(&C, TRUE);
  // One row of Pixel repeated W times is written for every line, so the image is flat.
  std::vector<std::uint8_t> Row(static_cast<std::size_t>(W * Components));
  for (int X = 0; X < W; ++X)
    std::memcpy(&Row[static_cast<std::size_t>(X * Components)], Pixel.data(),
                static_cast<std::size_t>(Components));
  while (C.next_scanline < C.image_height) {
    JSAMPROW P = Row.data();
    jpeg_write_scanlines(&C, &P, 1);
  }
  jpeg_finish_compress(&C);
  Bytes Result(Out, Out + Size);
  std::free(Out);
  jpeg_destroy_compress(&C);
  return Result;
}

// A grey progressive script: DC, then each AC coefficient alone, first at point transform
// Bits - 1 and then refined one bit per scan: 1 + 63 * Bits scans.
std::vector<jpeg_scan_info> SpectralScript(int Bits) {
  std::vector<jpeg_scan_info> Scans;
  Scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
  for (int K = 1; K < 64; ++K) {
    // First pass of coefficient K: Ah 0, Al Bits-1; the inner loop refines one bit per scan, Ah
    // being the previous Al, so Bits 3 gives (0,2), (2,1), (1,0) and Bits 1 gives one scan.
    Scans.push_back({1, {0, 0, 0, 0}, K, K, 0, Bits - 1});
    for (int Ah = Bits - 1; Ah > 0; --Ah) Scans.push_back({1, {0, 0, 0, 0}, K, K, Ah, Ah - 1});
  }
  return Scans;
}

// ---- round trips ------------------------------------------------------------------------------

TEST(TJPEGImage, RoundTripKeepsSizeExactlyAndPixelsClosely) {
  for (bool Progressive : {false, true}) {
    SCOPED_TRACE(Progressive ? "progressive" : "baseline");
    TJPEGImage Image;
    Paint(Image, 37, 23);  // not a multiple of the 8 x 8 / 16 x 16 blocks
    Image.SetQuality(95);
    Image.SetProgressiveEncoding(Progressive);
    const Bytes Data = SaveBytes(Image);
    ASSERT_GT(Data.size(), 4u);
    // Saved data opens with SOI FF D8 and closes with EOI FF D9; SOF2 (FF C2) marks progressive
    // and SOF0 (FF C0) baseline, and only the matching one must be present.
    EXPECT_EQ(Data[0], 0xFF);
    EXPECT_EQ(Data[1], 0xD8);
    EXPECT_EQ(Data[Data.size() - 2], 0xFF);
    EXPECT_EQ(Data.back(), 0xD9);
    EXPECT_EQ(FindMarker(Data, 0xC2) != std::string::npos, Progressive);
    EXPECT_EQ(FindMarker(Data, 0xC0) != std::string::npos, !Progressive);

    TJPEGImage Loaded;
    LoadBytes(Loaded, Data);
    EXPECT_EQ(Loaded.Width(), 37);
    EXPECT_EQ(Loaded.Height(), 23);
    EXPECT_EQ(Loaded.ProgressiveEncoding(), Progressive);
    const Difference D = Compare(Loaded);
    // At quality 95 no channel may be off by more than 12 and the mean must stay below 2.
    EXPECT_LE(D.Max, 12);
    EXPECT_LT(D.Mean, 2.0);
  }
}

TEST(TJPEGImage, QualitySetsTheTradeOffBetweenSizeAndFidelity) {
  TJPEGImage Image;
  Paint(Image, 64, 48);
  // A new image starts at quality 90.
  EXPECT_EQ(Image.Quality(), 90);
  Image.SetQuality(10);
  const Bytes Low = SaveBytes(Image);
  Image.SetQuality(98);
  const Bytes High = SaveBytes(Image);
  EXPECT_LT(Low.size(), High.size());
  TJPEGImage A, B;
  LoadBytes(A, Low);
  LoadBytes(B, High);
  EXPECT_LT(Compare(B).Mean, Compare(A).Mean);
  // SetQuality clamps into 1..100: 0 becomes 1 and 500 becomes 100.
  Image.SetQuality(0);
  EXPECT_EQ(Image.Quality(), 1);
  Image.SetQuality(500);
  EXPECT_EQ(Image.Quality(), 100);
}

TEST(TJPEGImage, UnchangedImageSavesTheBytesItWasReadFrom) {
  TJPEGImage Source;
  Paint(Source, 20, 10);
  const Bytes Data = SaveBytes(Source);
  TJPEGImage Image;
  LoadBytes(Image, Data);
  // An image loaded and left unchanged saves the exact bytes it was read from, not a new encoding.
  EXPECT_EQ(SaveBytes(Image), Data);
  // A copy keeps them too; a changed pixel means encoding again.
  TJPEGImage Copy;
  Copy.Assign(&Image);
  EXPECT_EQ(SaveBytes(Copy), Data);
  Copy.SetPixels(0, 0, clWhite);
  TJPEGImage Again;
  LoadBytes(Again, SaveBytes(Copy));
  // Pixel (0,0) of the gradient has red 0; after encoding the white pixel again its red byte must
  // be larger.
  EXPECT_GT(static_cast<COLORREF>(Again.Pixels(0, 0)) & 0xFF,
            static_cast<COLORREF>(Image.Pixels(0, 0)) & 0xFF);
}

TEST(TJPEGImage, ReadsGreyAndCmykIntoColour) {
  const struct {
    const char* Name;
    int Components;
    std::vector<std::uint8_t> Pixel;
    TColor Expected;
  } Cases[] = {
      {"grey", 1, {100}, static_cast<TColor>(RGB(100, 100, 100))},
      // Adobe CMYK is stored inverted: 255 is no ink. Full magenta ink only: (255, 0, 255).
      {"cmyk", 4, {255, 0, 255, 255}, static_cast<TColor>(RGB(255, 0, 255))},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TJPEGImage Image;
    LoadBytes(Image, LibjpegFile(16, 16, C.Components, C.Pixel));
    ASSERT_EQ(Image.Width(), 16);
    // An inner pixel of the flat 16x16 file is checked per channel with a tolerance of 3 for
    // coding and colour conversion.
    const COLORREF Got = static_cast<COLORREF>(Image.Pixels(7, 9));
    const COLORREF Want = static_cast<COLORREF>(C.Expected);
    for (int Shift = 0; Shift < 24; Shift += 8)
      EXPECT_NEAR(static_cast<int>((Got >> Shift) & 0xFF), static_cast<int>((Want >> Shift) & 0xFF),
                  3);
  }
}

TEST(TJPEGImage, ProgressiveScansAreLimited) {
  const std::vector<std::uint8_t> Grey = {128};
  const auto Few = SpectralScript(1);   // 64 scans
  const auto Many = SpectralScript(9);  // 568 scans
  // MaxScans lies between the 64 and 568 scans, so the first file must load and the second be
  // refused.
  ASSERT_LE(static_cast<int>(Few.size()), TJPEGImage::MaxScans);
  ASSERT_GT(static_cast<int>(Many.size()), TJPEGImage::MaxScans);

  TJPEGImage Image;
  LoadBytes(Image, LibjpegFile(8, 8, 1, Grey, &Few));
  EXPECT_EQ(Image.Width(), 8);
  EXPECT_NEAR(static_cast<int>(Image.Pixels(3, 3) & 0xFF), 128, 2);

  // Image already holds the good file; only EInvalidGraphic is caught, and its message must
  // mention scans.
  try {
    LoadBytes(Image, LibjpegFile(8, 8, 1, Grey, &Many));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& E) {
    EXPECT_NE(std::string(E.what()).find("scans"), std::string::npos) << E.what();
  }
}

// A size far beyond what the data can hold is refused before memory for it is taken: a
// progressive file through the coefficient budget, a baseline one when its rows run out.
TEST(TJPEGImage, DeclaredSizeBeyondTheDataIsRefused) {
  const std::vector<std::uint8_t> Grey = {90};
  const auto Script = SpectralScript(1);
  const struct {
    const char* Name;
    Bytes Data;
    std::uint8_t Sof;
    const char* Detail;
  } Cases[] = {
      {"progressive", LibjpegFile(16, 16, 1, Grey, &Script), 0xC2, "too large for its data"},
      {"baseline", LibjpegFile(16, 16, 1, Grey), 0xC0, "Invalid JPEG image"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case patches its own copy, so Cases keeps the file as written.
    Bytes Data = C.Data;
    const std::size_t Sof = FindMarker(Data, C.Sof);
    ASSERT_NE(Sof, std::string::npos);
    // 9000 x 20000: within the pixel limit, some 180 MB of coefficients.
    Data[Sof + 5] = 20000 >> 8;
    Data[Sof + 6] = 20000 & 0xFF;
    Data[Sof + 7] = 9000 >> 8;
    Data[Sof + 8] = 9000 & 0xFF;
    TJPEGImage Image;
    try {
      LoadBytes(Image, Data);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(std::string(E.what()).find(C.Detail), std::string::npos) << E.what();
    }
    // The image was empty before the load and a refused load leaves it empty.
    EXPECT_TRUE(Image.Empty());
  }
}

// Arithmetic coding codes a flat block in a fraction of a bit, so a few hundred bytes could
// claim any size; the declared size is held against the coded data before anything is decoded.
TEST(TJPEGImage, DecodingWorkIsBoundedByTheCodedData) {
  const std::vector<std::uint8_t> Grey = {77};
  // A flat 64x64 grey file in arithmetic coding, under 1000 bytes as checked below.
  const Bytes Arithmetic = LibjpegFile(64, 64, 1, Grey, nullptr, true);
  ASSERT_NE(FindMarker(Arithmetic, 0xC9), std::string::npos);  // SOF9: arithmetic, sequential
  ASSERT_LT(Arithmetic.size(), 1000u);
  // Same SOF patch as above: height at +5, width at +7, big-endian, on a copy of the data.
  auto Sized = [](Bytes Data, std::uint8_t Sof, int W, int H) {
    const std::size_t At = FindMarker(Data, Sof);
    Data[At + 5] = static_cast<std::uint8_t>(H >> 8);
    Data[At + 6] = static_cast<std::uint8_t>(H);
    Data[At + 7] = static_cast<std::uint8_t>(W >> 8);
    Data[At + 8] = static_cast<std::uint8_t>(W);
    return Data;
  };
  const struct {
    const char* Name;
    Bytes Data;
    int Width;  // 0: refused
  } Cases[] = {
      {"arithmetic, as written", Arithmetic, 64},
      {"arithmetic, 16384 x 16384 declared", Sized(Arithmetic, 0xC9, 16384, 16384), 0},
      {"arithmetic, 9488 x 9712 declared", Sized(Arithmetic, 0xC9, 9488, 9712), 0},
      {"arithmetic, 2048 x 2048 declared: small enough for any data",
       Sized(Arithmetic, 0xC9, 2048, 2048), 2048},
      {"Huffman, 4096 x 4096 flat", LibjpegFile(4096, 4096, 1, Grey), 4096},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TJPEGImage Image;
    // Accepted cases must decode to the declared width with flat grey 77 within 2; refused ones
    // must fail with the exact message below.
    if (C.Width) {
      LoadBytes(Image, C.Data);
      EXPECT_EQ(Image.Width(), C.Width);
      EXPECT_NEAR(static_cast<int>(Image.Pixels(5, 5) & 0xFF), 77, 2);
      continue;
    }
    try {
      LoadBytes(Image, C.Data);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      EXPECT_STREQ(E.what(), "Invalid JPEG image: the image is too large for its data");
    }
    EXPECT_TRUE(Image.Empty());
  }
}

// The picture is read up to its end-of-image marker and no further, whatever follows; data
// that runs on without one is refused once it exceeds what the declared picture could need.
TEST(TJPEGImage, ReadsOnlyUpToTheEndOfThePicture) {
  using testing_support::TZeroTailStream;
  TJPEGImage Source;
  Paint(Source, 16, 16);
  const Bytes Data = SaveBytes(Source);
  constexpr std::int64_t Gigabyte = std::int64_t{1} << 30;

  // The stream gives Data followed by a gigabyte of zeros; the load must stop with Position just
  // after EOI and may read ahead at most 64 KiB past it.
  TZeroTailStream Followed(Data, Gigabyte);
  TJPEGImage Image;
  Image.LoadFromStream(&Followed);
  EXPECT_EQ(Image.Width(), 16);
  EXPECT_EQ(Followed.Position(), static_cast<std::int64_t>(Data.size()));
  EXPECT_LE(Followed.BytesRead(), static_cast<std::int64_t>(Data.size()) + 65536);

  // Without its end marker the scan runs on into the zeros.
  TZeroTailStream Endless(Bytes(Data.begin(), Data.end() - 2), Gigabyte);
  try {
    Image.LoadFromStream(&Endless);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& E) {
    EXPECT_STREQ(E.what(), "Invalid JPEG image: more data than the image can hold");
  }
  // Reads before the refusal stay within 64 MiB plus two 64 KiB blocks, far short of the gigabyte
  // of zeros.
  EXPECT_LE(Endless.BytesRead(), (std::int64_t{64} << 20) + 65536 * 2);
}

// ---- streams and bad input ----------------------------------------------------------------------

TEST(TJPEGImage, LoadLeavesTheStreamAfterTheImage) {
  TJPEGImage Source;
  Paint(Source, 9, 9);
  const Bytes Data = SaveBytes(Source);
  // Three bytes before the JPEG and four after it; loading from position 3 must leave the stream
  // exactly at the JPEG's end.
  Bytes All = {1, 2, 3};
  All.insert(All.end(), Data.begin(), Data.end());
  All.insert(All.end(), {'t', 'a', 'i', 'l'});
  TMemoryStream S(All);
  S.SetPosition(3);
  TJPEGImage Image;
  Image.LoadFromStream(&S);
  EXPECT_EQ(Image.Width(), 9);
  EXPECT_EQ(S.Position(), static_cast<std::int64_t>(3 + Data.size()));
}

TEST(TJPEGImage, BadInputRaisesAndLeavesTheImageUnchanged) {
  TJPEGImage Source;
  Paint(Source, 40, 24);
  const Bytes Good = SaveBytes(Source);
  const std::size_t Sof = FindMarker(Good, 0xC0);
  const std::size_t Dht = FindMarker(Good, 0xC4);
  const std::size_t Sos = FindMarker(Good, 0xDA);
  ASSERT_NE(Sof, std::string::npos);
  ASSERT_NE(Dht, std::string::npos);
  ASSERT_NE(Sos, std::string::npos);
  // A point halfway between the SOS marker and the end of file, inside the coded scan data.
  const std::size_t ScanMiddle = (Sos + Good.size()) / 2;

  auto Cut = [&](std::size_t N) {
    return Bytes(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(N));
  };
  auto Patched = [&](auto Change) {
    Bytes B = Good;
    Change(B);
    return B;
  };
  // SOF0: FF C0, length (2), precision, height (2), width (2).
  auto SetSize = [&](Bytes& B, int W, int H) {
    B[Sof + 5] = static_cast<std::uint8_t>(H >> 8);
    B[Sof + 6] = static_cast<std::uint8_t>(H);
    B[Sof + 7] = static_cast<std::uint8_t>(W >> 8);
    B[Sof + 8] = static_cast<std::uint8_t>(W);
  };
  const struct {
    const char* Name;
    Bytes Data;
  } Cases[] = {
      {"no data", {}},
      {"not a JPEG", Patched([](Bytes& B) { B[1] = 0xD9; })},
      {"only SOI", Cut(2)},
      {"cut in the headers", Cut(Sof + 4)},
      {"cut before the scan", Cut(Sos)},
      {"cut in the scan", Cut(ScanMiddle)},
      {"no end marker", Cut(Good.size() - 2)},
      {"marker inside the scan", Patched([&](Bytes& B) {
         // An EOI marker planted inside the coded scan data.
         B[ScanMiddle] = 0xFF;
         B[ScanMiddle + 1] = 0xD9;
       })},
      {"huge declared size", Patched([&](Bytes& B) { SetSize(B, 60000, 60000); })},
      {"zero width", Patched([&](Bytes& B) { SetSize(B, 0, 24); })},
      {"bad Huffman table", Patched([&](Bytes& B) {
         // The 16 code-length counts of the first DHT table, after FF C4, its length and the
         // class/id byte, all set to 255: far more codes than a Huffman table can hold.
         for (int I = 0; I < 16; ++I) B[Dht + 5 + I] = 0xFF;
       })},
  };
  // Each image starts as a copy of a 5x4 reference, so the checks below can prove a failed load
  // changed nothing.
  TJPEGImage Reference;
  Paint(Reference, 5, 4);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TJPEGImage Image;
    Image.Assign(&Reference);
    try {
      LoadBytes(Image, C.Data);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      // rfind with position 0 checks only that the message begins with the prefix.
      EXPECT_EQ(std::string(E.what()).rfind("Invalid JPEG image", 0), 0u) << E.what();
    }
    ASSERT_EQ(Image.Width(), 5);
    ASSERT_EQ(Image.Height(), 4);
    for (int Y = 0; Y < 4; ++Y)
      for (int X = 0; X < 5; ++X) EXPECT_EQ(Image.Pixels(X, Y), Sample(X, Y));
  }
}

// ---- Assign and Draw ----------------------------------------------------------------------------

TEST(TJPEGImage, AssignFromBitmapTakesItsPixels) {
  TBitmap Bitmap;
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(3, 2);
  for (int Y = 0; Y < 2; ++Y) {
    // A pf24bit row is stored blue, green, red, so the expected colour is RGB(250, 100 + Y, 10 *
    // X); pixel (2,1) gives RGB(250, 101, 20).
    auto* Row = static_cast<std::uint8_t*>(Bitmap.ScanLine(Y));
    for (int X = 0; X < 3; ++X) {
      Row[X * 3] = static_cast<std::uint8_t>(10 * X);
      Row[X * 3 + 1] = static_cast<std::uint8_t>(100 + Y);
      Row[X * 3 + 2] = 250;
    }
  }
  TJPEGImage Image;
  Image.Assign(&Bitmap);
  EXPECT_EQ(Image.Width(), 3);
  EXPECT_EQ(Image.Height(), 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X)
      EXPECT_EQ(Image.Pixels(X, Y), static_cast<TColor>(RGB(250, 100 + Y, 10 * X)));
  // Assign(nullptr) empties the image, and an empty image saves no bytes.
  Image.Assign(nullptr);
  EXPECT_TRUE(Image.Empty());
  EXPECT_TRUE(SaveBytes(Image).empty());
}

TEST(TJPEGImage, DrawScalesOpaquePixelsIntoTheRectangle) {
  TJPEGImage Image;
  Image.SetSize(2, 2);
  const TColor Colors[4] = {clRed, clLime, clBlue, clYellow};
  for (int I = 0; I < 4; ++I) Image.SetPixels(I % 2, I / 2, Colors[I]);
  TBitmap Target;
  Target.SetPixelFormat(pf32bit);
  Target.SetSize(6, 5);
  for (int Y = 0; Y < 5; ++Y)
    for (int X = 0; X < 6; ++X) static_cast<std::uint32_t*>(Target.ScanLine(Y))[X] = 0x11223344;
  // The 2x2 image is scaled to the 4x4 rect from (1,1), so each source pixel covers a 2x2 block
  // with alpha 0xFF: (3,2) takes Colors[(2-1)/2*2 + (3-1)/2] = clLime; pixels outside keep
  // 0x11223344.
  Image.Draw(Target.Canvas(), Rect(1, 1, 5, 5));
  for (int Y = 0; Y < 5; ++Y)
    for (int X = 0; X < 6; ++X) {
      std::uint32_t Want = 0x11223344;
      if (X >= 1 && X < 5 && Y >= 1) {
        const COLORREF C = static_cast<COLORREF>(Colors[(Y - 1) / 2 * 2 + (X - 1) / 2]);
        Want =
            0xFF000000u | (std::uint32_t{GetRValue(C)} << 16) | (GetGValue(C) << 8) | GetBValue(C);
      }
      EXPECT_EQ(static_cast<std::uint32_t*>(Target.ScanLine(Y))[X], Want) << X << "," << Y;
    }
}

TEST(TJPEGImage, IsRegisteredWithThePictureClassUnderBothExtensions) {
  // The factory is found by class name; the loop below also shows that .jpg and upper-case .JPEG
  // both select TJPEGImage.
  TGraphicFactory Factory = TPicture::FindGraphicClass("TJPEGImage");
  ASSERT_TRUE(Factory);
  std::unique_ptr<TGraphic> Made(Factory());
  EXPECT_EQ(Made->ClassName(), "TJPEGImage");

  TJPEGImage Source;
  Paint(Source, 12, 5);
  const Bytes Data = SaveBytes(Source);
  for (const char* Ext : {".jpg", ".JPEG"}) {
    SCOPED_TRACE(Ext);
    const std::string Name = ::testing::TempDir() + "jpeg_test" + Ext;
    {
      // The file stream is closed at the end of this scope, before TPicture opens the file.
      TFileStream F(Name, fmCreate);
      F.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
    }
    TPicture Picture;
    Picture.LoadFromFile(Name);
    // The file is removed before the checks, so a failed assertion leaves no file behind.
    std::remove(Name.c_str());
    ASSERT_NE(Picture.Graphic(), nullptr);
    EXPECT_EQ(Picture.Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(Picture.Width(), 12);
    EXPECT_EQ(Picture.Height(), 5);
  }
}

}  // namespace
}  // namespace lx
