/*
 * Builds PNG byte streams by hand: each chunk is written as length, type, data and a zlib CRC, and
 * the pixel rows are filtered and compressed with zlib. EncodePng writes one still picture as
 * IHDR, one IDAT and IEND. TlxApngWriter compresses each frame as it is added and keeps only the
 * compressed rows and the delay. Encode then lays out acTL and one fcTL per frame, with the first
 * frame's data in IDAT and later frames in fdAT chunks. Sequence numbers are shared across fcTL
 * and fdAT chunks.
 */
#include "raster/lx_apng.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace lx {
namespace {

// Writes most significant byte first, as PNG requires for every multi-byte field.
void PutU32(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  Out.push_back(static_cast<std::uint8_t>(V >> 24));
  Out.push_back(static_cast<std::uint8_t>(V >> 16));
  Out.push_back(static_cast<std::uint8_t>(V >> 8));
  Out.push_back(static_cast<std::uint8_t>(V));
}

void PutU16(std::vector<std::uint8_t>& Out, std::uint16_t V) {
  Out.push_back(static_cast<std::uint8_t>(V >> 8));
  Out.push_back(static_cast<std::uint8_t>(V));
}

// The CRC covers the type and the data but not the length, so it is computed from typeAt after the
// length is already written.
void PutChunk(std::vector<std::uint8_t>& Out, const char Type[4],
              const std::vector<std::uint8_t>& Data) {
  PutU32(Out, static_cast<std::uint32_t>(Data.size()));
  std::size_t typeAt = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  uLong crc = crc32(0L, Out.data() + typeAt, static_cast<uInt>(4 + Data.size()));
  PutU32(Out, static_cast<std::uint32_t>(crc));
}

const std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The 13-byte IHDR body: width and height as big-endian 32-bit values, then five one-byte fields.
std::vector<std::uint8_t> HeaderData(int Width, int Height) {
  std::vector<std::uint8_t> d;
  PutU32(d, static_cast<std::uint32_t>(Width));
  PutU32(d, static_cast<std::uint32_t>(Height));
  d.push_back(8);  // bit depth
  d.push_back(6);  // colour type: true colour with alpha
  d.push_back(0);  // compression
  d.push_back(0);  // filter method
  d.push_back(0);  // no interlace
  return d;
}

// RGBA rows, each led by filter type 1 (Sub), which suits smooth pictures, compressed by zlib.
std::vector<std::uint8_t> CompressRows(const TlxBitmap& Bitmap, bool Opaque) {
  const int w = Bitmap.Width();
  const int h = Bitmap.Height();
  // One filter-type byte plus four bytes per pixel; a 10-pixel row takes 41 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4 + 1;
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = raw.data() + rowBytes * static_cast<std::size_t>(y);
    row[0] = 1;
    const TlxColor* src = Bitmap.GetScanLine(y);
    // Sub predicts from the pixel to the left; the first pixel of a row predicts from zero, so
    // prev is reset on each row.
    std::uint8_t prev[4] = {0, 0, 0, 0};
    for (int x = 0; x < w; ++x) {
      TlxColor c = src[x];
      // Channels are taken from bits 16, 8, 0 and 24 of the colour, in PNG's R, G, B, A order.
      std::uint8_t px[4] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c),
                            Opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(c >> 24)};
      for (int k = 0; k < 4; ++k) {
        // The difference wraps modulo 256: 200 followed by 205 stores 5, and 205 followed by 200
        // stores 251.
        row[1 + x * 4 + k] = static_cast<std::uint8_t>(px[k] - prev[k]);
        prev[k] = px[k];
      }
    }
  }
  // compressBound sizes the buffer for the worst case; compress2 at level 6 returns the real
  // length in bound, and the buffer is cut to it.
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(bound);
  if (compress2(out.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    throw EStreamError("PNG compression failed");
  out.resize(bound);
  return out;
}

void WriteFile(const std::vector<std::uint8_t>& Bytes, const std::string& FileName) {
  // The unique_ptr closes the file on every path, including the throws below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(FileName.c_str(), "wb"),
                                                    &std::fclose);
  if (!f) throw EFOpenError("Cannot create file \"" + FileName + "\"");
  if (std::fwrite(Bytes.data(), 1, Bytes.size(), f.get()) != Bytes.size())
    throw EStreamError("Cannot write file \"" + FileName + "\"");
}

}  // namespace

