// Easing curves and reverse playback of the engine's transitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"
#include "platform/ui/clock.h"

namespace lx {
namespace {

// Opaque black and opaque white; a fade between them leaves the fade level in every colour byte.
constexpr TlxColor kBlack = 0xFF000000u;
constexpr TlxColor kWhite = 0xFFFFFFFFu;

// Returns an owned W by H bitmap cleared to C; the other helpers start from it, so every picture
// has a known size.
std::unique_ptr<TlxBitmap> Solid(int W, int H, TlxColor C) {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(W, H);
  B->Clear(C);
  return B;
}

// Seeded, so each seed gives the same picture on every run; the OR sets the top byte to 0xFF, so
// every pixel is opaque.
std::unique_ptr<TlxBitmap> Noise(int W, int H, std::uint32_t Seed) {
  auto B = Solid(W, H, 0);
  std::mt19937 Rng(Seed);
  for (int I = 0; I < W * H; ++I) B->Bits()[I] = Rng() | 0xFF000000u;
  return B;
}

// Copies only the pixels, so each Frame owns its own copy and the shared A and B stay as they were
// for the comparisons.
std::unique_ptr<TlxBitmap> Clone(const TlxBitmap& From) {
  auto B = Solid(From.Width(), From.Height(), 0);
  std::copy(From.Bits(), From.Bits() + From.Width() * From.Height(), B->Bits());
  return B;
}

std::vector<TlxColor> PixelsOf(const TlxBitmap& B) {
  return std::vector<TlxColor>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

// Calls the shared timer's handler directly, so one tick runs at once on the test thread.
void Tick() { MultiTimer()->OnTimer()(MultiTimer()); }

// Fade of white over black shows RoundEven(p / 100 * 255) for percent p; distinct for every p.
int PercentOfLevel(std::uint8_t Level) {
  // Tries 0 to 100 in order and returns -1 when no percent gives Level. Levels are 2.55 apart, so
  // each level matches at most one percent; for example 128 gives only 50, because 127.5 rounds to
  // the even 128.
  for (int P = 0; P <= 100; ++P)
    if (RoundEven(P / 100.0 * 255) == Level) return P;
  return -1;
}

class Easing : public ::testing::Test {
 protected:
  // Every test runs on the virtual clock, so the percent shown at each tick is the same on every
  // run.
  void SetUp() override { UseVirtualClock(true); }
  // Slots belong to the process, so any slot a failed assertion left running is stopped, without a
  // final draw, before the next test.
  void TearDown() override {
    for (int I = 0; I < MultiSlotCount; ++I) StopMultiAnimation(I, false);
  }

  // Plays Fade of 400 ms with the curve and answers the percent shown at every tick.
  static std::vector<int> PercentsPerTick(TlxEasing Curve) {
    // Black under white makes each colour byte of the target equal the fade level, so one byte of
    // pixel (0, 0) is enough to read the percent.
    auto Source = Solid(2, 2, kBlack), Dest = Solid(2, 2, kWhite), Target = Solid(2, 2, 0);
    TlxAnimationRec Anim;
    Anim.SetEffect("[ FADE ] - Fade");
    Anim.SetEasing(Curve);
    // An index of -1 lets the engine choose a free slot.
    const int I = StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), &Anim, -1);
    std::vector<int> Percents;
    // Guard caps the loop at 100 ticks, so a transition that never ends still returns; a 400 ms
    // transition takes 20 ticks.
    for (int Guard = 0; Guard < 100 && IsMultiAnimationActive(I); ++Guard) {
      Tick();
      // The cast keeps only the lowest colour byte, which for white over black is the fade level.
      Percents.push_back(PercentOfLevel(static_cast<std::uint8_t>(Target->GetPixel(0, 0))));
    }
    return Percents;
  }
};

TEST_F(Easing, CurvesMapTheElapsedTimeBeforeThePercentIsRounded) {
  struct Case {
    TlxEasing Curve;
    int Tick;  // 1..20 of a 400 ms transition: (20 * Tick + 0.01) ms have passed
    int Percent;
  };
  // Tick 10 is 200.01 of 400 ms, a fraction just over 0.5. InQuad shows 0.5 squared as 25, and
  // OutQuad shows 1 − 0.25 as 75. The extra 0.01 ms lifts ties such as InOutQuad's 12.5 at tick 5
  // just above the half, so it rounds to 13. OutBack at tick 15 (0.75) goes past 1 and is shown as
  // 100.
  const Case Cases[] = {
      {lxeLinear, 10, 50},    {lxeInQuad, 10, 25},   {lxeInQuad, 5, 6},     {lxeOutQuad, 10, 75},
      {lxeInOutQuad, 5, 13},  {lxeInCubic, 10, 13},  {lxeOutCubic, 10, 88}, {lxeOutCubic, 18, 100},
      {lxeInOutCubic, 5, 6},  {lxeInOutSine, 5, 15}, {lxeOutBack, 15, 100}, {lxeOutBounce, 1, 2},
      {lxeOutBounce, 10, 77},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("curve " + std::to_string(C.Curve) + " tick " + std::to_string(C.Tick));
    const std::vector<int> Percents = PercentsPerTick(C.Curve);
    // The ASSERT leaves the test instead of indexing past the end when a curve stopped before the
    // wanted tick.
    ASSERT_GE(Percents.size(), static_cast<std::size_t>(C.Tick));
    EXPECT_EQ(Percents[C.Tick - 1], C.Percent);
  }
}

TEST_F(Easing, EveryCurveLastsTheWholeTimeAndEndsAtHundred) {
  for (int Curve = lxeLinear; Curve <= lxeOutBounce; ++Curve) {
    SCOPED_TRACE("curve " + std::to_string(Curve));
    const std::vector<int> Percents = PercentsPerTick(static_cast<TlxEasing>(Curve));
    ASSERT_EQ(Percents.size(), 20u);  // a curve reaching 100 early does not end early
    EXPECT_EQ(Percents.back(), 100);
    for (int P : Percents) {
      EXPECT_GE(P, 0);
      EXPECT_LE(P, 100);
    }
  }
  std::vector<int> Linear;
  // Linear over 20 ticks shows 5, 10, and so on up to 100 percent.
  for (int Step = 1; Step <= 20; ++Step) Linear.push_back(5 * Step);
  EXPECT_EQ(PercentsPerTick(lxeLinear), Linear);
}

TEST_F(Easing, CurvesRunFromZeroToOne) {
  for (int Curve = lxeLinear; Curve <= lxeOutBounce; ++Curve) {
    SCOPED_TRACE("curve " + std::to_string(Curve));
    EXPECT_NEAR(EaseFraction(static_cast<TlxEasing>(Curve), 0.0), 0.0, 1e-12);
    EXPECT_NEAR(EaseFraction(static_cast<TlxEasing>(Curve), 1.0), 1.0, 1e-12);
  }
  EXPECT_GT(EaseFraction(lxeOutBack, 0.75), 1.0);  // the overshoot the engine clamps
}

// ---- Reverse ---------------------------------------------------------------------------------

struct Frame {
  std::unique_ptr<TlxBitmap> Source, Dest;
  TlxAnimationRec Anim;
  TlxMultiSlot Slot;
  bool Ready = false;
  Frame(std::unique_ptr<TlxBitmap> S, std::unique_ptr<TlxBitmap> D, const std::string& Effect,
        bool Reverse, TlxRotation Rotation = krNone)
      : Source(std::move(S)), Dest(std::move(D)) {
    Anim.SetEffect(Effect);
    Anim.SetReverse(Reverse);
    Anim.SetRotation(Rotation);
    Anim.SetResolution(2);
    // Ready records whether PrepareSlot accepted the pictures and the effect; the test checks it
    // before composing.
    Ready = PrepareSlot(Slot, Source.get(), Dest.get(), &Anim);
  }
  // Gives back what PrepareSlot set up in the slot.
  ~Frame() { ReleaseSlot(Slot); }
  std::vector<TlxColor> At(int Percent) {
    // Composes the frame for Percent into the slot's work image, with no timer or canvas, and
    // returns a copy of its pixels.
    ComposeSlotFrame(Slot, static_cast<std::uint8_t>(Percent));
    return PixelsOf(*Slot.WorkImage);
  }
};

TEST_F(Easing, ReverseShowsTheFrameAtHundredLessPWithThePicturesExchanged) {
  struct Case {
    std::string Effect;
    TlxRotation Rotation;
    bool ExactEnds;  // the effect's own frames at 0 and 100 are its two pictures
  };
  const Case Cases[] = {{"[ FADE ] - SlideDown", krNone, true},
                        {"[ FADE ] - CircleSmoothOut", krRotate90, true},
                        {"[ SLIDE ] - Interlace", krNone, false},
                        {"[ MANUAL ] - Push", krNone, true}};
  // Noise pictures make any misplaced or swapped pixel show up in the comparison.
  const auto A = Noise(37, 23, 1), B = Noise(37, 23, 2);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Effect);
    // Reversed plays A to B backwards and Forward plays B to A forwards, so frame P of one must
    // equal frame 100 − P of the other; for example 30 is checked against 70.
    Frame Reversed(Clone(*A), Clone(*B), C.Effect, true, C.Rotation);
    Frame Forward(Clone(*B), Clone(*A), C.Effect, false, C.Rotation);
    ASSERT_TRUE(Reversed.Ready && Forward.Ready);
    for (int P : {0, 1, 30, 50, 77, 100}) {
      SCOPED_TRACE(P);
      EXPECT_EQ(Reversed.At(P), Forward.At(100 - P));
    }
    // The old look first, the new look last.
    if (C.ExactEnds) {
      EXPECT_EQ(Reversed.At(0), PixelsOf(*A));
      EXPECT_EQ(Reversed.At(100), PixelsOf(*B));
    }
    // The caller's source is read, never written.
    EXPECT_EQ(PixelsOf(*Reversed.Source), PixelsOf(*A));
    // The flag staying false shows the reversed slot did not mark the caller's source for alpha
    // blending.
    EXPECT_FALSE(Reversed.Source->AlphaBlend());
  }
}

