#include "engine/lx_manual_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lx_effect.h"
#include "engine/lx_effect_internal.h"
#include "raster/lx_bitmap.h"

namespace lx {
namespace {

// Every pixel of the test pictures is distinct and names its picture and position.
TlxColor Src(int x, int y) { return 0xFF100000u + static_cast<TlxColor>(y) * 256u + x; }
TlxColor Dst(int x, int y) { return 0xFF200000u + static_cast<TlxColor>(y) * 256u + x; }

std::unique_ptr<TlxBitmap> Picture(int W, int H, TlxColor (*Pixel)(int, int)) {
  auto b = std::make_unique<TlxBitmap>();
  b->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b->Bits()[y * W + x] = Pixel(x, y);
  return b;
}

std::vector<TlxColor> PixelsOf(const TlxBitmap& b) {
  return std::vector<TlxColor>(b.Bits(), b.Bits() + b.Width() * b.Height());
}

std::string Name(TlxColor c) {
  std::ostringstream out;
  const int x = c & 0xFF, y = (c >> 8) & 0xFF;
  if ((c & 0xFFFF0000u) == 0xFF100000u)
    out << "S" << x << "," << y;
  else if ((c & 0xFFFF0000u) == 0xFF200000u)
    out << "D" << x << "," << y;
  else
    out << std::hex << "0x" << c;
  return out.str();
}

// A frame written by hand: one string per row, "S<x><y>" for a source pixel and "D<x><y>" for
// a destination pixel (single-digit positions).
std::vector<TlxColor> Frame(std::initializer_list<const char*> Rows) {
  std::vector<TlxColor> out;
  for (const char* Row : Rows) {
    std::istringstream in(Row);
    std::string tok;
    while (in >> tok) {
      const int x = tok[1] - '0', y = tok[2] - '0';
      out.push_back(tok[0] == 'S' ? Src(x, y) : Dst(x, y));
    }
  }
  return out;
}

::testing::AssertionResult SamePixels(const std::vector<TlxColor>& Actual,
                                      const std::vector<TlxColor>& Expected, int W) {
  if (Actual == Expected) return ::testing::AssertionSuccess();
  auto f = ::testing::AssertionFailure();
  if (Actual.size() != Expected.size())
    return f << "size " << Actual.size() << " instead of " << Expected.size();
  for (std::size_t k = 0; k < Actual.size(); ++k)
    if (Actual[k] != Expected[k])
      f << "(" << k % W << "," << k / W << "): " << Name(Actual[k]) << " instead of "
        << Name(Expected[k]) << "\n";
  return f;
}

struct NamedEffect {
  const char* Name;
  TlxManualProc Proc;
};
const NamedEffect kSlide{"Slide", &SlideEffect};
const NamedEffect kPush{"Push", &PushEffect};
const NamedEffect kSlideBack{"SlideBack", &SlideBackEffect};
const NamedEffect kBlur{"Blur", &BlurEffect};
const NamedEffect kAll[] = {kSlide, kPush, kSlideBack, kBlur};
const TlxRotation kRotations[] = {krNone, krRotate90, krRotate180, krRotate270};

// One call of a procedure on a fresh source copy, as the frame composition makes it (the
// destination's key-colour pixels get alpha 0 first).
struct Call {
  std::unique_ptr<TlxBitmap> Work;
  std::unique_ptr<TlxBitmap> Dest;
  TlxAnimationRec Anim;

