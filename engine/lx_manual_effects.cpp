// The direct effects (kind pkManual). On entry Work holds the source copy of this frame and the
// destination's key-colour pixels have alpha 0; each procedure composes Work from the two.
// Offsets come from MulDiv (halves away from zero); clipping is left to the surface's Draw.

#include "engine/lx_manual_effects.h"

#include <memory>

#include "platform/core/types.h"

namespace lx {

namespace {

// Where the destination's top-left corner lies for the slide-in effects: it enters from the
// left, bottom, right or top by Rotation and covers the work surface at 100 percent.
TPoint IncomingOrigin(TlxRotation Rotation, int Wd, int Ht, int a) {
  switch (Rotation) {
    case krRotate90: return Point(0, Ht - a);
    case krRotate180: return Point(Wd - a, 0);
    case krRotate270: return Point(0, a - Ht);
    case krNone:
    default: return Point(a - Wd, 0);
  }
}

// The distance travelled: along the width for the horizontal rotations, the height otherwise.
int Travel(TlxRotation Rotation, int Wd, int Ht, std::uint8_t Percent) {
  const bool Vertical = Rotation == krRotate90 || Rotation == krRotate270;
  return MulDiv(Vertical ? Ht : Wd, Percent, 100);
}

}  // namespace

void SlideEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                 std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  const int a = Travel(Rotation, Wd, Ht, Percent);
  const TPoint At = IncomingOrigin(Rotation, Wd, Ht, a);
  // Blended, so destination pixels of alpha 0 (the key colour) leave the source showing.
  Dest->SetAlphaBlend(true);
  Dest->Draw(Work, At.X, At.Y);
}

void PushEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  const int a = Travel(Rotation, Wd, Ht, Percent);
  switch (Rotation) {
    case krRotate90:
      // Upward: rows are read below the ones written, so an in-place move is safe.
      Work->Draw(Work, 0, -a);
      break;
    case krRotate180:
      // Leftward: each row is one overlapping block move.
      Work->Draw(Work, -a, 0);
      break;
    case krRotate270:
    case krNone:
    default: {
      // Right or down would overwrite rows or pixels before they are read: go through a copy.
      auto Copy = std::make_unique<TlxBitmap>();
      Copy->Assign(Work);
      if (Rotation == krRotate270)
        Copy->Draw(Work, 0, a);
      else
        Copy->Draw(Work, a, 0);
      break;
    }
  }
  const TPoint At = IncomingOrigin(Rotation, Wd, Ht, a);
  Dest->SetAlphaBlend(true);
  Dest->Draw(Work, At.X, At.Y);
}

void BlurEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* /*Animation*/,
                std::uint8_t Percent) {
  if (Percent == 0) return;
  // The work surface becomes the destination (its size and draw flags too), blurred less and
  // less: radius 9 up to 10 percent, exact from 91 percent on.
  Work->Assign(Dest);
  StackBlur(Work, (100 - Percent) / 10);
}

void SlideBackEffect(TlxBitmap* Work, TlxBitmap* Dest, TlxAnimationRec* Animation,
                     std::uint8_t Percent) {
  const TlxRotation Rotation = Animation->Rotation();
  const int Wd = Work->Width();
  const int Ht = Work->Height();
  const int a = Travel(Rotation, Wd, Ht, Percent);
  TPoint At;
  switch (Rotation) {
    case krRotate90: At = Point(0, -a); break;
    case krRotate180: At = Point(a, 0); break;
    case krRotate270: At = Point(0, a); break;
    case krNone:
    default: At = Point(-a, 0); break;
  }
  // The copy takes the destination's flags as they are before the flag below is set.
  auto Back = std::make_unique<TlxBitmap>();
  Back->Assign(Dest);
  Dest->SetAlphaBlend(true);
  Work->Draw(Back.get(), At.X, At.Y);
  Back->Draw(Work, 0, 0);
}

void StackBlur(TlxBitmap* Surface, int Radius) {
  if (Radius < 1) return;
  Surface->Blur(Radius);
}

}  // namespace lx
