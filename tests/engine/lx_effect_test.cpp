/*
 * Exercises the transition engine: the registry of effect procedures, the TlxAnimationRec settings
 * and the stopwatch, the process-wide slot table stepped by the shared timer, and what a composed
 * frame shows. Frame prepares one slot with PrepareSlot and composes chosen percents directly; the
 * timer tests start slots with StartMultiAnimation and step them with Tick on the virtual clock.
 * Later tests compare the fused and banded composition paths with the plain and single-thread
 * ones, and check RunBands and ScaleMaskToAlpha alone. Tests that fill the slot table or change
 * the registry run in a process of their own.
 */
#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/lx_band_pool.h"
#include "engine/lx_effect_compose.h"
#include "engine/lx_manual_effects.h"
#include "engine/lx_mask_effects.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/clock.h"

namespace lx {
namespace {

constexpr TlxColor kBlack = 0xFF000000u;
constexpr TlxColor kWhite = 0xFFFFFFFFu;
constexpr TlxColor kOpaqueKey = 0xFF000000u | TransparentKeyColor;

const std::string kFade = "[ FADE ] - Fade";

std::unique_ptr<TlxBitmap> Solid(int W, int H, TlxColor C) {
  auto B = std::make_unique<TlxBitmap>();
  B->SetSize(W, H);
  B->Clear(C);
  return B;
}

// Random colours and alphas with about one pixel in KeyEvery of the key colour.
std::unique_ptr<TlxBitmap> Noise(int W, int H, std::uint32_t Seed, int KeyEvery,
                                 bool Opaque = false) {
  // Seeded, so each seed gives the same picture on every run. The generator is drawn a second time
  // per pixel only when KeyEvery is positive. A key pixel keeps its drawn top byte; with KeyEvery
  // 5, for example, about a fifth of the pixels get the key colour.
  auto B = Solid(W, H, 0);
  std::mt19937 Rng(Seed);
  for (int I = 0; I < W * H; ++I) {
    TlxColor C = Rng();
    if (Opaque) C |= 0xFF000000u;
    if (KeyEvery > 0 && Rng() % KeyEvery == 0) C = (C & 0xFF000000u) | TransparentKeyColor;
    B->Bits()[I] = C;
  }
  return B;
}

// Copies the pixels and the AlphaBlend and Transparent flags, so two Frames built from clones of
// one picture start alike.
std::unique_ptr<TlxBitmap> Clone(const TlxBitmap& From) {
  auto B = Solid(From.Width(), From.Height(), 0);
  std::copy(From.Bits(), From.Bits() + From.Width() * From.Height(), B->Bits());
  B->SetAlphaBlend(From.AlphaBlend());
  B->SetTransparent(From.Transparent());
  return B;
}

std::vector<TlxColor> PixelsOf(const TlxBitmap& B) {
  return std::vector<TlxColor>(B.Bits(), B.Bits() + B.Width() * B.Height());
}

// Makes B a 32-bit W by H picture of opaque pixels, with Grey(X, Y) copied into each of the three
// colour bytes by multiplying by 0x010101.
void FillGrey(TBitmap& B, int W, int H, const std::function<std::uint8_t(int, int)>& Grey) {
  B.SetPixelFormat(pf32bit);
  B.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y) {
    auto* Row = static_cast<std::uint32_t*>(B.ScanLine(Y));
    for (int X = 0; X < W; ++X) Row[X] = 0xFF000000u | Grey(X, Y) * 0x010101u;
  }
}

// Each value goes through the clamping setters, so an out-of-range argument is stored clamped.
std::unique_ptr<TlxAnimationRec> Settings(const std::string& Effect, int Time = 400, int Res = 1,
                                          int Tiles = 1, TlxRotation Rotation = krNone) {
  auto A = std::make_unique<TlxAnimationRec>();
  A->SetEffect(Effect);
  A->SetTime(Time);
  A->SetResolution(Res);
  A->SetTileCount(Tiles);
  A->SetRotation(Rotation);
  return A;
}

// One tick of the shared timer, delivered at once.
void Tick() { MultiTimer()->OnTimer()(MultiTimer()); }

// A slot made ready as a start makes it, without the timer and a canvas.
struct Frame {
  std::unique_ptr<TlxBitmap> Source;
  std::unique_ptr<TlxBitmap> Dest;
  std::unique_ptr<TlxAnimationRec> Anim;
  TlxMultiSlot Slot;
  bool Ready = false;

  Frame(std::unique_ptr<TlxBitmap> S, std::unique_ptr<TlxBitmap> D,
        std::unique_ptr<TlxAnimationRec> A)
      : Source(std::move(S)), Dest(std::move(D)), Anim(std::move(A)) {
    // Does what a start does before its first tick; Ready is false when the effect or the pictures
    // are refused.
    Ready = PrepareSlot(Slot, Source.get(), Dest.get(), Anim.get());
  }
  ~Frame() { ReleaseSlot(Slot); }
  void Compose(int Percent) { ComposeSlotFrame(Slot, static_cast<std::uint8_t>(Percent)); }
  // Reads a pixel of the last composed frame, in the work image's coordinates.
  TlxColor Work(int X, int Y) const { return Slot.WorkImage->GetPixel(X, Y); }
};

class Engine : public ::testing::Test {
 protected:
  void SetUp() override { UseVirtualClock(true); }
  // Slots are process-wide: leave none running for the next test.
  void TearDown() override {
    for (int I = 0; I < MultiSlotCount; ++I) StopMultiAnimation(I, false);
  }
};

// ---- Registry --------------------------------------------------------------------------------

TEST_F(Engine, EffectNamesListTheTwoSpecialLabelsThenEveryEntryInRegistrationOrder) {
  // The two special labels come first, then 54 mask effects, 2 slide effects and 4 manual effects:
  // 62 names in all.
  std::vector<std::string> Expected = {RandomEffectLabel, BitmapEffectLabel};
  for (const TlxMaskEffect& E : kMaskEffects)
    Expected.push_back(std::string("[ FADE ] - ") + E.Name);
  for (const char* N : {"Interlace", "Corner"}) Expected.push_back(std::string("[ SLIDE ] - ") + N);
  for (const char* N : {"Slide", "Push", "Blur", "SlideBack"})
    Expected.push_back(std::string("[ MANUAL ] - ") + N);
  ASSERT_EQ(Expected.size(), 62u);
  EXPECT_EQ(EffectNames(), Expected);

  TlxProcList* List = ProcList();
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->Count(), 60);
  for (int I = 0; I < List->Count(); ++I) {
    const TlxProcItem* Item = List->Items(I);
    EXPECT_EQ(Item->Name(), Expected[I + 2]);
    // Kinds follow the registration blocks: items 0 to 53 are fade, 54 and 55 slide, and 56 to 59
    // manual.
    const TlxProcKind Kind = I < 54 ? pkFade : I < 56 ? pkSlide : pkManual;
    EXPECT_EQ(Item->Kind(), Kind) << Item->Name();
    if (I < 54) {
      EXPECT_EQ(Item->Proc().Mask, kMaskEffects[I].Proc) << Item->Name();
    }
  }
  // The last item is the manual SlideBack entry.
  EXPECT_EQ(List->Items(59)->Proc().Manual, &SlideBackEffect);
}

TEST_F(Engine, LookupIgnoresCaseAndAcceptsTheBareName) {
  struct Case {
    const char* Index;
    const char* Found;  // the label of the entry found, or null
  };
  // A full label matches in any letter case, and so does the bare name after the prefix. A wrong
  // prefix, a changed space, a partial name, an empty string and the two special labels match
  // nothing.
  const Case Cases[] = {
      {"[ FADE ] - Fade", "[ FADE ] - Fade"},
      {"[ fade ] - fade", "[ FADE ] - Fade"},
      {"[ FaDe ] - FADE", "[ FADE ] - Fade"},
      {"fade", "[ FADE ] - Fade"},
      {"FADE", "[ FADE ] - Fade"},
      {"pixel FADE", "[ FADE ] - Pixel fade"},
      {"[ manual ] - blur", "[ MANUAL ] - Blur"},
      {"slide", "[ MANUAL ] - Slide"},
      {"CORNER", "[ SLIDE ] - Corner"},
      {"[ SLIDE ] - Fade", nullptr},  // the wrong kind's prefix
      {"[ FADE ] -Fade", nullptr},
      {" Fade", nullptr},
      {"Fade ", nullptr},
      {"Fad", nullptr},
      {"[ FADE ] - ", nullptr},
      {"", nullptr},
      {BitmapEffectLabel, nullptr},
      {RandomEffectLabel, nullptr},
  };
  for (const Case& C : Cases) {
    const TlxProcItem* Item = ProcList()->GetProcs(C.Index);
    if (C.Found) {
      ASSERT_NE(Item, nullptr) << C.Index;
      EXPECT_EQ(Item->Name(), C.Found) << C.Index;
    } else {
      EXPECT_EQ(Item, nullptr) << C.Index;
    }
    // Procs must give the same result as GetProcs for every input, whether found or not.
    EXPECT_EQ(ProcList()->Procs(C.Index), Item) << C.Index;
  }
}