  Call(int W, int H, int DW, int DH, TlxRotation Rotation)
      : Work(Picture(W, H, Src)), Dest(Picture(DW, DH, Dst)) {
    Anim.SetRotation(Rotation);
  }
  void Run(TlxManualProc Proc, int Percent) {
    ClearKeyAlphaLine(Dest->Bits(), Dest->Width() * Dest->Height(), TransparentKeyColor);
    Proc(Work.get(), Dest.get(), &Anim, static_cast<std::uint8_t>(Percent));
  }
};

std::string Trace(const char* Effect, TlxRotation r, int p) {
  return std::string(Effect) + " rotation " + std::to_string(r) + " at " + std::to_string(p);
}

// ---- Geometry ----

// 5 x 3 pixels at 50 percent: a = MulDiv(5, 50, 100) = 2.5 -> 3 along the width and
// MulDiv(3, 50, 100) = 1.5 -> 2 along the height (halves away from zero).
TEST(ManualEffects, HandComputedFramesAtFiftyPercent) {
  struct Case {
    NamedEffect Effect;
    TlxRotation Rotation;
    std::vector<TlxColor> Expected;
  };
  const Case cases[] = {
      // Slide: the destination, 3 columns or 2 rows of it, over the unmoving source.
      {kSlide, krNone,
       Frame({"D20 D30 D40 S30 S40", "D21 D31 D41 S31 S41", "D22 D32 D42 S32 S42"})},
      {kSlide, krRotate90,
       Frame({"S00 S10 S20 S30 S40", "D00 D10 D20 D30 D40", "D01 D11 D21 D31 D41"})},
      {kSlide, krRotate180,
       Frame({"S00 S10 D00 D10 D20", "S01 S11 D01 D11 D21", "S02 S12 D02 D12 D22"})},
      {kSlide, krRotate270,
       Frame({"D01 D11 D21 D31 D41", "D02 D12 D22 D32 D42", "S02 S12 S22 S32 S42"})},
      // Push: the source moves on by the same amount.
      {kPush, krNone, Frame({"D20 D30 D40 S00 S10", "D21 D31 D41 S01 S11", "D22 D32 D42 S02 S12"})},
      {kPush, krRotate90,
       Frame({"S02 S12 S22 S32 S42", "D00 D10 D20 D30 D40", "D01 D11 D21 D31 D41"})},
      {kPush, krRotate180,
       Frame({"S30 S40 D00 D10 D20", "S31 S41 D01 D11 D21", "S32 S42 D02 D12 D22"})},
      {kPush, krRotate270,
       Frame({"D01 D11 D21 D31 D41", "D02 D12 D22 D32 D42", "S00 S10 S20 S30 S40"})},
      // SlideBack: the source moves away and uncovers the unmoving destination.
      {kSlideBack, krNone,
       Frame({"S30 S40 D20 D30 D40", "S31 S41 D21 D31 D41", "S32 S42 D22 D32 D42"})},
      {kSlideBack, krRotate90,
       Frame({"S02 S12 S22 S32 S42", "D01 D11 D21 D31 D41", "D02 D12 D22 D32 D42"})},
      {kSlideBack, krRotate180,
       Frame({"D00 D10 D20 S00 S10", "D01 D11 D21 S01 S11", "D02 D12 D22 S02 S12"})},
      {kSlideBack, krRotate270,
       Frame({"D00 D10 D20 D30 D40", "D01 D11 D21 D31 D41", "S00 S10 S20 S30 S40"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Trace(c.Effect.Name, c.Rotation, 50));
    Call call(5, 3, 5, 3, c.Rotation);
    call.Run(c.Effect.Proc, 50);
    EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), c.Expected, 5));
  }
}

TEST(ManualEffects, PushLeftAtFiftyPercentShowsTheSourcesRightHalfThenTheDestinationsLeftHalf) {
  Call call(100, 2, 100, 2, krRotate180);
  call.Run(&PushEffect, 50);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(call.Work->GetPixel(x, y), x < 50 ? Src(x + 50, y) : Dst(x - 50, y))
          << x << "," << y;
}

// a = MulDiv(5, 10, 100) = 0.5 -> 1: one column of the destination is in at 10 percent.
TEST(ManualEffects, SlideOffsetRoundsHalvesAwayFromZero) {
  Call call(5, 1, 5, 1, krNone);
  call.Run(&SlideEffect, 10);
  EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), Frame({"D40 S10 S20 S30 S40"}), 5));
}

TEST(ManualEffects, ShowTheSourceAtZeroAndTheDestinationAtHundred) {
  for (const NamedEffect& e : kAll)
    for (TlxRotation r : kRotations) {
      {
        SCOPED_TRACE(Trace(e.Name, r, 0));
        Call call(4, 3, 4, 3, r);
        call.Run(e.Proc, 0);
        EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), PixelsOf(*Picture(4, 3, Src)), 4));
      }
      {
        SCOPED_TRACE(Trace(e.Name, r, 100));
        Call call(4, 3, 4, 3, r);
        call.Run(e.Proc, 100);
        EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), PixelsOf(*Picture(4, 3, Dst)), 4));
      }
    }
}

