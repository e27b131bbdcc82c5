// Pictures made by the tests themselves: a platform bitmap of one colour.
#pragma once

#include <memory>

#include "platform/graphics/graphics.h"

namespace lx::testing_support {

// A W x H bitmap of Format filled with colour C.
inline std::unique_ptr<TBitmap> SolidBitmap(int W, int H, TColor C, TPixelFormat Format = pf24bit) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(Format);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(C);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

}  // namespace lx::testing_support
