/*
 * Composes one row of a layered window over the pixels beneath it, using per-pixel alpha, a colour
 * key or a constant alpha. It also keeps a process-wide switch for what composition queries
 * report.
 */
#include "platform/graphics/composition.h"

#include <algorithm>

#include "platform/graphics/pixel_math.h"

namespace lx {

namespace {
// What DwmIsCompositionEnabled reports; only SetDesktopComposition changes it.
bool gComposition = true;
}

long DwmIsCompositionEnabled(BOOL* Enabled) {
  if (Enabled == nullptr) return static_cast<long>(0x80070057);  // E_INVALIDARG
  *Enabled = gComposition ? 1 : 0;
  return 0;
}

void SetDesktopComposition(bool Enabled) { gComposition = Enabled; }

void ComposeLayerRow(const std::uint32_t* From, const std::uint32_t* Under, std::uint32_t* Out,
                     int Count, const TLayerBlend& Blend) {
  const std::uint32_t A = Blend.Alpha;
  for (int X = 0; X < Count; ++X) {
    const std::uint32_t P = From[X], D = Under[X];
    std::uint32_t R = 0xFF000000u;
    // Per-pixel alpha is tested first, so a colour key has no effect on such rows.
    if (Blend.PerPixel) {
      // Premultiplied source over the screen, the constant alpha scaling every byte.
      const std::uint32_t SA = MulDiv255(PixelChannel(P, 24), A);
      for (int Shift = 0; Shift < 24; Shift += 8) {
        R |= std::min<std::uint32_t>(255, MulDiv255(PixelChannel(P, Shift), A) +
                                              MulDiv255(PixelChannel(D, Shift), 255 - SA))
             << Shift;
      }
    } else if (Blend.Keyed && (P & 0xFFFFFFu) == Blend.Key) {
      R = D;
    } else if (A == 255) {
      R = P | 0xFF000000u;
    } else {
      for (int Shift = 0; Shift < 24; Shift += 8) {
        // Rounded mix of the two pixels: source 200 over 100 at alpha 128 gives (25600 + 12700 +
        // 127) / 255 = 150.
        R |= ((PixelChannel(P, Shift) * A + PixelChannel(D, Shift) * (255 - A) + 127) / 255)
             << Shift;
      }
    }
    Out[X] = R;
  }
}

}  // namespace lx