// Do-nothing procedures of each signature, used only as values to register.
void UnusedMask(std::uint8_t*, int, int, std::uint8_t) {}
void UnusedManual(TlxBitmap*, TlxBitmap*, TlxAnimationRec*, std::uint8_t) {}

TEST_F(Engine, RefusedRegistrationRaisesWithTheNameAndLeavesTheRegistryAlone) {
  struct Case {
    const char* Name;
    TlxProcKind Kind;
    TlxProc Proc;
  };
  // Each entry clashes with an existing one: a name that differs only in case, a name of another
  // kind, or a procedure already registered under another name.
  const Case Cases[] = {
      {"fade", pkFade, TlxProc(&UnusedMask)},           // a bare name in another case
      {"INTERLACE", pkManual, TlxProc(&UnusedManual)},  // of another kind
      {"Brand new", pkFade, TlxProc(&Fade)},            // a procedure registered already
      {"Another one", pkManual, TlxProc(&BlurEffect)},
  };
  const std::vector<std::string> Before = EffectNames();
  auto Labels = [] {
    std::vector<std::string> L;
    for (int I = 0; I < ProcList()->Count(); ++I) L.push_back(ProcList()->Items(I)->Name());
    return L;
  };
  const std::vector<std::string> LabelsBefore = Labels();
  for (const Case& C : Cases) {
    try {
      RegisterEffectProc(C.Name, C.Kind, C.Proc);
      ADD_FAILURE() << C.Name << " was registered";
    } catch (const EProcItemError& E) {
      // The message names the refused entry, and its text is compared exactly.
      EXPECT_EQ(E.Message(), std::string("Effect procedute ") + C.Name + " already exists in list");
    }
  }
  // A refused registration adds nothing, either to the list or to EffectNames.
  EXPECT_EQ(Labels(), LabelsBefore);
  EXPECT_EQ(EffectNames(), Before);
}

// A procedure that is not of the entry's kind, or none, could never be called right.
TEST_F(Engine, RegistrationOfAProcedureOfAnotherKindOrOfNoneIsRefused) {
  struct Case {
    const char* Name;
    TlxProcKind Kind;
    TlxProc Proc;
  };
  // Both has a mask procedure and a manual procedure set at once; it is refused just as an empty
  // TlxProc is.
  TlxProc Both(&UnusedMask);
  Both.Manual = &UnusedManual;
  const Case Cases[] = {
      {"Mask as manual", pkManual, TlxProc(&UnusedMask)},
      {"Manual as fade", pkFade, TlxProc(&UnusedManual)},
      {"Manual as slide", pkSlide, TlxProc(&UnusedManual)},
      {"Nothing", pkFade, TlxProc()},
      {"Two at once", pkFade, Both},
  };
  const int Count = ProcList()->Count();
  for (const Case& C : Cases) {
    try {
      RegisterEffectProc(C.Name, C.Kind, C.Proc);
      ADD_FAILURE() << C.Name << " was registered";
    } catch (const EProcItemError& E) {
      EXPECT_EQ(E.Message(),
                std::string("Effect procedure ") + C.Name + " does not match its kind");
    }
    TlxProcList Own;
    // A separate TlxProcList refuses the same item in Add and stays empty, so the refusal does not
    // depend on RegisterEffectProc.
    EXPECT_THROW(Own.Add(std::make_unique<TlxProcItem>(C.Kind, C.Proc, C.Name)), EProcItemError);
    EXPECT_EQ(Own.Count(), 0);
  }
  EXPECT_EQ(ProcList()->Count(), Count);
}

// ---- Settings and stopwatch ------------------------------------------------------------------

TEST_F(Engine, SettingsStartWithTheirDefaultsAndSettersClampToTheirRanges) {
  TlxAnimationRec A;
  // A new record carries the random label and has a Bitmap that exists but is empty.
  EXPECT_EQ(A.Effect(), RandomEffectLabel);
  EXPECT_FALSE(A.Enabled());
  EXPECT_EQ(A.Time(), 400);
  EXPECT_EQ(A.Resolution(), 1);
  EXPECT_EQ(A.TileCount(), 1);
  EXPECT_EQ(A.Rotation(), krNone);
  ASSERT_NE(A.Bitmap(), nullptr);
  EXPECT_TRUE(A.Bitmap()->Empty());

  struct Case {
    void (TlxAnimationRec::*Set)(int);
    int (TlxAnimationRec::*Get)() const;
    int Value, ReadBack;
  };
  // Ranges: Time 50 to 9000, Resolution 1 to 10, TileCount 1 to 20. Values inside a range, such as
  // 51 or 7, are kept as set.
  const Case Cases[] = {
      {&TlxAnimationRec::SetTime, &TlxAnimationRec::Time, 20000, 9000},
      {&TlxAnimationRec::SetTime, &TlxAnimationRec::Time, 10, 50},
      {&TlxAnimationRec::SetTime, &TlxAnimationRec::Time, -1, 50},
      {&TlxAnimationRec::SetTime, &TlxAnimationRec::Time, 51, 51},
      {&TlxAnimationRec::SetTime, &TlxAnimationRec::Time, 9000, 9000},
      {&TlxAnimationRec::SetResolution, &TlxAnimationRec::Resolution, 0, 1},
      {&TlxAnimationRec::SetResolution, &TlxAnimationRec::Resolution, 11, 10},
      {&TlxAnimationRec::SetResolution, &TlxAnimationRec::Resolution, 7, 7},
      {&TlxAnimationRec::SetTileCount, &TlxAnimationRec::TileCount, 25, 20},
      {&TlxAnimationRec::SetTileCount, &TlxAnimationRec::TileCount, -4, 1},
      {&TlxAnimationRec::SetTileCount, &TlxAnimationRec::TileCount, 20, 20},
  };
  for (const Case& C : Cases) {
    TlxAnimationRec R;
    (R.*C.Set)(C.Value);
    EXPECT_EQ((R.*C.Get)(), C.ReadBack) << "set " << C.Value;
    // Setting the value again (now different from the clamped one) clamps again.
    (R.*C.Set)(C.Value);
    EXPECT_EQ((R.*C.Get)(), C.ReadBack) << "set twice " << C.Value;
  }
}

// Values that the setters would clamp, written straight into the fields.
struct RawSettings : TlxAnimationRec {
  // The subclass writes the protected fields directly, past the setters, so Assign can be shown to
  // copy out-of-range values as they are.
  RawSettings() {
    FTime = 7;
    FResolution = 0;
    FTileCount = 99;
    FEnabled = true;
    FEffect = "[ MANUAL ] - Push";
    FRotation = krRotate270;
    FBitmap->SetSize(3, 2);
  }
};

TEST_F(Engine, AssignCopiesEveryFieldWithoutClamping) {
  RawSettings From;
  TlxAnimationRec To;
  To.Assign(&From);
  EXPECT_EQ(To.Time(), 7);
  EXPECT_EQ(To.Resolution(), 0);
  EXPECT_EQ(To.TileCount(), 99);
  EXPECT_TRUE(To.Enabled());
  EXPECT_EQ(To.Effect(), "[ MANUAL ] - Push");
  EXPECT_EQ(To.Rotation(), krRotate270);
  EXPECT_EQ(To.Bitmap()->Width(), 3);
  EXPECT_EQ(To.Bitmap()->Height(), 2);
  // The bitmap is copied into To's own bitmap, not shared.
  EXPECT_NE(To.Bitmap(), From.Bitmap());
  // Any other source goes to the inherited Assign, which refuses it.
  TBitmap Other;
  EXPECT_THROW(To.Assign(&Other), EConvertError);
}

