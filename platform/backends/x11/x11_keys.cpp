/*
 * Translates X key symbols and key codes into the virtual keys and typed characters the window
 * system expects, and cursor shape names into X font cursors. VirtualKeyOfKeySym and UcsOfKeySym
 * compute the common ranges arithmetically and fall back to fixed tables. CharsOfKey falls back to
 * UcsOfKeySym when no input-method text is given. The tables are searched linearly, so the first
 * matching entry wins.
 */
#include "platform/backends/x11/x11_keys.h"

#include <cstring>

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include "platform/core/utf8.h"

namespace lx::x11 {

namespace {

// Pairs one key symbol with the virtual key it produces; several symbols share a virtual key, as
// left and right Shift both give 0x10.
struct TKeyEntry {
  unsigned long Sym;
  UINT Key;
};

// Keys beyond letters, digits, function keys and the keypad digits.
constexpr TKeyEntry kKeys[] = {
    {XK_BackSpace, 0x08},   {XK_Tab, 0x09},         {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},       {XK_Return, 0x0D},      {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},     {XK_Shift_R, 0x10},     {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},   {XK_Alt_L, 0x12},       {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},      {XK_Meta_R, 0x12},      {XK_ISO_Level3_Shift, 0x12},
    {XK_Pause, 0x13},       {XK_Caps_Lock, 0x14},   {XK_Escape, 0x1B},
    {XK_space, 0x20},       {XK_Prior, 0x21},       {XK_Next, 0x22},
    {XK_End, 0x23},         {XK_Home, 0x24},        {XK_Left, 0x25},
    {XK_Up, 0x26},          {XK_Right, 0x27},       {XK_Down, 0x28},
    {XK_Print, 0x2C},       {XK_Insert, 0x2D},      {XK_Delete, 0x2E},
    {XK_KP_Prior, 0x21},    {XK_KP_Next, 0x22},     {XK_KP_End, 0x23},
    {XK_KP_Home, 0x24},     {XK_KP_Left, 0x25},     {XK_KP_Up, 0x26},
    {XK_KP_Right, 0x27},    {XK_KP_Down, 0x28},     {XK_KP_Insert, 0x2D},
    {XK_KP_Delete, 0x2E},   {XK_Super_L, 0x5B},     {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},        {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},
    {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E},  {XK_KP_Divide, 0x6F},
    {XK_Num_Lock, 0x90},    {XK_Scroll_Lock, 0x91}, {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},       {XK_comma, 0xBC},       {XK_minus, 0xBD},
    {XK_period, 0xBE},      {XK_slash, 0xBF},       {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC},   {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
};

// Pairs a cursor shape name, compared case-sensitively with strcmp, with its X cursor font index;
// several names share one shape.
struct TCursorEntry {
  const char* Name;
  int Shape;
};

constexpr TCursorEntry kCursors[] = {
    {"arrow", XC_left_ptr},
    {"default", XC_left_ptr},
    {"hand", XC_hand2},
    {"handpoint", XC_hand2},
    {"ibeam", XC_xterm},
    {"wait", XC_watch},
    {"hourglass", XC_watch},
    {"appstarting", XC_watch},
    {"cross", XC_crosshair},
    {"sizewe", XC_sb_h_double_arrow},
    {"hsplit", XC_sb_h_double_arrow},
    {"sizens", XC_sb_v_double_arrow},
    {"vsplit", XC_sb_v_double_arrow},
    {"sizenwse", XC_bottom_right_corner},
    {"sizenesw", XC_bottom_left_corner},
    {"sizeall", XC_fleur},
    {"drag", XC_fleur},
    {"uparrow", XC_sb_up_arrow},
    {"no", XC_circle},
    {"help", XC_question_arrow},
};

}  // namespace

// Letters of either case give the upper-case letter, so XK_b and XK_B both yield 'B'. Function
// keys count up from 0x70, so XK_F3 gives 0x72, and keypad digits count from 0x60. Anything else
// goes to kKeys, and unknown symbols give 0.
UINT VirtualKeyOfKeySym(unsigned long Sym) {
  if (Sym >= XK_a && Sym <= XK_z) return static_cast<UINT>('A' + (Sym - XK_a));
  if (Sym >= XK_A && Sym <= XK_Z) return static_cast<UINT>('A' + (Sym - XK_A));
  if (Sym >= XK_0 && Sym <= XK_9) return static_cast<UINT>('0' + (Sym - XK_0));
  if (Sym >= XK_F1 && Sym <= XK_F24) return static_cast<UINT>(0x70 + (Sym - XK_F1));
  if (Sym >= XK_KP_0 && Sym <= XK_KP_9) return static_cast<UINT>(0x60 + (Sym - XK_KP_0));
  for (const TKeyEntry& E : kKeys) {
    if (E.Sym == Sym) return E.Key;
  }
  return 0;
}

// Works by position: key code 26 lies in the row starting at 24, at offset 2, so it gives 'E'. The
// rows cover codes 24 to 33, 38 to 46 and 52 to 58; all others give 0.
UINT VirtualKeyOfLetterKeycode(unsigned Keycode) {
  // Rows of letters as they lie on the keyboard, each from its first key code.
  static constexpr struct {
    unsigned First;
    const char* Letters;
  } kRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
  for (const auto& R : kRows) {
    const std::size_t N = std::strlen(R.Letters);
    if (Keycode >= R.First && Keycode < R.First + N) {
      return static_cast<UINT>(R.Letters[Keycode - R.First]);
    }
  }
  return 0;
}

unsigned UcsOfKeySym(unsigned long Sym) {
  if ((Sym >= 0x20 && Sym <= 0x7E) || (Sym >= 0xA0 && Sym <= 0xFF)) {
    return static_cast<unsigned>(Sym);
  }
  // Key symbols 0x01000000 + code point stand for any Unicode character.
  if ((Sym & 0xFF000000ul) == 0x01000000ul) {
    const unsigned long C = Sym & 0x00FFFFFFul;
    if (C < 0x20 || (C >= 0x7F && C < 0xA0) || (C >= 0xD800 && C <= 0xDFFF) || C > 0x10FFFF) {
      return 0;
    }
    return static_cast<unsigned>(C);
  }
  if (Sym >= XK_KP_0 && Sym <= XK_KP_9) return static_cast<unsigned>('0' + (Sym - XK_KP_0));
  switch (Sym) {
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    case XK_EuroSign: return 0x20AC;
    default: return 0;
  }
}

std::u32string CharsOfKey(unsigned long Sym, UINT Vk, bool Ctrl, std::string_view Text) {
  // Return, Tab, Backspace and Escape are settled before Text is looked at, so input-method text
  // never replaces their control codes. Control switches Return to line feed and Backspace to
  // 0x7F, and makes Tab type nothing.
  switch (Sym) {
    case XK_Return:
    case XK_KP_Enter: return std::u32string(1, Ctrl ? U'\n' : U'\r');
    case XK_Tab:
    case XK_ISO_Left_Tab: return Ctrl ? std::u32string() : std::u32string(1, U'\t');
    case XK_BackSpace: return std::u32string(1, Ctrl ? char32_t{0x7F} : char32_t{0x08});
    case XK_Escape: return std::u32string(1, char32_t{0x1B});
    default: break;
  }
  // Under Control only the virtual key counts: Ctrl+C, with Vk 'C', gives 'C' - 'A' + 1 = 0x03.
  // Keys other than letters and the three bracket keys type nothing.
  if (Ctrl) {
    // Shortcuts go by the key, whatever the layout types on it.
    if (Vk >= 'A' && Vk <= 'Z') return std::u32string(1, static_cast<char32_t>(Vk - 'A' + 1));
    switch (Vk) {
      case 0xDB: return std::u32string(1, char32_t{0x1B});  // [
      case 0xDC: return std::u32string(1, char32_t{0x1C});  // backslash
      case 0xDD: return std::u32string(1, char32_t{0x1D});  // ]
      default: return std::u32string();
    }
  }
  std::u32string Out;
  // Committed text wins over the key symbol; each decoded character that is a C0 or C1 control is
  // dropped, and the rest are kept in order.
  if (!Text.empty()) {
    std::size_t I = 0;
    while (I < Text.size()) {
      char32_t C = 0;
      if (!DecodeUtf8(Text, I, C)) continue;
      if (C < 0x20 || (C >= 0x7F && C < 0xA0)) continue;
      Out += C;
    }
    return Out;
  }
  // Without text, the single character of the key symbol is typed, or nothing when UcsOfKeySym
  // gives 0.
  if (const unsigned C = UcsOfKeySym(Sym)) Out += static_cast<char32_t>(C);
  return Out;
}

// A null shape gives the arrow and "none" gives -1; unknown or differently cased names also fall
// back to XC_left_ptr.
int FontCursorOfShape(const char* Shape) {
  if (Shape == nullptr) return XC_left_ptr;
  if (std::strcmp(Shape, "none") == 0) return -1;
  for (const TCursorEntry& E : kCursors) {
    if (std::strcmp(E.Name, Shape) == 0) return E.Shape;
  }
  return XC_left_ptr;
}

}  // namespace lx::x11
