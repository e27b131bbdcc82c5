// The PCX reader of TlxBitmap (256-colour pictures: one byte per pixel through a palette) and
// the PCX picture class of TPicture.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_bitmap.h"
#include "raster/lx_pcximage.h"

namespace lx {

namespace {

constexpr std::int64_t kHeaderSize = 128;
// A marker byte, then 256 RGB triples, at the very end of the stream.
constexpr std::int64_t kTrailerSize = 769;
// The same bound as the surface's own stream: far from overflow, beyond any real picture.
constexpr std::int64_t kMaxPcxPixels = std::int64_t{1} << 28;
constexpr std::uint8_t kManufacturer = 10;
// Files of this version carry no palette of their own.
constexpr std::uint8_t kVersionNoPalette = 3;

// The platform's standard 16-colour palette; indices past it show black.
constexpr std::array<TlxColor, 16> kSystemPalette16 = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

std::uint16_t Word(const std::uint8_t* P) { return static_cast<std::uint16_t>(P[0] | (P[1] << 8)); }

[[noreturn]] void Refuse(const std::string& Why) {
  throw EInvalidGraphic("Invalid PCX picture: " + Why);
}

// Lays the decoded bytes into the rows: of every stride of S bytes only the first W are kept.
// Never writes past H x W bytes of Out; bytes beyond H x S are dropped.
class TRowSink {
 public:
  TRowSink(std::uint8_t* Out, std::int64_t W, std::int64_t H, std::int64_t S)
      : FOut(Out), FW(W), FS(S), FTotal(H * S) {}

  bool Full() const { return FPos >= FTotal; }

  void Fill(std::uint8_t Value, std::int64_t Count) {
    Count = std::min(Count, FTotal - FPos);
    while (Count > 0) {
      const std::int64_t y = FPos / FS, x = FPos % FS;
      std::int64_t k;
      if (x < FW) {
        k = std::min(Count, FW - x);
        std::memset(FOut + y * FW + x, Value, static_cast<std::size_t>(k));
      } else {
        k = std::min(Count, FS - x);
      }
      FPos += k;
      Count -= k;
    }
  }

  void Copy(const std::uint8_t* Data, std::int64_t Count) {
    Count = std::min(Count, FTotal - FPos);
    while (Count > 0) {
      const std::int64_t y = FPos / FS, x = FPos % FS;
      std::int64_t k;
      if (x < FW) {
        k = std::min(Count, FW - x);
        std::memcpy(FOut + y * FW + x, Data, static_cast<std::size_t>(k));
      } else {
        k = std::min(Count, FS - x);
      }
      FPos += k;
      Data += k;
      Count -= k;
    }
  }

 private:
  std::uint8_t* FOut;
  std::int64_t FW, FS, FTotal;
  std::int64_t FPos = 0;
};

}  // namespace

void TlxBitmap::LoadFromPcxStream(TStream* Stream) {
  const std::int64_t start = Stream->Position();
  const std::int64_t size = Stream->Size();
  if (start >= 0 && size >= 0 && size - start < kHeaderSize)
    throw EReadError("Invalid PCX picture: the header is cut short (" +
                     std::to_string(std::max<std::int64_t>(size - start, 0)) + " of 128 bytes)");
  std::uint8_t header[kHeaderSize];
  Stream->ReadBuffer(header, kHeaderSize);
  if (header[0] != kManufacturer) return;

  const std::uint8_t version = header[1];
  const bool encoded = header[2] == 1;
  const std::int64_t xMin = Word(header + 4), yMin = Word(header + 6);
  const std::int64_t xMax = Word(header + 8), yMax = Word(header + 10);
  const std::int64_t planes = header[65], bytesPerLine = Word(header + 66);
  const std::int64_t w = xMax - xMin + 1, h = yMax - yMin + 1, stride = planes * bytesPerLine;

  // Everything is checked before anything is allocated or the surface is touched.
  if (w <= 0 || h <= 0)
    Refuse("the size " + std::to_string(w) + " x " + std::to_string(h) + " is empty");
  if (w * h > kMaxPcxPixels)
    Refuse("the size " + std::to_string(w) + " x " + std::to_string(h) + " is too large");
  if (stride < w)
    Refuse("the rows of " + std::to_string(stride) + " bytes are narrower than the width " +
           std::to_string(w));

  std::array<TlxColor, 256> palette{};
  if (version != kVersionNoPalette) {
    if (start < 0 || size < 0 || size - start < kHeaderSize + kTrailerSize)
      Refuse("the file is too short to hold its palette");
    std::uint8_t trailer[kTrailerSize];
    Stream->Seek(size - kTrailerSize, soBeginning);
    Stream->ReadBuffer(trailer, kTrailerSize);
    Stream->Seek(start + kHeaderSize, soBeginning);
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* rgb = trailer + 1 + 3 * i;
      palette[i] = 0xFF000000u | (TlxColor{rgb[0]} << 16) | (TlxColor{rgb[1]} << 8) | rgb[2];
    }
  } else {
    std::copy(kSystemPalette16.begin(), kSystemPalette16.end(), palette.begin());
    std::fill(palette.begin() + 16, palette.end(), 0xFF000000u);
  }