TEST_F(Engine, SettingsAreRegisteredForStreaming) {
  const TClassInfo* Info = FindClass("TlxAnimationRec");
  ASSERT_NE(Info, nullptr);
  // Create(nullptr) makes an object with no owner; the unique_ptr frees it.
  std::unique_ptr<TComponent> Made(Info->Create(nullptr));
  ASSERT_NE(dynamic_cast<TlxAnimationRec*>(Made.get()), nullptr);
  // Start-up also declares the published properties.
  const TClassProps* Props = FindClassProps("TlxAnimationRec");
  ASSERT_NE(Props, nullptr);
  EXPECT_NE(Props->FindProperty("Time"), nullptr);
}

TEST_F(Engine, StopwatchMeasuresTheClock) {
  std::unique_ptr<TlxTimer> Watch;
  // Stopping a watch that was never started gives 0.
  EXPECT_EQ(StopTimer(Watch), 0.0f);
  StartTimer(Watch);
  ASSERT_NE(Watch, nullptr);
  AdvanceVirtualClockMs(250);
  // 250 ms of virtual clock reads back as 0.25 seconds.
  EXPECT_NEAR(StopTimer(Watch), 0.25f, 1e-6);
  TlxTimer* Same = Watch.get();
  StartTimer(Watch);  // restarts the timer it holds
  EXPECT_EQ(Watch.get(), Same);
  EXPECT_NEAR(StopTimer(Watch), 0.0f, 1e-9);
}

// ---- Slots and the timer ---------------------------------------------------------------------

// Fade of white over black leaves the blend value itself in every colour byte.
TEST_F(Engine, Time400ShowsFiveToHundredPercentOnTwentyTicksThenFreesTheSlot) {
  auto Source = Solid(8, 6, kBlack);
  auto Dest = Solid(8, 6, kWhite);
  auto Target = Solid(8, 6, 0xFF123456u);
  auto Anim = Settings(kFade, 400);
  // -1 asks for any free slot; a slot obtained this way is not Reserved, unlike one from
  // ReserveAniIndex.
  const int I =
      StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), -1);
  ASSERT_GE(I, 0);
  ASSERT_TRUE(IsMultiAnimationActive(I));
  EXPECT_TRUE(MultiTimer()->Enabled());
  EXPECT_FALSE(MultiSlots(I).Reserved);
  for (int Step = 1; Step <= 20; ++Step) {
    SCOPED_TRACE("tick " + std::to_string(Step));
    ASSERT_TRUE(IsMultiAnimationActive(I));
    Tick();
    const int Percent = 5 * Step;
    // For example, tick 1 is 5 percent, where 12.75 rounds to 13, and tick 2 is 10 percent, where
    // 25.5 rounds to the even 26.
    const TlxColor Level = static_cast<TlxColor>(RoundEven(Percent / 100.0 * 255));
    EXPECT_EQ(PixelsOf(*Target), std::vector<TlxColor>(48, 0xFF000000u | Level * 0x010101u));
  }
  EXPECT_FALSE(IsMultiAnimationActive(I));
  EXPECT_FALSE(AnyMultiAnimationActive());
  EXPECT_FALSE(MultiTimer()->Enabled());
  // The finished slot has dropped its work image and its mask.
  EXPECT_EQ(MultiSlots(I).WorkImage, nullptr);
  EXPECT_TRUE(MultiSlots(I).Mask.empty());
  // A freed slot is not stepped again.
  const auto Last = PixelsOf(*Target);
  // One more tick after the end leaves the target as it was.
  Tick();
  EXPECT_EQ(PixelsOf(*Target), Last);
}

// The final draw shows the destination as it is, also where the last frame left a mask
// alpha in it.
TEST_F(Engine, StopWithShowFinalShowsThePlainDestinationAfterAMaskFrame) {
  for (const char* Effect : {"[ FADE ] - Fade", "[ FADE ] - SmoothDiagonal"}) {
    auto Source = Solid(5, 4, kBlack);
    // Opaque noise, so any alpha a frame left in the destination would make it differ from Plain.
    auto Dest = Noise(5, 4, 9, 0, /*Opaque=*/true);
    const auto Plain = PixelsOf(*Dest);
    auto Target = Solid(5, 4, 0xFF123456u);
    auto Anim = Settings(Effect, 1000);
    const int I =
        StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), -1);
    ASSERT_GE(I, 0);
    Tick();
    // Checks that the first tick really drew a frame other than the destination before stopping.
    ASSERT_NE(PixelsOf(*Target), Plain);
    StopMultiAnimation(I, true);
    EXPECT_EQ(PixelsOf(*Target), Plain) << Effect;
  }
}

TEST_F(Engine, StopWithShowFinalDrawsTheDestinationAndWithoutItLeavesTheFrame) {
  for (bool ShowFinal : {false, true}) {
    auto Source = Solid(5, 4, kBlack);
    auto Dest = Solid(5, 4, kWhite);
    auto Target = Solid(9, 9, 0xFF123456u);
    auto Anim = Settings("[ MANUAL ] - Slide", 1000);
    const int I =
        StartMultiAnimation(Target->Canvas(), 2, 3, Source.get(), Dest.get(), Anim.get(), -1);
    ASSERT_GE(I, 0);
    Tick();
    // One 20 ms tick of a 1000 ms slide is about 2 percent, so the frame is not yet white.
    const TlxColor Partial = Target->GetPixel(2, 3);
    ASSERT_NE(Partial, kWhite);
    StopMultiAnimation(I, ShowFinal);
    EXPECT_FALSE(IsMultiAnimationActive(I));
    EXPECT_FALSE(MultiTimer()->Enabled());
    for (int Y = 0; Y < 9; ++Y)
      for (int X = 0; X < 9; ++X) {
        const bool Inside = X >= 2 && X < 7 && Y >= 3 && Y < 7;
        // Outside the covered area the target keeps its own colour. Inside, it is white after a
        // final draw; without one, the whole area still has the colour of the partial frame.
        const TlxColor Want = !Inside ? 0xFF123456u : ShowFinal ? kWhite : Partial;
        ASSERT_EQ(Target->GetPixel(X, Y), Want) << X << "," << Y << " final " << ShowFinal;
      }
  }
}

TEST_F(Engine, NoTransitionStartsWithoutAnEffectOrPictures) {
  auto Source = Solid(6, 5, kBlack);
  auto Dest = Solid(6, 5, kWhite);
  auto Empty = std::make_unique<TlxBitmap>();
  struct Case {
    const char* What;
    const char* Effect;
    TlxBitmap* Source;
    TlxBitmap* Dest;
  };
  // Each start fails quietly: an index is still returned, but the slot is not active, the timer
  // stays off, and PlayAnimation draws nothing. The random label is accepted only in its exact
  // letter case.
  const Case Cases[] = {
      {"unknown label", "[ FADE ] - NoSuchEffect", Source.get(), Dest.get()},
      {"unknown bare name", "Nothing", Source.get(), Dest.get()},
      {"random label not exact", "[ random ] - random selection", Source.get(), Dest.get()},
      {"no source", kFade.c_str(), nullptr, Dest.get()},
      {"no destination", kFade.c_str(), Source.get(), nullptr},
      {"empty source", kFade.c_str(), Empty.get(), Dest.get()},
      {"empty destination", kFade.c_str(), Source.get(), Empty.get()},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    auto Target = Noise(6, 5, 7, 0);
    const auto Before = PixelsOf(*Target);
    auto Anim = Settings(C.Effect);
    const int I = StartMultiAnimation(Target->Canvas(), 0, 0, C.Source, C.Dest, Anim.get(), -1);
    EXPECT_GE(I, 0);
    EXPECT_FALSE(IsMultiAnimationActive(I));
    EXPECT_FALSE(MultiTimer()->Enabled());
    Tick();
    PlayAnimation(Target->Canvas(), 0, 0, C.Source, C.Dest, Anim.get());
    EXPECT_EQ(PixelsOf(*Target), Before);
  }
}