// What each pixel of a Slide, Push or SlideBack frame shows, derived from the movements alone:
// the destination entering (Slide, Push) or lying behind (SlideBack), the source moving on
// (Push) or away (SlideBack), and the unmoved source wherever neither reaches.
std::vector<TlxColor> Expected(const NamedEffect& e, TlxRotation r, int p, int W, int H, int DW,
                               int DH) {
  const bool vertical = r == krRotate90 || r == krRotate270;
  const int a = MulDiv(vertical ? H : W, p, 100);
  // Direction in which the destination enters and Push moves the source.
  const int ux = r == krNone ? 1 : r == krRotate180 ? -1 : 0;
  const int uy = r == krRotate270 ? 1 : r == krRotate90 ? -1 : 0;
  auto inside = [](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; };
  std::vector<TlxColor> out(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TlxColor v = Src(x, y);
      if (e.Proc == &SlideBackEffect) {
        // The source has travelled a pixels away: left, up, right or down.
        const int bx = r == krNone ? -a : r == krRotate180 ? a : 0;
        const int by = r == krRotate90 ? -a : r == krRotate270 ? a : 0;
        const int sx = x - bx, sy = y - by;
        if (inside(x, y, DW, DH)) v = inside(sx, sy, W, H) ? Src(sx, sy) : Dst(x, y);
      } else {
        if (e.Proc == &PushEffect) {
          const int sx = x - ux * a, sy = y - uy * a;
          if (inside(sx, sy, W, H)) v = Src(sx, sy);
        }
        // The destination's far edge has travelled a pixels in from the entering side.
        const int ox = ux > 0 ? a - W : ux < 0 ? W - a : 0;
        const int oy = uy > 0 ? a - H : uy < 0 ? H - a : 0;
        if (inside(x - ox, y - oy, DW, DH)) v = Dst(x - ox, y - oy);
      }
      out[static_cast<std::size_t>(y) * W + x] = v;
    }
  return out;
}

// Every percent and rotation on tiny pictures and destinations larger or smaller than the work
// surface: the frames follow the movements, and nothing is written outside a surface (ASan).
TEST(ManualEffects, FramesFollowTheMovementsForEverySizeAndPercent) {
  struct Sizes {
    int W, H, DW, DH;
  };
  const Sizes sizes[] = {{1, 1, 1, 1}, {2, 3, 2, 3}, {3, 2, 3, 2}, {2, 3, 1, 1},
                         {2, 3, 4, 5}, {5, 4, 3, 6}, {7, 3, 9, 2}};
  for (const NamedEffect& e : {kSlide, kPush, kSlideBack})
    for (TlxRotation r : kRotations)
      for (Sizes s : sizes)
        for (int p = 0; p <= 100; ++p) {
          SCOPED_TRACE(Trace(e.Name, r, p) + " work " + std::to_string(s.W) + "x" +
                       std::to_string(s.H) + " dest " + std::to_string(s.DW) + "x" +
                       std::to_string(s.DH));
          Call call(s.W, s.H, s.DW, s.DH, r);
          call.Run(e.Proc, p);
          ASSERT_EQ(call.Work->Width(), s.W);
          ASSERT_EQ(call.Work->Height(), s.H);
          ASSERT_TRUE(
              SamePixels(PixelsOf(*call.Work), Expected(e, r, p, s.W, s.H, s.DW, s.DH), s.W));
          // The destination's pixels are only read.
          ASSERT_TRUE(SamePixels(PixelsOf(*call.Dest), PixelsOf(*Picture(s.DW, s.DH, Dst)), s.DW));
        }
}

// ---- Key colour and draw modes ----

constexpr TlxColor kOpaqueKey = 0xFF7F007Fu;

// Slide and Push draw the destination blended after its key-colour pixels lost their alpha: such
// a pixel leaves the source pixel beneath it, at every rotation and also at 100 percent.
TEST(ManualEffects, SlideAndPushNeverShowTheKeyColour) {
  for (const NamedEffect& e : {kSlide, kPush})
    for (TlxRotation r : kRotations)
      for (int p : {50, 100}) {
        SCOPED_TRACE(Trace(e.Name, r, p));
        Call call(5, 3, 5, 3, r);
        // A key pixel where the frame shows the destination: the last such frame pixel.
        std::vector<TlxColor> expected = Expected(e, r, p, 5, 3, 5, 3);
        int k = static_cast<int>(expected.size()) - 1;
        while (k >= 0 && (expected[k] & 0xFFFF0000u) != 0xFF200000u) --k;
        ASSERT_GE(k, 0);
        call.Dest->SetPixel(expected[k] & 0xFF, (expected[k] >> 8) & 0xFF, kOpaqueKey);
        call.Run(e.Proc, p);
        expected[k] = Src(k % 5, k / 5);
        EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), expected, 5));
      }
}

