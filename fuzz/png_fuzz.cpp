// PNG files: any input loads or raises a clear error.
#include <cstdint>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_pngimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  lx::TlxPngImage image;
  lx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    image.LoadFromStream(&stream);
  } catch (const lx::Exception&) {
  }
  return 0;
}