TEST_F(Engine, PlayAnimationReturnsWhenTheTransitionHasEndedOnTheVirtualClock) {
  auto Source = Solid(6, 5, kBlack);
  auto Dest = Noise(6, 5, 3, 0, /*Opaque=*/true);
  auto Target = Solid(10, 8, 0xFF123456u);
  // The bare name finds the registered SmoothDiagonal entry.
  auto Anim = Settings("SmoothDiagonal", 200);
  // On the virtual clock, Took measures the ticks PlayAnimation waited for.
  const std::uint64_t Start = GetTickCount64();
  PlayAnimation(Target->Canvas(), 3, 2, Source.get(), Dest.get(), Anim.get());
  const std::uint64_t Took = GetTickCount64() - Start;
  EXPECT_FALSE(AnyMultiAnimationActive());
  EXPECT_FALSE(MultiTimer()->Enabled());
  // Time / 20 ticks of 20 ms each.
  EXPECT_GE(Took, 200u - 20u);
  EXPECT_LE(Took, 200u + 20u);
  // The last frame, at 100 percent, is the destination.
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 10; ++X) {
      // The destination is drawn at (3, 2), covering X 3 to 8 and Y 2 to 6 of the 10 by 8 target.
      const bool Inside = X >= 3 && X < 9 && Y >= 2 && Y < 7;
      ASSERT_EQ(Target->GetPixel(X, Y), Inside ? Dest->GetPixel(X - 3, Y - 2) : 0xFF123456u)
          << X << "," << Y;
    }
}

TEST_F(Engine, SlotsAnimateSideBySideInOneTick) {
  auto SourceA = Solid(4, 4, kBlack), DestA = Solid(4, 4, kWhite), TargetA = Solid(4, 4, 0);
  auto SourceB = Solid(4, 4, kBlack), DestB = Solid(4, 4, kWhite), TargetB = Solid(4, 4, 0);
  // The 100 ms fade ends after 5 ticks and the 200 ms fade after 10.
  auto Fast = Settings(kFade, 100), Slow = Settings(kFade, 200);
  const int A =
      StartMultiAnimation(TargetA->Canvas(), 0, 0, SourceA.get(), DestA.get(), Fast.get(), -1);
  const int B =
      StartMultiAnimation(TargetB->Canvas(), 0, 0, SourceB.get(), DestB.get(), Slow.get(), -1);
  ASSERT_GE(A, 0);
  // The second start gets a higher index than the first.
  ASSERT_GT(B, A);
  for (int Step = 1; Step <= 5; ++Step) Tick();
  EXPECT_FALSE(IsMultiAnimationActive(A));
  EXPECT_TRUE(IsMultiAnimationActive(B));
  EXPECT_TRUE(MultiTimer()->Enabled());
  // After 5 ticks, A has ended on white while B is halfway.
  EXPECT_EQ(TargetA->GetPixel(0, 0), kWhite);
  EXPECT_EQ(TargetB->GetPixel(0, 0), 0xFF000000u | 128u * 0x010101u);  // 50 percent
  for (int Step = 6; Step <= 10; ++Step) Tick();
  EXPECT_FALSE(IsMultiAnimationActive(B));
  EXPECT_FALSE(MultiTimer()->Enabled());
}

// The slot table is process-wide, so the tests that exhaust it or register their own effects
// run in a fresh process of their own.
class EngineDeathTest : public Engine {
 protected:
  void SetUp() override {
    // The threadsafe style runs each death-test body in a newly started copy of the test program,
    // so its changes to the slot table and the registry stay in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::SetUp();
  }
};

TEST_F(EngineDeathTest, The202ndReservationFindsNoSlotAndAnonymousStartsGetNone) {
  // Runs in the child process. Only the exit code reaches EXPECT_EXIT, so the child exits with 1
  // when any expectation failed.
  auto Body = [] {
    UseVirtualClock(true);
    int Before = 0;
    // Slots already reserved before the loop are counted, so the total can be checked.
    for (int I = 0; I < MultiSlotCount; ++I) Before += MultiSlots(I).Reserved ? 1 : 0;
    int Previous = -1, Count = 0;
    // Reserves until none is left; each new index is higher than the one before.
    for (int Index = ReserveAniIndex(); Index != -1; Index = ReserveAniIndex()) {
      EXPECT_GT(Index, Previous);
      EXPECT_TRUE(MultiSlots(Index).Reserved);
      Previous = Index;
      ++Count;
    }
    // Every slot is now reserved, so a start with -1 finds none.
    EXPECT_EQ(Before + Count, MultiSlotCount);
    EXPECT_EQ(ReserveAniIndex(), -1);
    EXPECT_EQ(FindFreeAniIndex(), -1);

    auto Source = Solid(4, 3, kBlack), Dest = Solid(4, 3, kWhite), Target = Noise(4, 3, 1, 0);
    const auto Before2 = PixelsOf(*Target);
    auto Anim = Settings(kFade);
    EXPECT_EQ(StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), -1),
              -1);
    PlayAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get());
    EXPECT_EQ(PixelsOf(*Target), Before2);
    // The owner of a reserved index still animates in it.
    EXPECT_EQ(StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), 7),
              7);
    EXPECT_TRUE(IsMultiAnimationActive(7));
    StopMultiAnimation(7, false);
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(Body(), ::testing::ExitedWithCode(0), "");
}

// A registered probe that records the percents it is called with and, when asked, ticks
// again from inside its step or throws.
std::vector<int> GPercents;
bool GNestTick = false;
bool GThrow = false;

// Registered as a fade, it ignores the mask buffer and only records the percent. Each flag acts
// once and is reset before it acts, so the nested Tick does not nest again and a throw happens
// only once.
void ProbeMask(std::uint8_t*, int, int, std::uint8_t Percent) {
  GPercents.push_back(Percent);
  if (GNestTick) {
    GNestTick = false;
    Tick();
  }
  if (GThrow) {
    GThrow = false;
    throw std::runtime_error("probe");
  }
}

TEST_F(EngineDeathTest, ANestedTickCountsItsTwentyMillisecondsButDoesNotComposeTheBusySlot) {
  auto Body = [] {
    UseVirtualClock(true);
    // Lookup ignores case, so the bare name "probe" finds this entry.
    RegisterEffectProc("Probe", pkFade, TlxProc(&ProbeMask));
    auto Source = Solid(4, 3, kBlack), Dest = Solid(4, 3, kWhite), Target = Solid(4, 3, 0);
    auto Anim = Settings("probe", 400);
    const int I =
        StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), -1);
    EXPECT_GE(I, 0);
    // The first tick composes 5 percent and, inside that step, runs a second tick.
    GNestTick = true;
    Tick();
    // The nested tick moved time on but did not call the probe again, because the slot was still
    // busy with the outer step.
    EXPECT_EQ(GPercents, (std::vector<int>{5}));
    EXPECT_FALSE(MultiSlots(I).Busy);
    Tick();  // 20.01 + 20 (nested) + 20 ms
    // 60.01 of 400 ms is 15 percent.
    EXPECT_EQ(GPercents, (std::vector<int>{5, 15}));
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(Body(), ::testing::ExitedWithCode(0), "");
}

