// Bitmap links: any record loads or raises (a refused record changes nothing), and the mask
// analysis and drawing of any loaded rectangle, with margins from the rest of the input, stay
// inside the picture.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_bitmaplink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  lx::TlxBitmap image;
  image.SetSize(7, 5);
  image.Clear(0xFF102030);
  image.SetPixel(3, 2, 0x80000000);
  lx::TlxBitmapLink link;
  link.SetImage(&image);
  link.SetName("old");
  lx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    link.LoadFromStream(&stream);
  } catch (const lx::Exception&) {
    if (link.Name() != "old" || link.Rect() != lx::TRect{0, 0, 0, 0}) std::abort();
    return 0;
  }
  lx::TRect margin{2, 2, 2, 2};
  if (stream.Size() - stream.Position() >= 16) {
    margin.Left = stream.ReadInt32();
    margin.Top = stream.ReadInt32();
    margin.Right = stream.ReadInt32();
    margin.Bottom = stream.ReadInt32();
  }
  link.CheckingMasked();
  link.CheckingMasked(margin);
  lx::TlxBitmap target;
  target.SetSize(4, 4);
  link.Draw(&target, -1, 1);
  return 0;
}
