#include "raster/lx_pixel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace lx {
namespace {

const TlxPixelOps& Reference() { return PixelOpsVariant(0); }

std::vector<const TlxPixelOps*> AllVariants() {
  std::vector<const TlxPixelOps*> v;
  for (int i = 0; i < PixelOpsVariantCount(); ++i) v.push_back(&PixelOpsVariant(i));
  return v;
}

TEST(PixelOps, ReferenceIsFirstAndActiveIsAvailable) {
  EXPECT_EQ(std::string(Reference().Name), "scalar");
  bool found = false;
  for (const TlxPixelOps* ops : AllVariants()) found |= ops == &ActivePixelOps();
  EXPECT_TRUE(found);
}

// Blend by hand: each colour byte s*a/255 + d*(255-a)/255, each rounded to nearest.
TlxColor ExpectedBlend(TlxColor S, TlxColor D) {
  const unsigned a = S >> 24;
  if (a == 0) return D;
  if (a == 255) return S;
  TlxColor r = D & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const double s = (S >> shift) & 0xFF, d = (D >> shift) & 0xFF;
    const long c = std::lround(s * a / 255.0) + std::lround(d * (255 - a) / 255.0);
    r |= static_cast<TlxColor>(c) << shift;
  }
  return r;
}

TEST(PixelOps, BlendKnownPixels) {
  struct Case {
    TlxColor Src, Dst, Expected;
  };
  const Case cases[] = {
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // red 128 + 0, blue 0 + 127
      {0x00123456, 0x89ABCDEF, 0x89ABCDEF},  // alpha 0 keeps the destination exactly
      {0xFF123456, 0x00ABCDEF, 0xFF123456},  // alpha 255 copies the source, alpha included
      {0x01FFFFFF, 0x20000000, 0x20010101},  // destination alpha stays
  };
  for (const TlxPixelOps* ops : AllVariants()) {
    for (const Case& c : cases) {
      // Run long enough to go through the vector body as well as the tail.
      std::vector<TlxColor> src(19, c.Src), dst(19, c.Dst);
      ops->BlendLine(src.data(), dst.data(), 19);
      for (TlxColor d : dst) ASSERT_EQ(d, c.Expected) << ops->Name << " src " << std::hex << c.Src;
    }
  }
}

// Every value against every alpha, on both sides of the blend, for every variant.
TEST(PixelOps, BlendAllValueAlphaPairs) {
  for (const TlxPixelOps* ops : AllVariants()) {
    for (unsigned a = 0; a < 256; ++a) {
      std::vector<TlxColor> src(256), dst(256);
      for (unsigned v = 0; v < 256; ++v) {
        src[v] = a << 24 | v << 16 | (255 - v) << 8 | ((v * 97) & 255);
        dst[v] = ((v * 31) & 255) << 24 | (255 - v) << 16 | ((v * 89) & 255) << 8 | v;
      }
      std::vector<TlxColor> out = dst;
      ops->BlendLine(src.data(), out.data(), 256);
      for (unsigned v = 0; v < 256; ++v)
        ASSERT_EQ(out[v], ExpectedBlend(src[v], dst[v]))
            << ops->Name << " alpha " << a << " value " << v;
    }
  }
}

TEST(PixelOps, MergePixelLaysTopOverBottom) {
  struct Case {
    TlxColor Top, Bottom, Expected;
  };
  const Case cases[] = {
      {0xFF102030, 0x40FFFFFF, 0xFF102030},  // opaque top wins
      {0x00102030, 0x40FFFFFF, 0x40FFFFFF},  // transparent top leaves the bottom
      {0x80FF0000, 0x400000FF, 0x4080007F},  // blend, bottom alpha kept
  };
  for (const Case& c : cases) EXPECT_EQ(MergePixel(c.Top, c.Bottom), c.Expected);
}