  // Rows that the data does not reach keep index 0.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(w * h), 0);
  TRowSink sink(indices.data(), w, h, stride);
  std::vector<std::uint8_t> chunk(64 * 1024);
  int runCount = -1;  // a run header whose value byte is still to come
  while (!sink.Full()) {
    const std::int64_t n = Stream->Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    if (n <= 0) break;
    if (!encoded) {
      sink.Copy(chunk.data(), n);
      continue;
    }
    for (std::int64_t i = 0; i < n && !sink.Full(); ++i) {
      const std::uint8_t b = chunk[static_cast<std::size_t>(i)];
      if (runCount >= 0) {
        sink.Fill(b, runCount);
        runCount = -1;
      } else if (b >= 0xC0) {
        runCount = b & 0x3F;
      } else {
        sink.Fill(b, 1);
      }
    }
  }
  // The whole rest of the stream belongs to the picture (the palette trailer included).
  if (size >= 0) Stream->Seek(size, soBeginning);

  SetSize(static_cast<int>(w), static_cast<int>(h));
  if (Empty()) return;
  TlxColor* out = Bits();
  for (std::size_t i = 0; i < indices.size(); ++i) out[i] = palette[indices[i]];
}

void TlxBitmap::LoadFromPcxFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromPcxStream(&stream);
}

// ---- TlxPcxImage ----------------------------------------------------------------------------

void TlxPcxImage::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TlxPcxImage*>(Source)) {
    if (other == this) return;
    if (other->FBitmap.Empty()) {
      FBitmap = TlxBitmap();
    } else {
      FBitmap.Assign(&other->FBitmap);
    }
    FData = other->FData;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TlxPcxImage::SetSize(int AWidth, int AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  if (AWidth <= 0 || AHeight <= 0) {
    FBitmap = TlxBitmap();
  } else {
    FBitmap.SetSize(AWidth, AHeight);
    FBitmap.Clear(0xFF000000);
  }
  FData.clear();
  Changed();
}

void TlxPcxImage::LoadFromStream(TStream* Stream) {
  // The picture runs to the end of the stream (its palette is the last 769 bytes).
  const std::int64_t size = Stream->Size(), pos = Stream->Position();
  std::vector<std::uint8_t> data;
  if (size >= 0 && pos >= 0) {
    data.resize(static_cast<std::size_t>(std::max<std::int64_t>(size - pos, 0)));
    Stream->ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  } else {
    std::uint8_t buffer[4096];
    for (std::int64_t n; (n = Stream->Read(buffer, sizeof buffer)) > 0;)
      data.insert(data.end(), buffer, buffer + n);
  }
  TMemoryStream memory(data);
  TlxBitmap bitmap;
  bitmap.LoadFromPcxStream(&memory);
  if (bitmap.Empty()) throw EInvalidGraphic("Not a PCX picture");
  FBitmap = std::move(bitmap);
  FData = std::move(data);
  Changed();
}

void TlxPcxImage::SaveToStream(TStream* Stream) {
  if (FData.empty()) throw EInvalidGraphic("This PCX picture has no file data to write");
  Stream->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TlxPcxImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!FBitmap.Empty()) FBitmap.Draw(ACanvas, Rect);
}

void RegisterPcxImageFileFormat() {
  TPicture::RegisterFileFormat("pcx", "PCX picture", "TlxPcxImage",
                               [] { return static_cast<TGraphic*>(new TlxPcxImage); });
}

}  // namespace lx
