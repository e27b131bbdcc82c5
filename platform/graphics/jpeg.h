// TJPEGImage: a JPEG picture over libjpeg. Baseline and progressive files are read into
// 24-bit pixels; writing compresses at Quality. A loaded image that has not been changed is
// written back as the bytes it was read from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"

namespace lx {

// A JPEG picture held as decoded pixels; reads baseline and progressive files, writes either.
class TJPEGImage : public TGraphic {
 public:
  LX_CLASS(TJPEGImage)
  TJPEGImage();
  ~TJPEGImage() override;

  // From a TJPEGImage: a full copy. From a TBitmap: its size and pixels. Null: empty.
  void Assign(TPersistent* Source) override;

  // The width in pixels.
  int Width() const override { return FWidth; }
  // The height in pixels.
  int Height() const override { return FHeight; }
  // Keeps the pixels of the common area; new pixels are black. A zero side empties.
  void SetSize(int AWidth, int AHeight) override;

  // Compression quality for writing, 1 .. 100 (clamped); default 90.
  int Quality() const { return FQuality; }
  // Sets the quality used when writing; clamped to 1 .. 100.
  void SetQuality(int Value);
  // Writes progressive rather than baseline JPEG.
  bool ProgressiveEncoding() const { return FProgressive; }
  // Chooses progressive (true) or baseline (false) files when writing.
  void SetProgressiveEncoding(bool Value);

  // Colour of a pixel as 0x00BBGGRR (0 outside the image).
  TColor Pixels(int X, int Y) const;
  // Sets a pixel from a 0x00BBGGRR colour; ignored outside the image.
  void SetPixels(int X, int Y, TColor Value);

  // Reads a JPEG file from the stream's position, leaving it after the end-of-image marker.
  // Raises EInvalidGraphic for data that is not a valid JPEG or exceeds the limits; then the
  // image is unchanged.
  void LoadFromStream(TStream* Stream) override;
  // An empty image writes nothing.
  void SaveToStream(TStream* Stream) override;

  // Draws scaled into Rect (opaque).
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

  // Largest image accepted (width * height) and most scans read from a progressive file.
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;
  // The most scans read from a progressive file; more raise EInvalidGraphic.
  static constexpr int MaxScans = 500;

 private:
  void AssignFromBitmap(TBitmap* Source);
  // Drops what depends on the pixels: the file bytes and the drawing bitmap.
  void PixelsChanged();

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint8_t> FPixels;  // R, G, B per pixel, rows top-down
  std::vector<std::uint8_t> FData;    // the file as read, while nothing has changed
  std::unique_ptr<TBitmap> FBitmap;   // the pixels for drawing, made on first Draw
  int FQuality = 90;
  bool FProgressive = false;
};

// Registers TJPEGImage with TPicture's file formats ("jpg", "jpeg"); part of the library's
// start-up.
void RegisterJPEGImageFileFormat();

}  // namespace lx