// A failing step would fail again on every tick: its slot ends with the destination shown as
// it is, the slots after it are still stepped in the same tick, and a waiter returns.
TEST_F(EngineDeathTest, AnExceptionInAStepEndsOnlyItsSlotWithTheDestinationAsLastFrame) {
  auto Body = [] {
    UseVirtualClock(true);
    RegisterEffectProc("Probe", pkFade, TlxProc(&ProbeMask));
    // Opaque noise destination, so the last frame can be compared with Dest pixel by pixel.
    auto Source = Solid(4, 3, kBlack), Dest = Noise(4, 3, 5, 0, /*Opaque=*/true);
    auto Target = Solid(4, 3, 0);
    auto SourceB = Solid(4, 3, kBlack), DestB = Solid(4, 3, kWhite), TargetB = Solid(4, 3, 0);
    auto Anim = Settings("[ FADE ] - Probe", 400), Fade = Settings(kFade, 400);
    const int I =
        StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Anim.get(), -1);
    const int J =
        StartMultiAnimation(TargetB->Canvas(), 0, 0, SourceB.get(), DestB.get(), Fade.get(), -1);
    EXPECT_GE(I, 0);
    EXPECT_GT(J, I);
    GThrow = true;
    // The exception does not leave the tick.
    EXPECT_NO_THROW(Tick());
    EXPECT_FALSE(IsMultiAnimationActive(I));
    EXPECT_FALSE(MultiSlots(I).Busy);
    EXPECT_EQ(MultiSlots(I).WorkImage, nullptr);
    EXPECT_EQ(PixelsOf(*Target), PixelsOf(*Dest));
    // The other slot took its step of the same tick: 5 percent of white over black.
    EXPECT_TRUE(IsMultiAnimationActive(J));
    // 5 percent of 255 is 12.75, which rounds to 13.
    EXPECT_EQ(TargetB->GetPixel(0, 0), 0xFF000000u | 13u * 0x010101u);
    Tick();
    // The ended slot is not stepped again, so the probe still has only its one call.
    EXPECT_EQ(GPercents, (std::vector<int>{5}));
    // 10 percent of 255 is 25.5, which rounds to the even 26.
    EXPECT_EQ(TargetB->GetPixel(0, 0), 0xFF000000u | 26u * 0x010101u);
    StopMultiAnimation(J, false);

    // Waiting for a failing transition takes one tick, not its whole time.
    auto Long = Settings("[ FADE ] - Probe", 9000);
    GThrow = true;
    const std::uint64_t Start = GetTickCount64();
    PlayAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Long.get());
    // 40 ms is two ticks, far below the 9000 ms the transition would take.
    EXPECT_LE(GetTickCount64() - Start, 40u);
    EXPECT_FALSE(AnyMultiAnimationActive());
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(Body(), ::testing::ExitedWithCode(0), "");
}

// Clearing the registry ends the transitions that use its entries; later ticks touch nothing
// of them, and the cleared labels no longer start anything.
TEST_F(EngineDeathTest, ClearingTheRegistryStopsTheSlotsThatUseItsEntries) {
  auto Body = [] {
    UseVirtualClock(true);
    auto Source = Solid(4, 3, kBlack), Dest = Solid(4, 3, kWhite), Target = Solid(4, 3, 0);
    auto Fade = Settings(kFade, 400), Slide = Settings("[ MANUAL ] - Slide", 400);
    const int I =
        StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Fade.get(), -1);
    const int J =
        StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Slide.get(), -1);
    Tick();
    const auto Shown = PixelsOf(*Target);
    // Clearing stops both slots that point at registry entries, the fade and the manual one.
    ProcList()->Clear();
    EXPECT_EQ(ProcList()->Count(), 0);
    EXPECT_FALSE(IsMultiAnimationActive(I));
    EXPECT_FALSE(IsMultiAnimationActive(J));
    // The stopped slot no longer refers to the cleared entry.
    EXPECT_EQ(MultiSlots(I).Item, nullptr);
    EXPECT_FALSE(MultiTimer()->Enabled());
    Tick();
    EXPECT_EQ(PixelsOf(*Target), Shown);
    // A start with the cleared label still returns an index, but nothing runs.
    EXPECT_GE(StartMultiAnimation(Target->Canvas(), 0, 0, Source.get(), Dest.get(), Fade.get(), -1),
              0);
    EXPECT_FALSE(AnyMultiAnimationActive());
    // Registering works again on the empty registry.
    RegisterEffectProc("Probe", pkFade, TlxProc(&ProbeMask));
    EXPECT_EQ(ProcList()->Count(), 1);
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(Body(), ::testing::ExitedWithCode(0), "");
}

// ---- What a frame shows ----------------------------------------------------------------------

TEST_F(Engine, AKeyColourDestinationPixelNeverReplacesTheSource) {
  struct Case {
    std::string Effect;
    int Percent;
  };
  const Case Cases[] = {
      {kFade, 50},
      {kFade, 100},
      {"SmoothDown", 100},
      {BitmapEffectLabel, 100},
      {"[ MANUAL ] - Slide", 100},
      {"[ MANUAL ] - Push", 100},
  };
  for (const Case& C : Cases)
    for (TlxRotation Rot : {krNone, krRotate90}) {
      SCOPED_TRACE(C.Effect + " at " + std::to_string(C.Percent) + " rotation " +
                   std::to_string(Rot));
      // Opaque pictures drawn at resolution 2, with about one destination pixel in five of the key
      // colour, both unturned and turned by 90 degrees.
      Frame F(Noise(23, 17, 11, 0, true), Noise(23, 17, 12, 5, true),
              Settings(C.Effect, 400, 2, 1, Rot));
      ASSERT_TRUE(F.Ready);
      const auto Dest = PixelsOf(*F.Dest);
      F.Compose(C.Percent);
      int Keys = 0;
      for (int Y = 0; Y < 17; ++Y)
        for (int X = 0; X < 23; ++X) {
          const TlxColor D = Dest[Y * 23 + X];
          // Only the colour bytes are compared with the key; the alpha drawn by Noise is ignored
          // here.
          if ((D & 0x00FFFFFFu) == TransparentKeyColor) {
            ++Keys;
            // A key pixel shows the source at any percent; at 100 percent every other pixel shows
            // the destination.
            ASSERT_EQ(F.Work(X, Y), F.Source->GetPixel(X, Y)) << X << "," << Y;
          } else if (C.Percent == 100) {
            ASSERT_EQ(F.Work(X, Y), D) << X << "," << Y;
          }
        }
      // Makes sure the seed produced key pixels, since otherwise the check above would test
      // nothing.
      EXPECT_GT(Keys, 0);
    }
}

// Rows of a SlideDown frame of white over black are all source or all destination.
std::vector<bool> DestinationRows(Frame& F) {
  std::vector<bool> Rows;
  const int W = F.Source->Width();
  for (int Y = 0; Y < F.Source->Height(); ++Y) {
    const TlxColor First = F.Work(0, Y);
    // Every row must be a single colour, black or white, for the row counts below to mean
    // anything.
    for (int X = 1; X < W; ++X) EXPECT_EQ(F.Work(X, Y), First) << X << "," << Y;
    EXPECT_TRUE(First == kWhite || First == kBlack) << std::hex << First;
    Rows.push_back(First == kWhite);
  }
  return Rows;
}

TEST_F(Engine, Rotation180RunsATopToBottomWipeBottomToTop) {
  for (int Percent : {20, 50, 80}) {
    SCOPED_TRACE(Percent);
    Frame Down(Solid(40, 30, kBlack), Solid(40, 30, kWhite), Settings("SlideDown"));
    Frame Up(Solid(40, 30, kBlack), Solid(40, 30, kWhite),
             Settings("SlideDown", 400, 1, 1, krRotate180));
    ASSERT_TRUE(Down.Ready && Up.Ready);
    Down.Compose(Percent);
    Up.Compose(Percent);
    const std::vector<bool> D = DestinationRows(Down), U = DestinationRows(Up);
    const auto CountD = std::count(D.begin(), D.end(), true);
    const auto CountU = std::count(U.begin(), U.end(), true);
    // The wipe must be partial at each percent checked, so the frame has both kinds of rows.
    ASSERT_GT(CountD, 0);
    ASSERT_LT(CountD, 30);
    // krNone: the destination covers the top rows; krRotate180: as many bottom rows.
    for (int Y = 0; Y < 30; ++Y) {
      // In Down the white rows are the first CountD; in Up they are the last CountU.
      EXPECT_EQ(D[Y], Y < CountD) << Y;
      EXPECT_EQ(U[Y], Y >= 30 - CountU) << Y;
    }
    EXPECT_LE(std::abs(static_cast<int>(CountD - CountU)), 1);
  }
}

