// The design material of effectsdemo, drawn by the program itself when it starts: a dark-blue
// glass theme of gradients, soft shapes and glows. Every picture comes back as the hexadecimal
// digits of its form-data value (the property's Data as the designer stores it), so the form
// data compiled into the program can take it in place of a marker.
#pragma once

#include <string>

namespace lx::effectsdemo {

// A picture list item's Picture.Data: a JPEG of W x H. Kind picks the composition:
// 0 toolbar strip, 1 page background, 2 window background, 3 splash picture.
std::string JpegPictureHex(int Kind, int W, int H);
// A TBitmap's Data: an 8-bit grey transition map of W x H (Kind 0 diagonal, 1 radial).
std::string GreyMapHex(int Kind, int W, int H);
// A picture list item's Picture.Data: an 8-bit 450 x 338 bitmap (Kind 0..2: three moods).
std::string PanelBitmapHex(int Kind);
// A Picture.Data of the same pictures as a 24-bit bitmap (the image control's own picture).
std::string PanelPictureHex24(int Kind);
// A TlxPngImage's Data (a whole PNG file, 8-bit RGBA).
std::string ToolbarGlyphHex(int Index);  // 48 x 48, Index 0..6
std::string SmallGlyphHex();             // 32 x 32
std::string CloseFaceHex(bool Hot);      // 30 x 30
std::string PushFaceHex(int State);      // 145 x 35: 0 normal, 1 hot, 2 down
std::string LargeFaceHex(int State);     // 128 x 128: 0 normal, 1 down, 2 hot
std::string ViewImageHex(int Index);     // 64 x 64, Index 0 or 1
std::string AboutFaceHex(bool Hovered);  // 220 x 220

}  // namespace lx::effectsdemo