// SlideBack lays a copy of the destination, taken with the destination's own draw flags, over the
// frame: opaque, it shows the key pixel as it is; blended or transparent, the source shows there.
TEST(ManualEffects, SlideBackDrawsTheDestinationCopyInTheDestinationsDrawMode) {
  struct Case {
    bool AlphaBlend;
    bool Transparent;
    TlxColor AtKey;
  };
  const Case cases[] = {
      {false, false, TransparentKeyColor},  // copied, alpha 0 and all
      {true, false, Src(2, 1)},
      {false, true, Src(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("AlphaBlend ") + (c.AlphaBlend ? "on" : "off") + ", Transparent " +
                 (c.Transparent ? "on" : "off"));
    Call call(4, 3, 4, 3, krNone);
    call.Dest->SetPixel(2, 1, kOpaqueKey);
    call.Dest->SetAlphaBlend(c.AlphaBlend);
    call.Dest->SetTransparent(c.Transparent);
    call.Run(&SlideBackEffect, 100);
    std::vector<TlxColor> expected = PixelsOf(*Picture(4, 3, Dst));
    expected[1 * 4 + 2] = c.AtKey;
    EXPECT_TRUE(SamePixels(PixelsOf(*call.Work), expected, 4));
  }
}

// ---- Blur ----

// The triangular filter written out directly: weights r + 1 - |k|, edge pixels repeated, each
// pass divided by (r + 1)^2, alpha 255.
std::vector<TlxColor> DirectBlur(const TlxBitmap& b, int r) {
  const int W = b.Width(), H = b.Height(), div = (r + 1) * (r + 1);
  auto channel = [](TlxColor c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); };
  std::vector<int> planes(static_cast<std::size_t>(W) * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int d = -r; d <= r; ++d)
          sum += (r + 1 - std::abs(d)) * channel(b.GetPixel(std::clamp(x + d, 0, W - 1), y), k);
        planes[(static_cast<std::size_t>(y) * W + x) * 3 + k] = sum / div;
      }
  std::vector<TlxColor> out(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TlxColor c = 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int d = -r; d <= r; ++d)
          sum += (r + 1 - std::abs(d)) *
                 planes[(static_cast<std::size_t>(std::clamp(y + d, 0, H - 1)) * W + x) * 3 + k];
        c |= static_cast<TlxColor>(sum / div) << (8 * k);
      }
      out[static_cast<std::size_t>(y) * W + x] = c;
    }
  return out;
}

TlxColor Pattern(int x, int y) {
  // Varied colours and some translucent alpha, so that an exact copy differs from a blur.
  const TlxColor a = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
  return (a << 24) | static_cast<TlxColor>((x * 53 + y * 7) & 0xFF) << 16 |
         static_cast<TlxColor>((x * 11 + y * 97) & 0xFF) << 8 |
         static_cast<TlxColor>((x * y * 29 + 13) & 0xFF);
}

// The work surface becomes the destination, its size and draw flags included, blurred with radius
// (100 - p) div 10: 9 up to 10 percent, one step less every ten percent, exact from 91 on.
TEST(ManualEffects, BlurSharpensTheDestinationByPercent) {
  struct Case {
    int Percent;
    int Radius;
  };
  const Case cases[] = {{1, 9},  {5, 9},  {10, 9}, {11, 8}, {50, 5},
                        {89, 1}, {90, 1}, {91, 0}, {95, 0}, {100, 0}};
  for (const Case& c : cases)
    for (bool flags : {false, true}) {
      SCOPED_TRACE("percent " + std::to_string(c.Percent));
      auto work = Picture(4, 2, Src);
      auto dest = Picture(6, 5, Pattern);
      dest->SetName("dest");
      dest->SetAlphaBlend(flags);
      dest->SetTransparent(!flags);
      const std::vector<TlxColor> expected =
          c.Radius == 0 ? PixelsOf(*dest) : DirectBlur(*dest, c.Radius);
      TlxAnimationRec anim;
      BlurEffect(work.get(), dest.get(), &anim, static_cast<std::uint8_t>(c.Percent));
      ASSERT_EQ(work->Width(), 6);
      ASSERT_EQ(work->Height(), 5);
      EXPECT_EQ(work->AlphaBlend(), flags);
      EXPECT_EQ(work->Transparent(), !flags);
      EXPECT_TRUE(SamePixels(PixelsOf(*work), expected, 6));
      // The destination itself is left alone.
      EXPECT_TRUE(SamePixels(PixelsOf(*dest), PixelsOf(*Picture(6, 5, Pattern)), 6));
    }
}

