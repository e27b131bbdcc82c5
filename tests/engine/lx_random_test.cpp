#include "engine/lx_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx {
namespace {

// Every variant of RandomDraws makes the draws Random makes, from any state, for batch lengths
// around the vector width and values of N from 1 to beyond 2^32 (where Random's int ends, the
// 64-bit product still defines the value); RandSeed is left alone.
TEST(RandomDraws, VariantsMakeTheDrawsOfRandom) {
  using TDraws = void (*)(std::uint32_t, std::uint64_t, int, std::uint32_t*, std::uint32_t*);
  std::vector<std::pair<std::string, TDraws>> variants = {{"scalar", detail::RandomDrawsScalar},
                                                          {"bound", RandomDraws}};
  if (detail::RandomDrawsAvx2Usable()) variants.push_back({"avx2", detail::RandomDrawsAvx2});
  const std::uint64_t sizes[] = {1, 7, 1920u * 1080u, 0x7FFFFFFFu, 0xFFFFFFFFu};
  for (auto [name, draws] : variants)
    for (std::uint32_t start : {0u, 1u, 0x9E3779B9u, 0xFFFFFFFFu})
      for (std::uint64_t n : sizes)
        for (int count : {0, 1, 7, 8, 9, 16, 61}) {
          RandSeed = 12345;
          std::vector<std::uint32_t> states(count + 1, 0xAAAAAAAAu), values(count + 1, 0xAAAAAAAAu);
          draws(start, n, count, states.data(), values.data());
          ASSERT_EQ(RandSeed, 12345u) << name;
          std::uint32_t s = start;
          for (int i = 0; i < count; ++i) {
            s = s * 134775813u + 1u;
            ASSERT_EQ(states[i], s)
                << name << " draw " << i << " of " << count << " from " << start;
            ASSERT_EQ(values[i], static_cast<std::uint32_t>((std::uint64_t{s} * n) >> 32))
                << name << " draw " << i << " of " << count << " N " << n;
            if (n <= 0x7FFFFFFFu) {
              RandSeed = i == 0 ? start : states[i - 1];
              ASSERT_EQ(static_cast<std::uint32_t>(Random(static_cast<int>(n))), values[i]);
              RandSeed = 12345;
            }
          }
          EXPECT_EQ(states[count], 0xAAAAAAAAu) << name << ": wrote past the batch";
          EXPECT_EQ(values[count], 0xAAAAAAAAu) << name << ": wrote past the batch";
        }
}

}  // namespace
}  // namespace lx
