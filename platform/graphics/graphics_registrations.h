// Streaming of the painting classes: the published properties through which form data stores
// fonts, pens, brushes and pictures, and the picture file formats beyond BMP.
#pragma once

namespace lx {

// Font (Color, Height, Name, Pitch, Size, Style), Pen, Brush, and the binary Data of TPicture,
// TBitmap, TJPEGImage and TlxPngImage. Runs with the platform's other properties the first
// time form data looks a class up; calling it again changes nothing.
void RegisterGraphicsProperties();

// PNG ("png") and JPEG ("jpg", "jpeg") for TPicture::LoadFromFile and for picture data naming
// their classes. Every program that uses TBitmap runs it before main.
void RegisterGraphicFileFormats();

}  // namespace lx