// Radius 1 at 90 percent: a white pixel amid black gives 63 at the centre, 31 beside it and 15 at
// the corners.
TEST(ManualEffects, BlurOfASingleWhitePixelAtNinetyPercent) {
  auto work = Picture(2, 2, Src);
  auto dest = std::make_unique<TlxBitmap>();
  dest->SetSize(3, 3);
  dest->Clear(0xFF000000u);
  dest->SetPixel(1, 1, 0xFFFFFFFFu);
  TlxAnimationRec anim;
  BlurEffect(work.get(), dest.get(), &anim, 90);
  auto grey = [](int v) { return 0xFF000000u | static_cast<TlxColor>(v) * 0x010101u; };
  const std::vector<TlxColor> expected = {grey(15), grey(31), grey(15),  //
                                          grey(31), grey(63), grey(31),  //
                                          grey(15), grey(31), grey(15)};
  EXPECT_TRUE(SamePixels(PixelsOf(*work), expected, 3));
}

TEST(ManualEffects, BlurAtZeroKeepsTheSourceAndItsSize) {
  auto work = Picture(2, 3, Src);
  auto dest = Picture(5, 1, Dst);
  TlxAnimationRec anim;
  BlurEffect(work.get(), dest.get(), &anim, 0);
  ASSERT_EQ(work->Width(), 2);
  ASSERT_EQ(work->Height(), 3);
  EXPECT_TRUE(SamePixels(PixelsOf(*work), PixelsOf(*Picture(2, 3, Src)), 2));
}

TEST(ManualEffects, BlurOnTinyPictures) {
  struct Sizes {
    int W, H;
  };
  for (Sizes s : {Sizes{1, 1}, Sizes{2, 3}, Sizes{3, 2}, Sizes{1, 7}})
    for (int p = 0; p <= 100; ++p) {
      SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H) + " at " + std::to_string(p));
      auto work = Picture(2, 2, Src);
      auto dest = Picture(s.W, s.H, Pattern);
      TlxAnimationRec anim;
      BlurEffect(work.get(), dest.get(), &anim, static_cast<std::uint8_t>(p));
      const int r = (100 - p) / 10;
      if (p == 0)
        ASSERT_TRUE(SamePixels(PixelsOf(*work), PixelsOf(*Picture(2, 2, Src)), 2));
      else
        ASSERT_TRUE(
            SamePixels(PixelsOf(*work), r == 0 ? PixelsOf(*dest) : DirectBlur(*dest, r), s.W));
    }
}

// ---- Whole runs composed by the engine ----

struct ManualRun {
  std::unique_ptr<TlxBitmap> Source;
  std::unique_ptr<TlxBitmap> Dest;
  TlxAnimationRec Anim;
  TlxMultiSlot Slot;

  ManualRun(const char* Effect, int W, int H, TlxRotation Rotation)
      : Source(Picture(W, H, Src)), Dest(Picture(W, H, Dst)) {
    Anim.SetEffect(std::string("[ MANUAL ] - ") + Effect);
    Anim.SetRotation(Rotation);
    EXPECT_TRUE(PrepareSlot(Slot, Source.get(), Dest.get(), &Anim)) << Effect;
  }
  ~ManualRun() { ReleaseSlot(Slot); }
  bool Ready() const { return Slot.Active && Slot.WorkImage != nullptr; }
};