TEST_F(Easing, FadeReversedLooksLikeFade) {
  const auto A = Noise(16, 9, 3), B = Noise(16, 9, 4);
  Frame Reversed(Clone(*A), Clone(*B), "[ FADE ] - Fade", true);
  Frame Forward(Clone(*A), Clone(*B), "[ FADE ] - Fade", false);
  for (int P : {10, 50, 90}) {
    const std::vector<TlxColor> R = Reversed.At(P), F = Forward.At(P);
    // Shifts 0, 8 and 16 compare the three colour bytes one at a time and leave the top byte out;
    // each byte may differ by up to 2.
    for (std::size_t I = 0; I < R.size(); ++I)
      for (int Shift : {0, 8, 16})
        ASSERT_LE(std::abs(static_cast<int>((R[I] >> Shift) & 0xFF) -
                           static_cast<int>((F[I] >> Shift) & 0xFF)),
                  2)
            << "pixel " << I << " at " << P;
  }
}

TEST_F(Easing, AReversedTransitionPlaysOnTheTimerFromTheOldLookToTheNew) {
  auto Source = Solid(4, 3, kBlack), Dest = Solid(4, 3, kWhite), Target = Solid(4, 3, 0);
  TlxAnimationRec Anim;
  Anim.SetEffect("[ FADE ] - SlideDown");
  Anim.SetReverse(true);
  // 100 ms at 20 ms per tick is 5 ticks.
  Anim.SetTime(100);
  const int I = StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), &Anim, -1);
  ASSERT_GE(I, 0);
  int Ticks = 0;
  while (IsMultiAnimationActive(I) && Ticks < 50) {
    Tick();
    ++Ticks;
  }
  EXPECT_EQ(Ticks, 5);
  EXPECT_EQ(PixelsOf(*Target), PixelsOf(*Dest));
  // The caller's source keeps its 12 black pixels.
  EXPECT_EQ(PixelsOf(*Source), std::vector<TlxColor>(12, kBlack));
  EXPECT_EQ(MultiSlots(I).ReverseSource, nullptr);  // the copies go with the slot
}

