// Writing frames as an animated, lossless WebP file (through libwebp and libwebpmux).
#pragma once

#include <cstdint>
#include <vector>

#include "raster/lx_bitmap.h"

namespace lx {

// Collects frames of one size and encodes them as an animated WebP that plays once. Every
// frame is stored whole and lossless with alpha 255, so each decodes to exactly its pixels.
class TlxWebpAnimWriter {
 public:
  TlxWebpAnimWriter(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  // Adds a frame shown for DurationMs milliseconds; the surface must have the writer's size.
  // Raises std::runtime_error when the encoder fails.
  void AddFrame(const TlxBitmap& Frame, int DurationMs);
  int FrameCount() const { return static_cast<int>(FFrames.size()); }
  // The whole file; raises std::runtime_error when the frames cannot be put together.
  std::vector<std::uint8_t> Encode() const;

 private:
  struct Frame {
    std::vector<std::uint8_t> Bitstream;  // a lossless still WebP of the frame
    int DurationMs;
  };
  int FWidth;
  int FHeight;
  std::vector<Frame> FFrames;
};

}  // namespace lx