TEST_F(Engine, TileCountTwoRepeatsThePatternInFourQuadrants) {
  for (int Res : {1, 2}) {
    SCOPED_TRACE("resolution " + std::to_string(Res));
    const int W = 41, H = 31;
    Frame F(Solid(W, H, kBlack), Solid(W, H, kWhite), Settings("Plasma", 400, Res, 2));
    ASSERT_TRUE(F.Ready);
    F.Compose(50);
    // Tiles are MaskWidth x Resolution pixels wide.
    const int TW = F.Slot.MaskWidth * Res, TH = F.Slot.MaskHeight * Res;
    // Both tile sizes must be smaller than the picture, so a second tile exists to compare
    // against.
    ASSERT_LT(TW, W);
    ASSERT_LT(TH, H);
    std::set<TlxColor> Seen;
    for (int Y = 0; Y < TH; ++Y)
      for (int X = 0; X < TW; ++X) {
        const TlxColor P = F.Work(X, Y);
        Seen.insert(P);
        // Each pixel of the first tile must repeat one tile to the right, one tile down and one
        // tile diagonally, wherever those lie inside the picture.
        if (X + TW < W) {
          ASSERT_EQ(F.Work(X + TW, Y), P) << X << "," << Y;
        }
        if (Y + TH < H) {
          ASSERT_EQ(F.Work(X, Y + TH), P) << X << "," << Y;
        }
        if (X + TW < W && Y + TH < H) {
          ASSERT_EQ(F.Work(X + TW, Y + TH), P) << X << "," << Y;
        }
      }
    EXPECT_GT(Seen.size(), 2u);  // a pattern, not a flat fade
  }
}

TEST_F(Engine, ADestinationOfAnotherSizeChangesOnlyTheFramePartItCovers) {
  const std::string Effects[] = {kFade, BitmapEffectLabel, "[ SLIDE ] - Interlace",
                                 "[ MANUAL ] - Slide"};
  struct Size {
    int W, H;
  };
  for (const std::string& Effect : Effects)
    for (Size DS : {Size{12, 9}, Size{30, 21}}) {
      SCOPED_TRACE(Effect + " destination " + std::to_string(DS.W) + "x" + std::to_string(DS.H));
      // A 12 by 9 destination covers only the top left of the 20 by 16 source; a 30 by 21
      // destination covers all of it and is cut off.
      Frame F(Noise(20, 16, 5, 0, true), Noise(DS.W, DS.H, 6, 0, true), Settings(Effect));
      ASSERT_TRUE(F.Ready);
      const auto Dest = PixelsOf(*F.Dest);
      F.Compose(100);
      // The work image keeps the source's size, whatever the destination's size.
      ASSERT_EQ(F.Slot.WorkImage->Width(), 20);
      ASSERT_EQ(F.Slot.WorkImage->Height(), 16);
      for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 20; ++X) {
          const bool Covered = X < DS.W && Y < DS.H;
          // Dest is indexed with the destination's own width as the row stride.
          ASSERT_EQ(F.Work(X, Y), Covered ? Dest[Y * DS.W + X] : F.Source->GetPixel(X, Y))
              << X << "," << Y;
        }
    }
}

TEST_F(Engine, BitmapDrivenTransitionFollowsTheMapAndItsRotation) {
  const int W = 32, H = 24;
  // Left half of the map white: the destination shows there first.
  struct Case {
    TlxRotation Rotation;
    std::function<bool(int, int)> DestFirst;
  };
  const Case Cases[] = {
      {krNone, [&](int X, int) { return X < W / 2; }},
      {krRotate90, [&](int, int Y) { return Y < H / 2; }},  // read transposed
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Rotation);
    auto Anim = Settings(BitmapEffectLabel, 400, 1, 1, C.Rotation);
    // An 8 by 8 map with columns 0 to 3 white (255) and 4 to 7 black.
    FillGrey(*Anim->Bitmap(), 8, 8, [](int X, int) { return X < 4 ? 255 : 0; });
    Frame F(Solid(W, H, kBlack), Solid(W, H, kWhite), std::move(Anim));
    ASSERT_TRUE(F.Ready);
    // At 0 percent the whole frame is still the source.
    F.Compose(0);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) ASSERT_EQ(F.Work(X, Y), kBlack) << X << "," << Y;
    F.Compose(50);
    // Away from the map's edge the two halves are plain.
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        if (std::abs(X - W / 2) <= 2 && C.Rotation == krNone) continue;
        if (std::abs(Y - H / 2) <= 2 && C.Rotation == krRotate90) continue;
        ASSERT_EQ(F.Work(X, Y), C.DestFirst(X, Y) ? kWhite : kBlack) << X << "," << Y;
      }
  }
  // An empty settings picture still starts.
  Frame Empty(Solid(W, H, kBlack), Solid(W, H, kWhite), Settings(BitmapEffectLabel));
  // The settings' Bitmap is empty here, yet the slot is prepared, and at 100 percent the
  // destination shows.
  EXPECT_TRUE(Empty.Ready);
  Empty.Compose(100);
  EXPECT_EQ(Empty.Work(3, 4), kWhite);
}

TEST_F(Engine, RandomSelectionCanPickCellAndDirectEffects) {
  auto Source = Solid(6, 5, kBlack), Dest = Solid(6, 5, kWhite);
  auto Anim = Settings(RandomEffectLabel);
  bool Slide = false, Manual = false;
  // Up to 5000 starts, stopping as soon as both a slide and a manual effect have been picked.
  for (int Start = 0; Start < 5000 && !(Slide && Manual); ++Start) {
    TlxMultiSlot Slot;
    ASSERT_TRUE(PrepareSlot(Slot, Source.get(), Dest.get(), Anim.get()));
    // On each start the random pick is never the bitmap-driven transition, and it is an entry that
    // the registry finds under its own name.
    ASSERT_FALSE(Slot.BitmapDriven);
    ASSERT_NE(Slot.Item, nullptr);
    ASSERT_EQ(ProcList()->GetProcs(Slot.Item->Name()), Slot.Item);
    Slide = Slide || Slot.Item->Kind() == pkSlide;
    Manual = Manual || Slot.Item->Kind() == pkManual;
    AdvanceVirtualClock(1);  // a new seed also where the seed comes from the virtual clock
  }
  EXPECT_TRUE(Slide);
  EXPECT_TRUE(Manual);
}

// ---- A slot lets go of what is destroyed under it --------------------------------------------