// Frames 1 to 100 in one slot, the destination carrying a key-colour pixel. The last frame is the
// destination; where it holds the key colour, Slide, Push and SlideBack show the source and Blur,
// which shows the destination's own pixels, the key pixel with its alpha cleared.
TEST(ManualEffectFrames, ARunEndsOnTheDestination) {
  for (const NamedEffect& e : kAll)
    for (TlxRotation r : kRotations) {
      SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r));
      ManualRun run(e.Name, 6, 4, r);
      ASSERT_TRUE(run.Ready());
      run.Dest->SetPixel(3, 2, kOpaqueKey);
      for (int p = 1; p <= 100; ++p) ComposeSlotFrame(run.Slot, static_cast<std::uint8_t>(p));
      std::vector<TlxColor> expected = PixelsOf(*Picture(6, 4, Dst));
      expected[2 * 6 + 3] = e.Proc == &BlurEffect ? TransparentKeyColor : Src(3, 2);
      EXPECT_TRUE(SamePixels(PixelsOf(*run.Slot.WorkImage), expected, 6));
    }
}

// Every frame clears the alpha of the destination's key-colour pixels, also of ones that became
// opaque again after an earlier frame; other pixels, the key colour with another alpha among
// them, keep theirs.
TEST(ManualEffectFrames, EveryFrameClearsTheKeyColoursAlpha) {
  ManualRun run("Slide", 9, 3, krNone);
  ASSERT_TRUE(run.Ready());
  const int keys[][2] = {{3, 0}, {8, 1}, {0, 2}, {4, 2}};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    for (const auto& k : keys)
      run.Dest->SetPixel(k[0], k[1], frame == 1 ? 0x017F007Fu : kOpaqueKey);
    run.Dest->SetPixel(5, 1, 0xFF7F007Eu);  // one bit away from the key
    ComposeSlotFrame(run.Slot, static_cast<std::uint8_t>(10 + frame));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 9; ++x) {
        bool key = false;
        for (const auto& k : keys) key = key || (k[0] == x && k[1] == y);
        const TlxColor want = key                ? TransparentKeyColor
                              : x == 5 && y == 1 ? 0xFF7F007Eu
                                                 : Dst(x, y);
        EXPECT_EQ(run.Dest->GetPixel(x, y), want) << x << "," << y;
      }
  }
}

// The row-wise Push and SlideBack against the draws of whole surfaces: every rotation, percents
// across the run, destinations smaller, larger and of the same size, in each draw mode, with
// pixels of partial and zero alpha; one-pixel and empty travel included.
TEST(ManualEffectPaths, RowWisePushAndSlideBackMatchTheDraws) {
  struct Size {
    int W, H, DW, DH;
  };
  const Size sizes[] = {{13, 7, 13, 7}, {13, 7, 9, 5}, {9, 5, 13, 8}, {1, 1, 1, 1}, {2, 9, 2, 9}};
  struct Pair {
    const char* Name;
    TlxManualProc Fast, Reference;
  };
  const Pair pairs[] = {{"Push", &PushEffect, &PushEffectByDraws},
                        {"SlideBack", &SlideBackEffect, &SlideBackEffectByDraws}};
  const TlxRotation rotations[] = {krNone, krRotate90, krRotate180, krRotate270};
  for (const Pair& e : pairs)
    for (TlxRotation r : rotations)
      for (Size s : sizes)
        for (int mode = 0; mode < 3; ++mode)
          for (int p : {0, 1, 9, 33, 50, 77, 99, 100}) {
            SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r) + " " +
                         std::to_string(s.W) + "x" + std::to_string(s.H) + " on " +
                         std::to_string(s.DW) + "x" + std::to_string(s.DH) + " mode " +
                         std::to_string(mode) + " at " + std::to_string(p));
            TlxAnimationRec anim;
            anim.SetRotation(r);
            std::unique_ptr<TlxBitmap> work[2], dest[2];
            for (int k = 0; k < 2; ++k) {
              work[k] = Picture(s.W, s.H, Src);
              dest[k] = Picture(s.DW, s.DH, Dst);
              for (int i = 0; i < s.DW * s.DH; i += 3)
                dest[k]->Bits()[i] = (dest[k]->Bits()[i] & 0x00FFFFFFu) | (i % 2 ? 0x80000000u : 0);
              for (int i = 1; i < s.W * s.H; i += 4)
                work[k]->Bits()[i] = (work[k]->Bits()[i] & 0x00FFFFFFu) | 0x40000000u;
              if (s.DW * s.DH > 2) dest[k]->Bits()[2] = 0xFF000000u | TransparentKeyColor;
              dest[k]->SetAlphaBlend(mode == 1);
              dest[k]->SetTransparent(mode == 2);
            }
            e.Fast(work[0].get(), dest[0].get(), &anim, static_cast<std::uint8_t>(p));
            e.Reference(work[1].get(), dest[1].get(), &anim, static_cast<std::uint8_t>(p));
            ASSERT_TRUE(SamePixels(PixelsOf(*work[0]), PixelsOf(*work[1]), s.W));
            ASSERT_TRUE(SamePixels(PixelsOf(*dest[0]), PixelsOf(*dest[1]), s.DW));
            ASSERT_EQ(dest[0]->AlphaBlend(), dest[1]->AlphaBlend());
          }
}