TEST(PixelOps, TransparentCopyAndClearKeyAlphaCompareColourBytesOnly) {
  for (const TlxPixelOps* ops : AllVariants()) {
    const std::vector<TlxColor> src = {0x007F007F, 0xFF7F007F, 0x007F007E, 0x12345678, 0x807F007F};
    std::vector<TlxColor> dst(src.size(), 0xAAAAAAAA);
    ops->TransparentCopyLine(src.data(), dst.data(), static_cast<int>(src.size()));
    EXPECT_EQ(dst,
              (std::vector<TlxColor>{0xAAAAAAAA, 0xAAAAAAAA, 0x007F007E, 0x12345678, 0xAAAAAAAA}))
        << ops->Name;

    std::vector<TlxColor> run = {0xFF7F007F, 0x807F007F, 0xFF7F017F, 0x007F007F, 0xFF000000};
    ops->ClearKeyAlphaLine(run.data(), static_cast<int>(run.size()), 0xFF7F007F);
    EXPECT_EQ(run,
              (std::vector<TlxColor>{0x007F007F, 0x007F007F, 0xFF7F017F, 0x007F007F, 0xFF000000}))
        << ops->Name;
  }
}

TEST(PixelOps, CopyLineHandlesOverlappingRuns) {
  std::vector<TlxColor> run = {1, 2, 3, 4, 5, 6};
  CopyLine(run.data(), run.data() + 2, 4);
  EXPECT_EQ(run, (std::vector<TlxColor>{1, 2, 1, 2, 3, 4}));
  CopyLine(run.data() + 1, run.data(), 5);
  EXPECT_EQ(run, (std::vector<TlxColor>{2, 1, 2, 3, 4, 4}));
}

// Pixels that hit the operators' special cases often: alpha 0 and 255, the key colour.
TlxColor RandomPixel(std::mt19937& rng) {
  const TlxColor p = rng();
  switch (rng() % 6) {
    case 0: return p & 0x00FFFFFFu;
    case 1: return p | 0xFF000000u;
    case 2: return (p & 0xFF000000u) | 0x007F007Fu;
    default: return p;
  }
}

// Runs of every length 0..67 at every offset 0..7: each variant must write exactly the
// reference's result and nothing outside the run.
TEST(PixelOps, VariantsMatchReferenceOnRandomRuns) {
  std::mt19937 rng(20240611);
  const TlxPixelOps& ref = Reference();
  constexpr int kGuard = 8, kMaxLen = 67, kSize = kMaxLen + 2 * kGuard + 8;
  for (const TlxPixelOps* ops : AllVariants()) {
    for (int offset = 0; offset < 8; ++offset) {
      for (int len = 0; len <= kMaxLen; ++len) {
        std::vector<TlxColor> src(kSize), dst(kSize);
        for (auto& p : src) p = RandomPixel(rng);
        for (auto& p : dst) p = RandomPixel(rng);
        const int at = kGuard + offset;
        const TlxColor key = RandomPixel(rng);
        const TlxColor value = rng();
        // Sometimes let the run's own pixels carry the key, so that ClearKeyAlphaLine acts.
        if (len > 0 && rng() % 2) dst[at + static_cast<int>(rng() % len)] = key | 0xFF000000u;
        const std::string where = std::string(ops->Name) + " offset " + std::to_string(offset) +
                                  " length " + std::to_string(len);

        auto expect = dst, got = dst;
        ref.BlendLine(src.data() + at, expect.data() + at, len);
        ops->BlendLine(src.data() + at, got.data() + at, len);
        ASSERT_EQ(got, expect) << "BlendLine " << where;

        expect = got = dst;
        ref.TransparentCopyLine(src.data() + at, expect.data() + at, len);
        ops->TransparentCopyLine(src.data() + at, got.data() + at, len);
        ASSERT_EQ(got, expect) << "TransparentCopyLine " << where;

        expect = got = dst;
        ref.ClearKeyAlphaLine(expect.data() + at, len, key);
        ops->ClearKeyAlphaLine(got.data() + at, len, key);
        ASSERT_EQ(got, expect) << "ClearKeyAlphaLine " << where;

        expect = got = dst;
        ref.FillLine(expect.data() + at, len, value);
        ops->FillLine(got.data() + at, len, value);
        ASSERT_EQ(got, expect) << "FillLine " << where;
      }
    }
  }
}