TEST_F(Engine, DestroyingTheCanvasOrAPictureStopsTheSlotAndLaterTicksTouchNothing) {
  enum Victim { kCanvas, kTargetBitmap, kBitmapUnderCanvas, kSource, kDest, kSettings };
  const struct {
    Victim What;
    const char* Name;
  } Cases[] = {{kCanvas, "canvas"},
               {kTargetBitmap, "bitmap owning the canvas"},
               {kBitmapUnderCanvas, "bitmap a separate canvas draws on"},
               {kSource, "source"},
               {kDest, "destination"},
               {kSettings, "settings"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Source = Solid(8, 6, kBlack), Dest = Solid(8, 6, kWhite), Target = Solid(8, 6, 0);
    auto Anim = Settings(kFade, 400);
    // A canvas of its own on the target surface's device context.
    std::unique_ptr<TCanvas> Separate;
    // Here the animation draws through a separate TCanvas on the target bitmap's device context,
    // so destroying either that canvas or the bitmap under it is covered.
    if (C.What == kCanvas || C.What == kBitmapUnderCanvas) {
      Separate = std::make_unique<TCanvas>();
      Separate->SetHandle(Target->DC());
    }
    TCanvas* Canvas = Separate ? Separate.get() : Target->Canvas();
    const int I = StartMultiAnimation(Canvas, 0, 0, Source.get(), Dest.get(), Anim.get(), -1);
    ASSERT_TRUE(IsMultiAnimationActive(I));
    Tick();
    // One object is destroyed after the first frame; the slot must notice and stop.
    switch (C.What) {
      case kCanvas: Separate.reset(); break;
      case kTargetBitmap: Target.reset(); break;
      case kBitmapUnderCanvas: Target.reset(); break;
      case kSource: Source.reset(); break;
      case kDest: Dest.reset(); break;
      case kSettings: Anim.reset(); break;
    }
    EXPECT_FALSE(IsMultiAnimationActive(I));
    EXPECT_FALSE(MultiTimer()->Enabled());
    EXPECT_EQ(MultiSlots(I).WorkImage, nullptr);
    // With the target destroyed there is nothing left to compare.
    const auto Shown = Target ? PixelsOf(*Target) : std::vector<TlxColor>{};
    Tick();
    Tick();
    if (Target) {
      EXPECT_EQ(PixelsOf(*Target), Shown);
    }
    // The target bitmap is gone; its device context is detached from the separate canvas before
    // that canvas is destroyed at the end of the iteration.
    if (C.What == kBitmapUnderCanvas) Separate->SetHandle(nullptr);
  }
}

// ---- The row-wise mask path against the step-by-step one -------------------------------------

TEST_F(Engine, FusedMaskCompositionIsBitIdenticalToThePlainPath) {
  const std::string Effects[] = {kFade, "SlideDown", "Plasma", "CircleSmoothOut",
                                 BitmapEffectLabel};
  struct Size {
    int W, H;
  };
  const int SW = 29, SH = 19;
  // Destinations equal to, smaller than and larger than the 29 by 19 source.
  const Size DestSizes[] = {{SW, SH}, {SW - 8, SH - 5}, {SW + 6, SH + 4}};
  std::uint32_t Seed = 1;
  // Each pixel-operations variant is used on both paths, so the two paths are compared under the
  // same variant.
  for (int V = 0; V < PixelOpsVariantCount(); ++V) {
    const TlxPixelOps& Ops = PixelOpsVariant(V);
    for (const std::string& Effect : Effects)
      for (TlxRotation Rot : {krNone, krRotate90, krRotate180, krRotate270})
        for (int Res = 1; Res <= 3; ++Res)
          for (int Tiles = 1; Tiles <= 2; ++Tiles)
            for (Size DS : DestSizes)
              for (bool TransparentSource : {false, true}) {
                SCOPED_TRACE(std::string(Ops.Name) + " " + Effect + " rotation " +
                             std::to_string(Rot) + " res " + std::to_string(Res) + " tiles " +
                             std::to_string(Tiles) + " dest " + std::to_string(DS.W) + "x" +
                             std::to_string(DS.H) + (TransparentSource ? " transparent" : ""));
                // A new seed for each combination gives every combination different noise, with
                // about one pixel in four of the key colour.
                ++Seed;
                auto Source = Noise(SW, SH, Seed * 3, 4);
                Source->SetTransparent(TransparentSource);
                auto Dest = Noise(DS.W, DS.H, Seed * 3 + 1, 4);
                auto MakeAnim = [&] {
                  auto A = Settings(Effect, 400, Res, Tiles, Rot);
                  // A 7 by 5 grey map that varies with the seed, read by the bitmap-driven effect.
                  FillGrey(*A->Bitmap(), 7, 5, [&](int X, int Y) {
                    return static_cast<std::uint8_t>((X * 37 + Y * 91 + Seed) & 0xFF);
                  });
                  return A;
                };
                // Two Frames from clones of the same pictures, because composing writes into the
                // destination and both paths must start alike.
                Frame Plain(Clone(*Source), Clone(*Dest), MakeAnim());
                Frame Fused(Clone(*Source), Clone(*Dest), MakeAnim());
                ASSERT_TRUE(Plain.Ready && Fused.Ready);
                for (int Percent : {0, 37, 64, 100}) {
                  SCOPED_TRACE(Percent);
                  ComposeSlotFrameWith(Plain.Slot, static_cast<std::uint8_t>(Percent),
                                       TlxMaskPath::Plain, Ops);
                  ComposeSlotFrameWith(Fused.Slot, static_cast<std::uint8_t>(Percent),
                                       TlxMaskPath::Fused, Ops);
                  ASSERT_EQ(PixelsOf(*Fused.Slot.WorkImage), PixelsOf(*Plain.Slot.WorkImage));
                  // The destination's pixels and its AlphaBlend flag are compared as well, since
                  // composition changes them.
                  ASSERT_EQ(PixelsOf(*Fused.Dest), PixelsOf(*Plain.Dest));
                  ASSERT_EQ(Fused.Dest->AlphaBlend(), Plain.Dest->AlphaBlend());
                }
              }
  }
}

// ---- Frames composed in bands on several threads ---------------------------------------------

// Every effect, and the bitmap-driven transition, gives the same frame (work surface and the
// destination's alpha) whether one thread composes it or several compose it in bands: small
// pictures cut into bands of a few rows (a mask row per band and fewer), every rotation, a
// tiled and a coarse grid, and a destination of another size.
TEST_F(Engine, FramesComposedInBandsAreThoseOfOneThread) {
  std::vector<std::string> Effects;
  // Every registered effect, plus the bitmap-driven label.
  for (int I = 0; I < ProcList()->Count(); ++I) Effects.push_back(ProcList()->Items(I)->Name());
  Effects.push_back(BitmapEffectLabel);
  struct Grid {
    int Res, Tiles, DW, DH;
  };
  const int SW = 37, SH = 23;
  // A plain grid; resolution 2 with 2 tiles; and resolution 3 with a destination narrower and
  // taller than the source.
  const Grid Grids[] = {{1, 1, SW, SH}, {2, 2, SW, SH}, {3, 1, SW - 6, SH + 3}};
  // Puts the thread and banding settings back to 0 when the test leaves, even through a failed
  // ASSERT, so later tests run with them.
  struct Restore {
    ~Restore() {
      SetComposeThreads(0);
      SetBandedPixels(0);
    }
  } AtEnd;
  // Set once for both Frames; the two differ only in the thread count set before each Compose.
  SetBandedPixels(1);
  std::uint32_t Seed = 7;
  for (const std::string& Effect : Effects)
    for (TlxRotation Rot : {krNone, krRotate90, krRotate180, krRotate270})
      for (Grid G : Grids) {
        SCOPED_TRACE(Effect + " rotation " + std::to_string(Rot) + " res " + std::to_string(G.Res) +
                     " tiles " + std::to_string(G.Tiles));
        ++Seed;
        auto Source = Noise(SW, SH, Seed * 3, 5, true);
        auto Dest = Noise(G.DW, G.DH, Seed * 3 + 1, 5);
        auto MakeAnim = [&] {
          auto A = Settings(Effect, 400, G.Res, G.Tiles, Rot);
          FillGrey(*A->Bitmap(), 9, 4,
                   [](int X, int Y) { return static_cast<std::uint8_t>(X * 29 + Y * 61); });
          return A;
        };
        Frame One(Clone(*Source), Clone(*Dest), MakeAnim());
        Frame Banded(Clone(*Source), Clone(*Dest), MakeAnim());
        ASSERT_TRUE(One.Ready && Banded.Ready);
        for (int Percent : {0, 33, 71, 100}) {
          SCOPED_TRACE(Percent);
          // One is composed on a single thread and Banded on three.
          SetComposeThreads(1);
          One.Compose(Percent);
          SetComposeThreads(3);  // six bands, whatever the number of cores
          Banded.Compose(Percent);
          ASSERT_EQ(PixelsOf(*Banded.Slot.WorkImage), PixelsOf(*One.Slot.WorkImage));
          ASSERT_EQ(PixelsOf(*Banded.Dest), PixelsOf(*One.Dest));
        }
      }
}

// A mask taller than a drawing band is drawn band by band also on one thread: every mask
// effect, turned and not, gives the frame of the step-by-step reference path.
TEST_F(Engine, TallMasksDrawnInBandsGiveTheFramesOfThePlainPath) {
  struct Restore {
    ~Restore() { SetComposeThreads(0); }
  } AtEnd;
  // 13 by 700 unturned and 700 by 13 turned by krRotate270, so the mask has the same shape either
  // way.
  const int SW = 13, SH = 700;
  std::uint32_t Seed = 99;
  for (const TlxMaskEffect& E : kMaskEffects)
    for (TlxRotation Rot : {krNone, krRotate270}) {
      SCOPED_TRACE(std::string(E.Name) + " rotation " + std::to_string(Rot));
      ++Seed;
      // Either way the procedure draws a mask 14 cells wide and 701 high.
      const int W = Rot == krNone ? SW : SH, H = Rot == krNone ? SH : SW;
      auto Source = Noise(W, H, Seed * 5, 6, true);
      auto Dest = Noise(W, H, Seed * 5 + 1, 6);
      const std::string Label = std::string("[ FADE ] - ") + E.Name;
      Frame Plain(Clone(*Source), Clone(*Dest), Settings(Label, 400, 1, 1, Rot));
      Frame Banded(Clone(*Source), Clone(*Dest), Settings(Label, 400, 1, 1, Rot));
      ASSERT_TRUE(Plain.Ready && Banded.Ready);
      for (int Percent : {0, 45, 100}) {
        SCOPED_TRACE(Percent);
        SetComposeThreads(1);
        // Plain uses the step-by-step reference path with the active pixel operations; Banded goes
        // through the normal Compose.
        ComposeSlotFrameWith(Plain.Slot, static_cast<std::uint8_t>(Percent), TlxMaskPath::Plain,
                             ActivePixelOps());
        Banded.Compose(Percent);
        ASSERT_EQ(PixelsOf(*Banded.Slot.WorkImage), PixelsOf(*Plain.Slot.WorkImage));
        ASSERT_EQ(PixelsOf(*Banded.Dest), PixelsOf(*Plain.Dest));
      }
    }
}

// The pool runs every band once and hands an exception of a band to the caller after all
// bands have ended.
TEST_F(Engine, BandsRunOnceEachAndAnExceptionReachesTheCaller) {
  std::vector<int> Runs(40, 0);
  // 40 bands, each counting how often it ran.
  RunBands(40, [&](int Band) { ++Runs[static_cast<std::size_t>(Band)]; });
  EXPECT_EQ(Runs, std::vector<int>(40, 1));
  std::vector<int> Ended(8, 0);
  EXPECT_THROW(RunBands(8,
                        [&](int Band) {
                          Ended[static_cast<std::size_t>(Band)] = 1;
                          // Band 3 throws, yet every band must still have run.
                          if (Band == 3) throw std::runtime_error("band");
                        }),
               std::runtime_error);
  EXPECT_EQ(Ended, std::vector<int>(8, 1));
  // The pool works again after the exception.
  RunBands(4, [&](int Band) { Ended[static_cast<std::size_t>(Band)] = 2; });
  EXPECT_EQ(Ended, (std::vector<int>{2, 2, 2, 2, 1, 1, 1, 1}));
}

// With one composing thread every band runs on the calling thread (so a frame's processor
// time is that thread's), and an exception still waits for the other bands.
TEST_F(Engine, OneComposingThreadRunsEveryBandItself) {
  struct Restore {
    ~Restore() { SetComposeThreads(0); }
  } AtEnd;
  SetComposeThreads(1);
  const std::thread::id Caller = std::this_thread::get_id();
  std::vector<int> Here(12, 0);
  RunBands(12, [&](int Band) {
    // Records 1 for a band run on the calling thread and 2 for a band run on any other thread.
    Here[static_cast<std::size_t>(Band)] = std::this_thread::get_id() == Caller ? 1 : 2;
    // Long enough for a pool worker, if one were used, to wake up and take bands.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  EXPECT_EQ(Here, std::vector<int>(12, 1));
  std::vector<int> Ended(5, 0);
  EXPECT_THROW(RunBands(5,
                        [&](int Band) {
                          Ended[static_cast<std::size_t>(Band)] = 1;
                          // Band 1 throws early; bands 2 to 4 must still run.
                          if (Band == 1) throw std::runtime_error("band");
                        }),
               std::runtime_error);
  EXPECT_EQ(Ended, std::vector<int>(5, 1));
}

// ---- ScaleMaskToAlpha ------------------------------------------------------------------------

// A mask whose bytes name their column (or row) shows which cell each pixel reads.
TEST_F(Engine, ScaleMaskToAlphaWritesOnlyAlphaInsideTheClippedRectangleInOrder) {
  const int MW = 5, MH = 4;
  // ByColumn holds each cell's column and ByRow its row, so the alpha written to a pixel tells
  // which cell it was read from.
  std::vector<std::uint8_t> ByColumn(MW * MH), ByRow(MW * MH);
  for (int Y = 0; Y < MH; ++Y)
    for (int X = 0; X < MW; ++X) {
      ByColumn[Y * MW + X] = static_cast<std::uint8_t>(X);
      ByRow[Y * MW + X] = static_cast<std::uint8_t>(Y);
    }
  struct Case {
    int DstX, DstY, Res;
  };
  // Rectangles at the origin, inside the bitmap, partly off the top left, reaching past the bottom
  // right, and wholly outside at (30, 30).
  const Case Cases[] = {{0, 0, 1}, {0, 0, 3}, {2, 1, 2}, {-4, -3, 2}, {10, 7, 3}, {30, 30, 1}};
  for (const Case& C : Cases)
    for (bool Columns : {true, false}) {
      SCOPED_TRACE(std::to_string(C.DstX) + "," + std::to_string(C.DstY) + " res " +
                   std::to_string(C.Res) + (Columns ? " columns" : " rows"));
      auto B = Noise(17, 13, 9, 0);
      const auto Before = PixelsOf(*B);
      const int DW = MW * C.Res, DH = MH * C.Res;
      // The arguments are the pixels and size of the 17 by 13 bitmap, the DW by DH rectangle at
      // (DstX, DstY), then 0, 0, and the mask's size and bytes.
      ScaleMaskToAlpha(B->Bits(), 17, 13, C.DstX, C.DstY, DW, DH, 0, 0, MW, MH,
                       (Columns ? ByColumn : ByRow).data());
      for (int Y = 0; Y < 13; ++Y) {
        int Last = -1;
        for (int X = 0; X < 17; ++X) {
          const TlxColor P = B->GetPixel(X, Y), Old = Before[Y * 17 + X];
          // The colour bytes never change; only the top byte may.
          ASSERT_EQ(P & 0x00FFFFFFu, Old & 0x00FFFFFFu) << X << "," << Y;
          const bool Inside = X >= C.DstX && X < C.DstX + DW && Y >= C.DstY && Y < C.DstY + DH;
          if (!Inside) {
            // Outside the rectangle, including any part clipped off, the pixel is untouched.
            ASSERT_EQ(P, Old) << X << "," << Y;
            continue;
          }
          const int Cell = static_cast<int>(P >> 24);
          ASSERT_LT(Cell, Columns ? MW : MH);
          if (!Columns) continue;
          // Along a row the cells grow one by one, none skipped.
          if (Last >= 0) {
            // With DW = MW × Res, for example 15 pixels for 5 cells at Res 3, the cells along a
            // row never skip a value.
            ASSERT_TRUE(Cell == Last || Cell == Last + 1) << X << "," << Y;
          }
          // The rectangle's first column reads cell 0, unless that column is clipped off on the
          // left.
          if (C.DstX >= 0 && X == C.DstX) {
            ASSERT_EQ(Cell, 0);
          }
          // The rectangle's last column reads the last cell where it lies inside the bitmap. At
          // (10, 7) with Res 3 it lies at X 24, off the 17-pixel bitmap, so it is not checked.
          if (X == C.DstX + DW - 1) {
            ASSERT_EQ(Cell, MW - 1);
          }
          Last = Cell;
        }
      }
      // For rows, the first and, when visible, the last rectangle row are checked at the leftmost
      // visible column.
      if (!Columns && C.DstY >= 0 && C.DstY < 13 && C.DstX < 17 && C.DstX + DW > 0) {
        EXPECT_EQ(B->GetPixel(std::max(C.DstX, 0), C.DstY) >> 24, 0u);
        if (C.DstY + DH - 1 < 13) {
          EXPECT_EQ(B->GetPixel(std::max(C.DstX, 0), C.DstY + DH - 1) >> 24,
                    static_cast<TlxColor>(MH - 1));
        }
      }
    }
  // Scale 1 copies the mask as it is.
  auto B = Noise(MW, MH, 4, 0);
  ScaleMaskToAlpha(B->Bits(), MW, MH, 0, 0, MW, MH, 0, 0, MW, MH, ByColumn.data());
  for (int I = 0; I < MW * MH; ++I) EXPECT_EQ(B->Bits()[I] >> 24, ByColumn[I]);
  // An empty rectangle writes nothing.
  const auto Kept = PixelsOf(*B);
  ScaleMaskToAlpha(B->Bits(), MW, MH, 0, 0, 0, 3, 0, 0, MW, MH, ByRow.data());
  // A mask of width zero also leaves the pixels unchanged.
  ScaleMaskToAlpha(B->Bits(), MW, MH, 0, 0, 3, 3, 0, 0, 0, MH, ByRow.data());
  EXPECT_EQ(PixelsOf(*B), Kept);
}

}  // namespace
}  // namespace lx
