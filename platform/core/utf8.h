// UTF-8, the form in which strings live in memory: one decoder and one encoder for the whole
// library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lx {

// Decodes the code point at S[I] and moves I past it. A byte that starts no well-formed
// sequence (truncated, overlong, a surrogate, above U+10FFFF, a stray continuation byte) gives
// false and moves I by that one byte.
bool DecodeUtf8(std::string_view S, std::size_t& I, char32_t& Code);
// Appends the UTF-8 form of Code (1 to 4 bytes) to Out.
void AppendUtf8(std::string& Out, char32_t Code);

}  // namespace lx
