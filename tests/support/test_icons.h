// Small PNG icons made by the tests themselves: a filled disc of one colour on transparent
// ground, so that a screen pixel tells which icon is shown.
#pragma once

#include <initializer_list>

#include "imagelists/lx_pngimagelist.h"
#include "raster/lx_pngimage.h"

namespace lx::testing_support {

// A Size x Size RGBA picture: opaque Color inside the disc of radius Size / 2 - 1 around the
// centre (the centre pixel always inside), transparent outside.
inline void MakeDiscIcon(TlxPngImage& Png, int Size, TColor Color) {
  Png.CreateBlank(COLOR_RGBALPHA, 8, Size, Size);
  const int C = Size / 2;
  const int R = Size / 2 - 1;
  for (int y = 0; y < Size; ++y) {
    BYTE* A = Png.AlphaScanline(y);
    for (int x = 0; x < Size; ++x) {
      Png.SetPixels(x, y, Color);
      const int dx = x - C, dy = y - C;
      A[x] = dx * dx + dy * dy <= R * R ? 255 : 0;
    }
  }
}

// A PNG storage owned by Owner with one Size x Size disc per colour, in that order.
template <class Colours = std::initializer_list<TColor>>
TlxPngImageStorage* MakeDiscStorage(TComponent* Owner, int Size, const Colours& Each) {
  auto* Storage = new TlxPngImageStorage(Owner);
  for (TColor C : Each) {
    TlxPngImage Png;
    MakeDiscIcon(Png, Size, C);
    Storage->PngImages()->Add()->SetPngImage(&Png);
  }
  return Storage;
}

// A PNG image list of Size x Size owned by Owner with one disc per colour, in that order.
template <class Colours = std::initializer_list<TColor>>
TlxPngImageList* MakeDiscList(TComponent* Owner, int Size, const Colours& Each) {
  auto* List = new TlxPngImageList(Owner);
  List->SetPngWidth(Size);
  List->SetPngHeight(Size);
  for (TColor C : Each) {
    TlxPngImage Png;
    MakeDiscIcon(Png, Size, C);
    List->PngImages()->Add()->SetPngImage(&Png);
  }
  return List;
}

}  // namespace lx::testing_support
