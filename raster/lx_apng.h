// Writing surfaces as PNG files, still or animated (APNG), with our own chunk writer over zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/lx_bitmap.h"

namespace lx {

// Encodes the surface as an 8-bit RGBA PNG file. With Opaque every alpha byte is written as 255.
std::vector<std::uint8_t> EncodePng(const TlxBitmap& Bitmap, bool Opaque);
// Writes EncodePng's bytes to a file; raises EFOpenError / EStreamError on failure.
void SavePngFile(const TlxBitmap& Bitmap, const std::string& FileName, bool Opaque);

// Collects frames of one size and writes them as an animated PNG that plays once.
class TlxApngWriter {
 public:
  // A writer of Width x Height frames; nothing is encoded until Encode.
  TlxApngWriter(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  // Adds a frame shown for DelayMs milliseconds; the surface must have the writer's size.
  void AddFrame(const TlxBitmap& Frame, int DelayMs, bool Opaque);
  // The number of frames added so far.
  int FrameCount() const { return static_cast<int>(FFrames.size()); }
  // The animated PNG file of the frames added so far, as bytes.
  std::vector<std::uint8_t> Encode() const;
  // Writes Encode's bytes to a file; raises EFOpenError / EStreamError on failure.
  void SaveToFile(const std::string& FileName) const;

 private:
  struct Frame {
    std::vector<std::uint8_t> Compressed;  // zlib stream of the filtered rows
    int DelayMs;
  };
  int FWidth;
  int FHeight;
  std::vector<Frame> FFrames;
};

}  // namespace lx