// Push and SlideBack read a plain source themselves instead of having it copied into the work
// surface first: their frames equal those of the copy followed by the procedure, for every
// rotation, destinations smaller, larger and of the same size in each draw mode, and pixels
// of partial and zero alpha in both pictures.
TEST(ManualEffectPaths, FramesReadFromTheSourceEqualTheCopyAndTheProcedure) {
  struct Size {
    int W, H, DW, DH;
  };
  const Size sizes[] = {{13, 7, 13, 7}, {13, 7, 9, 5}, {9, 5, 13, 8}, {1, 1, 1, 1}, {2, 9, 2, 9}};
  for (const NamedEffect& e : {kPush, kSlideBack})
    for (TlxRotation r : kRotations)
      for (Size s : sizes)
        for (int mode = 0; mode < 3; ++mode) {
          SCOPED_TRACE(std::string(e.Name) + " rotation " + std::to_string(r) + " " +
                       std::to_string(s.W) + "x" + std::to_string(s.H) + " on " +
                       std::to_string(s.DW) + "x" + std::to_string(s.DH) + " mode " +
                       std::to_string(mode));
          auto Source = Picture(s.W, s.H, Src);
          for (int i = 1; i < s.W * s.H; i += 4)
            Source->Bits()[i] = (Source->Bits()[i] & 0x00FFFFFFu) | (i % 3 ? 0x40000000u : 0);
          std::unique_ptr<TlxBitmap> Dest[2];
          TlxAnimationRec Anim[2];
          TlxMultiSlot Slot[2];
          for (int k = 0; k < 2; ++k) {
            Dest[k] = Picture(s.DW, s.DH, Dst);
            for (int i = 0; i < s.DW * s.DH; i += 3)
              Dest[k]->Bits()[i] = (Dest[k]->Bits()[i] & 0x00FFFFFFu) | (i % 2 ? 0x80000000u : 0);
            if (s.DW * s.DH > 2) Dest[k]->Bits()[2] = kOpaqueKey;
            Anim[k].SetEffect(std::string("[ MANUAL ] - ") + e.Name);
            Anim[k].SetRotation(r);
            ASSERT_TRUE(PrepareSlot(Slot[k], Source.get(), Dest[k].get(), &Anim[k]));
          }
          ASSERT_EQ(ManualFrameSource(Slot[0], 50, true), TlxManualSource::Read);
          for (int p : {0, 1, 9, 33, 50, 77, 99, 100}) {
            SCOPED_TRACE(p);
            for (int k = 0; k < 2; ++k) {
              Dest[k]->SetAlphaBlend(mode == 1);
              Dest[k]->SetTransparent(mode == 2);
            }
            ComposeSlotFrame(Slot[0], static_cast<std::uint8_t>(p));
            std::copy_n(Source->Bits(), s.W * s.H, Slot[1].WorkImage->Bits());
            ComposeManualFrame(Slot[1], static_cast<std::uint8_t>(p));
            ASSERT_TRUE(
                SamePixels(PixelsOf(*Slot[0].WorkImage), PixelsOf(*Slot[1].WorkImage), s.W));
            ASSERT_TRUE(SamePixels(PixelsOf(*Dest[0]), PixelsOf(*Dest[1]), s.DW));
          }
          for (TlxMultiSlot& One : Slot) ReleaseSlot(One);
        }
}

}  // namespace
}  // namespace lx
