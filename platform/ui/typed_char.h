// How typed characters travel. WM_CHAR carries UTF-16 units as the platform's messages do: a
// character beyond U+FFFF comes as two messages, its high and then its low surrogate, which
// text controls join again (a whole code point in one message is taken too). Key handlers
// see one byte: Latin-1 characters as themselves, every other as '?', so that no character is
// taken for a control code or for "no key" by its low byte.
#pragma once

namespace lx {

// The byte key handlers see for the typed character Code: itself up to Latin-1, else '?'.
inline char NarrowTypedChar(unsigned Code) {
  return Code <= 0xFF ? static_cast<char>(static_cast<unsigned char>(Code)) : '?';
}

// Whether Key is what handlers were given for Code and Code lies above ASCII: then Code, not
// the byte, is the character typed.
inline bool TypedAboveAscii(unsigned Code, char Key) {
  return Code >= 0x80 && NarrowTypedChar(Code) == Key;
}

// Joins the units of WM_CHAR messages into characters. High holds a high surrogate waiting
// for its low one. Answers the character that Unit completes, or 0 when it completes none
// (a high surrogate now waiting, a low one without its high, which is dropped); a high
// surrogate that another unit follows is dropped.
inline unsigned JoinTypedUnit(unsigned& High, unsigned Unit) {
  const unsigned Waiting = High;
  High = 0;
  if (Unit >= 0xD800 && Unit <= 0xDBFF) {
    High = Unit;
    return 0;
  }
  if (Unit >= 0xDC00 && Unit <= 0xDFFF) {
    if (Waiting == 0) return 0;
    return 0x10000 + ((Waiting - 0xD800) << 10) + (Unit - 0xDC00);
  }
  return Unit;
}

}  // namespace lx
