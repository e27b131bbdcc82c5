/*
 * Converts between UTF-8 bytes and Unicode code points. DecodeUtf8 reads one code point and
 * advances the caller's index, so a loop over a string calls it until the index reaches the end.
 * AppendUtf8 does the reverse, choosing 1 to 4 bytes by the code point's range.
 */
#include "platform/core/utf8.h"

namespace lx {

bool DecodeUtf8(std::string_view S, std::size_t& I, char32_t& Code) {
  const auto B = static_cast<unsigned char>(S[I]);
  int Len = 0;
  if (B < 0x80) {
    Code = B;
    ++I;
    return true;
  }
  if ((B & 0xE0) == 0xC0) {
    Len = 2;
    Code = B & 0x1F;
  } else if ((B & 0xF0) == 0xE0) {
    Len = 3;
    Code = B & 0x0F;
  } else if ((B & 0xF8) == 0xF0) {
    Len = 4;
    Code = B & 0x07;
  }
  bool Ok = Len != 0 && I + static_cast<std::size_t>(Len) <= S.size();
  for (int K = 1; Ok && K < Len; ++K) {
    const auto C = static_cast<unsigned char>(S[I + static_cast<std::size_t>(K)]);
    Ok = (C & 0xC0) == 0x80;
    Code = (Code << 6) | (C & 0x3F);
  }
  // Overlong forms are rejected by the smallest value each length may carry. For example, C0 80
  // decodes to 0, which is below MinCode[2] = 0x80, so it fails and only the C0 byte is skipped.
  static constexpr char32_t MinCode[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (!Ok || Code < MinCode[Len] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) {
    Code = B;
    ++I;
    return false;
  }
  I += static_cast<std::size_t>(Len);
  return true;
}

void AppendUtf8(std::string& Out, char32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

}  // namespace lx
