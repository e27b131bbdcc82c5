// The mask effects: each procedure draws, for a percent done from 0 to 100, a mask of one byte
// per cell (0 shows the source, 255 the destination) into a zero-filled buffer of W x H bytes.
#pragma once

#include <cstdint>

namespace lx {

using TlxMaskProc = void (*)(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);

// Shared drawing primitives of the family.
void MaskLine(std::uint8_t* Mask, int W, int H, int x1, int y1, int x2, int y2, std::uint8_t v);
void MaskCircle(std::uint8_t* Mask, int W, int H, int ox, int oy, int r, std::uint8_t v);

// The individual mask effects, in registration order (all of the TlxMaskProc shape).
void SmoothDiagonal(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothDiagonalIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothDiagonalOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothDown(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothCrossOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothCrossIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothRectIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SmoothRectOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideDiagonal(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideDiagonalIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideDiagonalOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideDown(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideCrossOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideCrossIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideRectOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void SlideRectIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void Fade(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeDiagonal(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeDiagonalIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeDiagonalOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeDown(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeCrossOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeCrossIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeRectOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void FadeRectIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void Pixel(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void PixelFade(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void PixelLine(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSlideOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleFadeOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSmoothOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSlideIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleFadeIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSmoothIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSlide(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleFade(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void CircleSmooth(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondSlideIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondFadeIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondSmoothIn(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondSlideOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondFadeOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void DiamondSmoothOut(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void RotateSlide(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void RotateFade(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void RotateSmooth(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void Stream(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);
void Plasma(std::uint8_t* Mask, int W, int H, std::uint8_t Percent);

// One registrable mask effect: its bare name (as in the effect label) and its procedure.
struct TlxMaskEffect {
  const char* Name;
  TlxMaskProc Proc;
};

// The 54 mask effects in registration order, "SmoothDiagonal" first and "Plasma" last.
constexpr int kMaskEffectCount = 54;
extern const TlxMaskEffect kMaskEffects[kMaskEffectCount];

// Looks a mask effect up by its bare name (exact spelling); null when there is none.
TlxMaskProc FindMaskEffect(const char* Name);

}  // namespace lx