// Refuses an empty bitmap before any bytes are produced.
std::vector<std::uint8_t> EncodePng(const TlxBitmap& Bitmap, bool Opaque) {
  if (Bitmap.Empty()) throw EInvalidGraphic("Cannot encode an empty picture as PNG");
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  PutChunk(out, "IHDR", HeaderData(Bitmap.Width(), Bitmap.Height()));
  PutChunk(out, "IDAT", CompressRows(Bitmap, Opaque));
  PutChunk(out, "IEND", {});
  return out;
}

void SavePngFile(const TlxBitmap& Bitmap, const std::string& FileName, bool Opaque) {
  WriteFile(EncodePng(Bitmap, Opaque), FileName);
}

// Rows are compressed now, so the writer keeps no reference to Frame after the call.
void TlxApngWriter::AddFrame(const TlxBitmap& Frame, int DelayMs, bool Opaque) {
  if (Frame.Width() != FWidth || Frame.Height() != FHeight || Frame.Empty())
    throw EInvalidGraphic("Animation frames must all have the size of the animation");
  FFrames.push_back({CompressRows(Frame, Opaque), DelayMs});
}

std::vector<std::uint8_t> TlxApngWriter::Encode() const {
  // The frame count in acTL must match the fcTL chunks, so zero frames is refused here.
  if (FFrames.empty()) throw EInvalidGraphic("An animation needs at least one frame");
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  PutChunk(out, "IHDR", HeaderData(FWidth, FHeight));
  std::vector<std::uint8_t> actl;
  PutU32(actl, static_cast<std::uint32_t>(FFrames.size()));
  PutU32(actl, 1);  // play once: a transition ends on its destination
  PutChunk(out, "acTL", actl);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < FFrames.size(); ++i) {
    std::vector<std::uint8_t> fctl;
    // One counter runs over fcTL and fdAT together. With three frames: fcTL 0, IDAT, fcTL 1, fdAT
    // 2, fcTL 3, fdAT 4.
    PutU32(fctl, sequence++);
    PutU32(fctl, static_cast<std::uint32_t>(FWidth));
    PutU32(fctl, static_cast<std::uint32_t>(FHeight));
    PutU32(fctl, 0);
    PutU32(fctl, 0);
    // The delay is written as a fraction, DelayMs over 1000 seconds.
    PutU16(fctl, static_cast<std::uint16_t>(FFrames[i].DelayMs));
    PutU16(fctl, 1000);  // delay in milliseconds
    fctl.push_back(0);   // dispose: none
    fctl.push_back(0);   // blend: source (frames are whole pictures)
    PutChunk(out, "fcTL", fctl);
    if (i == 0) {
      // The first frame is also the still picture shown by viewers without animation support.
      PutChunk(out, "IDAT", FFrames[i].Compressed);
    } else {
      // An fdAT chunk carries its sequence number followed by the same compressed data an IDAT
      // would hold.
      std::vector<std::uint8_t> fdat;
      PutU32(fdat, sequence++);
      fdat.insert(fdat.end(), FFrames[i].Compressed.begin(), FFrames[i].Compressed.end());
      PutChunk(out, "fdAT", fdat);
    }
  }
  PutChunk(out, "IEND", {});
  return out;
}

void TlxApngWriter::SaveToFile(const std::string& FileName) const { WriteFile(Encode(), FileName); }

}  // namespace lx
