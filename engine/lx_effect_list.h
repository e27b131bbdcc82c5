// Every effect of the engine, written once, in the fixed order of the registry: the mask
// effects (MASK), the cell effects (CELL) and the direct effects (MANUAL), each as its procedure
// and its bare name (the effect label without the kind's prefix). The declarations of the mask
// effects, the registry's order and the counts are all made from this list.
#pragma once

// LX_EFFECT_LIST(MASK, CELL, MANUAL) applies each macro to (Procedure, "Name").
#define LX_EFFECT_LIST(MASK, CELL, MANUAL)     \
  MASK(SmoothDiagonal, "SmoothDiagonal")       \
  MASK(SmoothDiagonalIn, "SmoothDiagonalIn")   \
  MASK(SmoothDiagonalOut, "SmoothDiagonalOut") \
  MASK(SmoothDown, "SmoothDown")               \
  MASK(SmoothIn, "SmoothIn")                   \
  MASK(SmoothOut, "SmoothOut")                 \
  MASK(SmoothCrossOut, "SmoothCrossOut")       \
  MASK(SmoothCrossIn, "SmoothCrossIn")         \
  MASK(SmoothRectIn, "SmoothRectIn")           \
  MASK(SmoothRectOut, "SmoothRectOut")         \
  MASK(SlideDiagonal, "SlideDiagonal")         \
  MASK(SlideDiagonalIn, "SlideDiagonalIn")     \
  MASK(SlideDiagonalOut, "SlideDiagonalOut")   \
  MASK(SlideDown, "SlideDown")                 \
  MASK(SlideIn, "SlideIn")                     \
  MASK(SlideOut, "SlideOut")                   \
  MASK(SlideCrossOut, "SlideCrossOut")         \
  MASK(SlideCrossIn, "SlideCrossIn")           \
  MASK(SlideRectOut, "SlideRectOut")           \
  MASK(SlideRectIn, "SlideRectIn")             \
  MASK(Fade, "Fade")                           \
  MASK(FadeDiagonal, "FadeDiagonal")           \
  MASK(FadeDiagonalIn, "FadeDiagonalIn")       \
  MASK(FadeDiagonalOut, "FadeDiagonalOut")     \
  MASK(FadeDown, "FadeDown")                   \
  MASK(FadeIn, "FadeIn")                       \
  MASK(FadeOut, "FadeOut")                     \
  MASK(FadeCrossOut, "FadeCrossOut")           \
  MASK(FadeCrossIn, "FadeCrossIn")             \
  MASK(FadeRectOut, "FadeRectOut")             \
  MASK(FadeRectIn, "FadeRectIn")               \
  MASK(Pixel, "Pixel")                         \
  MASK(PixelFade, "Pixel fade")                \
  MASK(PixelLine, "Pixel line")                \
  MASK(CircleSlideOut, "CircleSlideOut")       \
  MASK(CircleFadeOut, "CircleFadeOut")         \
  MASK(CircleSmoothOut, "CircleSmoothOut")     \
  MASK(CircleSlideIn, "CircleSlideIn")         \
  MASK(CircleFadeIn, "CircleFadeIn")           \
  MASK(CircleSmoothIn, "CircleSmoothIn")       \
  MASK(CircleSlide, "CircleSlide")             \
  MASK(CircleFade, "CircleFade")               \
  MASK(CircleSmooth, "CircleSmooth")           \
  MASK(DiamondSlideIn, "DiamondSlideIn")       \
  MASK(DiamondFadeIn, "DiamondFadeIn")         \
  MASK(DiamondSmoothIn, "DiamondSmoothIn")     \
  MASK(DiamondSlideOut, "DiamondSlideOut")     \
  MASK(DiamondFadeOut, "DiamondFadeOut")       \
  MASK(DiamondSmoothOut, "DiamondSmoothOut")   \
  MASK(RotateSlide, "RotateSlide")             \
  MASK(RotateFade, "RotateFade")               \
  MASK(RotateSmooth, "RotateSmooth")           \
  MASK(Stream, "Stream")                       \
  MASK(Plasma, "Plasma")                       \
  CELL(InterlaceEffect, "Interlace")           \
  CELL(CornerEffect, "Corner")                 \
  MANUAL(SlideEffect, "Slide")                 \
  MANUAL(PushEffect, "Push")                   \
  MANUAL(BlurEffect, "Blur")                   \
  MANUAL(SlideBackEffect, "SlideBack")

#define LX_EFFECT_IGNORE(Proc, Name)
#define LX_EFFECT_COUNT_ONE(Proc, Name) +1

namespace lx {

// 54 mask effects, 2 cell effects, 4 direct effects: the sixty of the registry.
constexpr int kMaskEffectCount =
    0 LX_EFFECT_LIST(LX_EFFECT_COUNT_ONE, LX_EFFECT_IGNORE, LX_EFFECT_IGNORE);
constexpr int kEffectCount =
    0 LX_EFFECT_LIST(LX_EFFECT_COUNT_ONE, LX_EFFECT_COUNT_ONE, LX_EFFECT_COUNT_ONE);
static_assert(kMaskEffectCount == 54 && kEffectCount == 60);

}  // namespace lx
