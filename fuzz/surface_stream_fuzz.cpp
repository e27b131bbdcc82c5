// The surface's own stream format: any input loads or raises, and a failed load leaves the
// surface as it was.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  lx::TlxBitmap surface;
  surface.SetSize(3, 2);
  surface.Clear(0x12345678);
  lx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    surface.LoadFromStream(&stream);
  } catch (const lx::Exception&) {
    if (surface.Width() != 3 || surface.Height() != 2 || surface.GetPixel(2, 1) != 0x12345678)
      std::abort();
    return 0;
  }
  // A loaded surface is fully usable.
  if (!surface.Empty()) surface.SetAlpha(255);
  return 0;
}
