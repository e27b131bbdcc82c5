// Streaming of the painting classes: the published properties through which form data stores
// fonts, pens, brushes and pictures, and the helpers with which picture classes of other
// modules store their binary Data the same way.
#pragma once

namespace lx {

class TGraphic;
class TStream;

// Font (Color, Height, Name, Pitch, Size, Style), Pen, Brush, and the binary Data of TPicture,
// TBitmap and TJPEGImage (part of the library's start-up).
void RegisterGraphicsProperties();

// Picture data as a 32-bit little-endian byte count followed by the whole file. Reading is
// strict: a count that disagrees with the bytes present raises EInvalidGraphic.
void ReadCountedPictureData(TGraphic& G, TStream& S);
// Writes G as a 32-bit little-endian byte count followed by the whole file.
void WriteCountedPictureData(TGraphic& G, TStream& S);
// Picture data that is the whole file; bytes left after the picture raise EInvalidGraphic.
void LoadWholePictureData(TGraphic& G, TStream& S);

}  // namespace lx
