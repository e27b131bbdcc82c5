// TlxPcxImage: PCX pictures as a platform graphic, so that TPicture opens .pcx files.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"
#include "raster/lx_bitmap.h"

namespace lx {

class TlxPcxImage : public TGraphic {
 public:
  LX_CLASS(TlxPcxImage)

  // From another TlxPcxImage: a full copy (pixels and file bytes).
  void Assign(TPersistent* Source) override;

  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  bool Empty() const override { return FBitmap.Empty(); }
  // New pixels are opaque black; the file bytes are dropped (there is nothing left to write).
  void SetSize(int AWidth, int AHeight) override;

  // Reads with TlxBitmap::LoadFromPcxStream from the stream's position to its end. Data that is
  // not a PCX picture raises EInvalidGraphic (the picture then stays as it was).
  void LoadFromStream(TStream* Stream) override;
  // Writes the file bytes as they were read; a picture without them raises EInvalidGraphic.
  void SaveToStream(TStream* Stream) override;

  // Draws stretched into Rect (opaque).
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

  // The decoded picture (owned by the image).
  const TlxBitmap& Bitmap() const { return FBitmap; }

 private:
  TlxBitmap FBitmap;
  std::vector<std::uint8_t> FData;
};

// Adds the .pcx extension to TPicture's file formats.
void RegisterPcxImageFileFormat();

}  // namespace lx
