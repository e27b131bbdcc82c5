// BMP files: any input loads or raises a clear error.
#include <cstdint>
#include <vector>

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  lx::TBitmap bitmap;
  lx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    bitmap.LoadFromStream(&stream);
  } catch (const lx::Exception&) {
  }
  return 0;
}
