// How a typed character (WM_CHAR carries a whole Unicode code point) reaches key handlers,
// which see one byte: Latin-1 characters as themselves, every other as '?', so that no
// character is taken for a control code or for "no key" by its low byte.
#pragma once

namespace lx {

inline char NarrowTypedChar(unsigned Code) {
  return Code <= 0xFF ? static_cast<char>(static_cast<unsigned char>(Code)) : '?';
}

// Whether Key is what handlers were given for Code and Code lies above ASCII: then Code, not
// the byte, is the character typed.
inline bool TypedAboveAscii(unsigned Code, char Key) {
  return Code >= 0x80 && NarrowTypedChar(Code) == Key;
}

}  // namespace lx