// The row kernel of mask frames against the scalar reference: runs shorter than a vector and
// of odd lengths at every offset, one alpha a pixel (0 and 255 among them, runs of them, rows of
// two levels) or one for all, destination pixels of the key colour.
TEST(PixelOps, MaskRowVariantsMatchReference) {
  std::mt19937 rng(20261213);
  const TlxPixelOps& ref = Reference();
  ASSERT_NE(ref.MaskRow, nullptr);
  constexpr int kGuard = 8, kMaxLen = 203, kSize = kMaxLen + 2 * kGuard + 8;
  std::vector<int> lengths = {64, 130, kMaxLen};  // also rows the kernels scan whole first
  for (int len = 0; len <= 41; ++len) lengths.push_back(len);
  for (const TlxPixelOps* ops : AllVariants()) {
    ASSERT_NE(ops->MaskRow, nullptr) << ops->Name;
    for (int offset = 0; offset < 8; ++offset)
      for (int len : lengths)
        for (int constant : {-3, -2, -1, 0, 1, 128, 254, 255}) {
          std::vector<TlxColor> src(kSize), dest(kSize), work(kSize);
          std::vector<std::uint8_t> alpha(kSize);
          for (auto& p : src) p = RandomPixel(rng);
          for (auto& p : dest) p = rng() % 5 == 0 ? (rng() & 0xFF000000u) | 0x7F007Fu : rng();
          for (auto& p : work) p = rng();
          for (auto& a : alpha) {
            const std::uint32_t r = rng() % 4;
            a = static_cast<std::uint8_t>(r == 0 ? 0 : r == 1 ? 255 : rng());
          }
          // -2: runs of 0, 255 or a random value, as masks mostly are.
          for (std::size_t i = 0; constant == -2 && i < alpha.size();) {
            const std::uint32_t r = rng() % 3;
            const auto v = static_cast<std::uint8_t>(r == 0 ? 0 : r == 1 ? 255 : rng());
            for (std::size_t n = rng() % 20; n > 0 && i < alpha.size(); --n) alpha[i++] = v;
          }
          // -3: 0 and one other level only, as dissolves into one level give, now and then
          // with a stray third value.
          if (constant == -3) {
            const auto v = static_cast<std::uint8_t>(1 + rng() % 254);
            for (auto& a : alpha) a = rng() % 2 ? v : 0;
            if (rng() % 4 == 0) alpha[rng() % alpha.size()] = static_cast<std::uint8_t>(rng());
          }
          const int at = kGuard + offset;
          const std::uint8_t* perPixel = constant < 0 ? alpha.data() + at : nullptr;
          const auto c = static_cast<std::uint8_t>(constant < 0 ? 0 : constant);
          auto wantDest = dest, gotDest = dest, wantWork = work, gotWork = work;
          ref.MaskRow(src.data() + at, wantDest.data() + at, wantWork.data() + at, perPixel, c,
                      len);
          ops->MaskRow(src.data() + at, gotDest.data() + at, gotWork.data() + at, perPixel, c, len);
          ASSERT_EQ(gotDest, wantDest)
              << ops->Name << " offset " << offset << " length " << len << " alpha " << constant;
          ASSERT_EQ(gotWork, wantWork)
              << ops->Name << " offset " << offset << " length " << len << " alpha " << constant;
        }
  }
  // The reference is the definition: key colour gets alpha 0 and shows the source.
  TlxColor src = 0x80112233u, dest = 0x127F007Fu, work = 0;
  ref.MaskRow(&src, &dest, &work, nullptr, 200, 1);
  EXPECT_EQ(dest, 0x007F007Fu);
  EXPECT_EQ(work, src);
  dest = 0x12204060u;
  ref.MaskRow(&src, &dest, &work, nullptr, 255, 1);
  EXPECT_EQ(dest, 0xFF204060u);
  EXPECT_EQ(work, 0xFF204060u);
}

}  // namespace
}  // namespace lx
