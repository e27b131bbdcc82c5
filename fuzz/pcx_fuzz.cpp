// The PCX reader: any input loads, loads nothing, or raises; a refused input leaves the surface
// as it was.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // A few bytes may rightly ask for up to 2^28 pixels; such sizes are checked by the tests, and
  // here they would only slow the search down.
  if (Size >= 12) {
    const long long w = (Data[8] | Data[9] << 8) - (Data[4] | Data[5] << 8) + 1;
    const long long h = (Data[10] | Data[11] << 8) - (Data[6] | Data[7] << 8) + 1;
    if (w > 0 && h > 0 && w * h > (1 << 20)) return 0;
  }
  lx::TlxBitmap surface;
  surface.SetSize(3, 2);
  surface.Clear(0x12345678);
  lx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    surface.LoadFromPcxStream(&stream);
  } catch (const lx::Exception&) {
    if (surface.Width() != 3 || surface.Height() != 2 || surface.GetPixel(2, 1) != 0x12345678)
      std::abort();
    return 0;
  }
  // A PCX picture (first byte 10) that loaded is opaque; anything else loaded nothing.
  const bool loaded = Size > 0 && Data[0] == 10;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (loaded ? (surface.GetPixel(x, y) >> 24) != 255 : surface.GetPixel(x, y) != 0x12345678)
        std::abort();
  return 0;
}