// ---- Form data -------------------------------------------------------------------------------

TEST_F(Easing, EasingAndReverseRoundTripInFormDataAndAreCopiedByAssign) {
  // Easing and Reverse are written after Effect, like any other property that differs from its
  // default.
  const std::string Text =
      "object A: TlxAnimationRec\n"
      "  Effect = '[ FADE ] - Fade'\n"
      "  Easing = lxeOutCubic\n"
      "  Reverse = True\n"
      "end\n";
  std::unique_ptr<TComponent> C(ReadComponentText(Text));
  auto* Rec = dynamic_cast<TlxAnimationRec*>(C.get());
  ASSERT_NE(Rec, nullptr);
  EXPECT_EQ(Rec->Easing(), lxeOutCubic);
  EXPECT_TRUE(Rec->Reverse());
  // Writing back gives the same text, so the values read are written in the same form and order.
  EXPECT_EQ(WriteComponentText(Rec), Text);
  TlxAnimationRec Copy;
  Copy.Assign(Rec);
  EXPECT_EQ(Copy.Easing(), lxeOutCubic);
  EXPECT_TRUE(Copy.Reverse());
  // The defaults are not written.
  Rec->SetEasing(lxeLinear);
  Rec->SetReverse(false);
  EXPECT_EQ(WriteComponentText(Rec),
            "object A: TlxAnimationRec\n  Effect = '[ FADE ] - Fade'\nend\n");
  // An enumeration name that TlxEasing does not have is refused with EFormDataError.
  EXPECT_THROW(ReadComponentText("object A: TlxAnimationRec\n  Easing = lxeSideways\nend\n"),
               EFormDataError);
}

}  // namespace
}  // namespace lx
