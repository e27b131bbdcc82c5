#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx {
namespace {

// Decodes all of S: each code point, with 0 marking a byte that starts no valid sequence.
std::vector<char32_t> DecodeAll(std::string_view S) {
  std::vector<char32_t> Out;
  char32_t C;
  for (std::size_t I = 0; I < S.size();) Out.push_back(DecodeUtf8(S, I, C) ? C : 0);
  return Out;
}

TEST(Utf8, DecodesWellFormedSequencesAndStepsOverBadBytesOneByOne) {
  const struct {
    std::string_view Text;
    std::vector<char32_t> Want;
  } Cases[] = {
      {"a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xFC, 0x20AC, 0x1F600}},
      {"\xC0\xAF", {0, 0}},                // overlong "/"
      {"\xED\xA0\x80", {0, 0, 0}},         // a surrogate
      {"\xF4\x90\x80\x80", {0, 0, 0, 0}},  // above U+10FFFF
      {"\xE2\x82", {0, 0}},                // cut short
      {"\x80x", {0, U'x'}},                // a stray continuation byte
  };
  for (const auto& C : Cases) EXPECT_EQ(DecodeAll(C.Text), C.Want);
  std::string Out;
  for (char32_t C : {U'a', char32_t{0xFC}, char32_t{0x20AC}, char32_t{0x1F600}}) AppendUtf8(Out, C);
  EXPECT_EQ(Out, "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace lx
