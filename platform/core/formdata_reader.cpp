// The form-data reader: the text is parsed whole into a small tree first (so that a syntax
// error creates nothing), then applied: components created, properties set, references fixed.
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/formdata.h"

#include "platform/core/utf8.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/core/types.h"

namespace lx {

EFormDataError::EFormDataError(int Line, std::string Where, std::string Detail)
    : EReadError("Form data line " + std::to_string(Line) + (Where.empty() ? "" : ", " + Where) +
                 ": " + Detail),
      FLine(Line),
      FWhere(std::move(Where)),
      FDetail(std::move(Detail)) {}

namespace {

// ---- The syntax tree ----

struct TItemNode;

// One parsed value. Kind says which field is filled: Int for integers, Float for floats, Text for
// strings and identifiers (a dotted name is kept whole), Names for set elements, Items for
// collection items, Bytes for binary data and List for list elements. Line is where the value
// began, for errors raised later while it is applied.
struct TValueNode {
  enum TKind { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkCollection, vkBinary, vkList };
  TKind Kind = vkInteger;
  int Line = 0;
  std::int64_t Int = 0;
  double Float = 0;
  std::string Text;                // string or identifier
  std::vector<std::string> Names;  // set elements
  std::vector<TItemNode> Items;    // collection items
  std::vector<std::uint8_t> Bytes;
  std::vector<TValueNode> List;
};

// One "Path = value" line. Path is PathText split at the dots ("Picture.Data" gives "Picture" and
// "Data"); PathText is kept whole for messages.
struct TPropNode {
  std::vector<std::string> Path;
  std::string PathText;
  int Line = 0;
  TValueNode Value;
};

// One "item ... end" of a collection: properties only, never child objects.
struct TItemNode {
  int Line = 0;
  std::vector<TPropNode> Props;
};

enum TObjectKind { okObject, okInherited, okInline };

// One object block. Name is empty for a header without a name ("object TTimer"); the parser puts
// every property before the first child, so Props is applied before Children.
struct TObjectNode {
  TObjectKind Kind = okObject;
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TPropNode> Props;
  std::vector<TObjectNode> Children;
};

// Phrases for messages such as "expected a string, found an integer"; the return after the switch
// covers a Kind outside the enumerators.
const char* KindText(TValueNode::TKind Kind) {
  switch (Kind) {
    case TValueNode::vkInteger: return "an integer";
    case TValueNode::vkFloat: return "a float";
    case TValueNode::vkString: return "a string";
    case TValueNode::vkIdent: return "an identifier";
    case TValueNode::vkSet: return "a set";
    case TValueNode::vkCollection: return "a collection";
    case TValueNode::vkBinary: return "binary data";
    case TValueNode::vkList: return "a list";
  }
  return "a value";
}

// ---- Characters ----

bool IsIdentStart(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// -1 for anything that is not a hex digit, so callers use the result both as the test and as the
// value.
int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Whether Text is well-formed UTF-8 (no overlong forms, surrogates or codes above 0x10FFFF).
bool IsValidUtf8(std::string_view Text) {
  char32_t Code;
  for (std::size_t I = 0; I < Text.size();)
    if (!DecodeUtf8(Text, I, Code)) return false;
  return true;
}

// ---- Tokens ----

enum class TTok { End, Ident, Integer, Float, String, Symbol };

// One token. Line is where it starts; Int and Float are filled only for number tokens.
struct TToken {
  TTok Kind = TTok::End;
  int Line = 1;
  std::string Text;  // identifier (possibly dotted), string value, or the symbol
  std::int64_t Int = 0;
  double Float = 0;
};

const char* TokText(const TToken& T) {
  switch (T.Kind) {
    case TTok::End: return "the end of the text";
    case TTok::Ident: return "an identifier";
    case TTok::Integer: return "an integer";
    case TTok::Float: return "a float";
    case TTok::String: return "a string";
    case TTok::Symbol: return "a symbol";
  }
  return "a token";
}

// Cuts the text into tokens one at a time, on request from TParser, counting lines across LF, CR
// and CRLF. It also reads binary blocks raw when the parser asks, because hex digits such as 0A
// would otherwise lex as a number followed by letters and fail.
class TLexer {
 public:
  // A UTF-8 byte-order mark, which editors put at the start of a file, is not part of the text.
  explicit TLexer(std::string_view Text)
      : FText(Text.substr(Text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0)) {}

  int Line() const { return FLine; }
  // The object or property being read, for messages.
  std::string Where;

  // Where is whatever the parser last put there, so a lexing error names the object or property
  // being read.
  [[noreturn]] void Fail(int Line, const std::string& Detail) const {
    throw EFormDataError(Line, Where, Detail);
  }

  // At the end of the text this returns an End token carrying the current line, and keeps doing so
  // on further calls.
  TToken Next() {
    SkipSpace();
    TToken T;
    T.Line = FLine;
    if (AtEnd()) return T;
    const char C = Peek();
    if (IsIdentStart(C)) {
      T.Kind = TTok::Ident;
      ReadIdent(T.Text);
      // A dotted name: Font.Name, Frame31.Edit1.
      while (!AtEnd() && Peek() == '.' && FPos + 1 < FText.size() &&
             IsIdentStart(FText[FPos + 1])) {
        // The check above demands a letter or underscore after the dot, so in "A.1" the token
        // stops at A and the lone '.' later fails as an invalid character.
        ++FPos;
        T.Text += '.';
        ReadIdent(T.Text);
      }
      return T;
    }
    // A '-' always starts a number; ReadNumber rejects one that has no digit or '$' after it.
    if (IsDigit(C) || C == '$' || C == '-') {
      ReadNumber(T);
      return T;
    }
    if (C == '\'' || C == '#') {
      T.Kind = TTok::String;
      ReadString(T.Text);
      return T;
    }
    // Every symbol is one character; '.' and ';' are not among them and fail as invalid
    // characters.
    static constexpr std::string_view Symbols = "=:[]<>(){},+";
    if (Symbols.find(C) != std::string_view::npos) {
      ++FPos;
      T.Kind = TTok::Symbol;
      T.Text = std::string(1, C);
      return T;
    }
    Fail(FLine, "invalid character " + CharText(C));
  }

  // The hex digits after '{' up to the matching '}'.
  std::vector<std::uint8_t> ReadHexBlock(int StartLine) {
    // Called while the parser's current token is the '{', so the lexer stands just after the
    // brace. Spaces, tabs and line breaks may stand anywhere, even between the two digits of a
    // byte: "{0 A}" gives one byte 0x0A. High keeps the first digit of a pair until its partner
    // arrives.
    std::vector<std::uint8_t> Bytes;
    int High = -1;
    for (;;) {
      // Errors about the block as a whole name the line of the '{'; a bad digit names its own
      // line.
      if (AtEnd()) Fail(StartLine, "binary data not ended by '}'");
      const char C = Peek();
      if (C == '}') {
        ++FPos;
        break;
      }
      if (C == '\n' || C == '\r') {
        NewLine();
        continue;
      }
      ++FPos;
      if (C == ' ' || C == '\t') continue;
      const int V = HexValue(C);
      if (V < 0) Fail(FLine, "invalid hex digit " + CharText(C) + " in binary data");
      if (High < 0) {
        High = V;
      } else {
        Bytes.push_back(static_cast<std::uint8_t>(High * 16 + V));
        High = -1;
      }
    }
    if (High >= 0) Fail(StartLine, "odd number of hex digits in binary data");
    return Bytes;
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek() const { return FText[FPos]; }

  // Printable ASCII (0x21..0x7E) is shown in quotes; anything else as a hex code, e.g. a tab as
  // #$09.
  static std::string CharText(char C) {
    const auto U = static_cast<unsigned char>(C);
    if (U >= 0x21 && U < 0x7F) return std::string("'") + C + "'";
    static const char* const Hex = "0123456789ABCDEF";
    return std::string("#$") + Hex[U >> 4] + Hex[U & 15];
  }

  // Precondition: the current character is CR or LF. A CR directly followed by LF counts as one
  // line break.
  void NewLine() {
    if (Peek() == '\r' && FPos + 1 < FText.size() && FText[FPos + 1] == '\n') ++FPos;
    ++FPos;
    ++FLine;
  }

  void SkipSpace() {
    while (!AtEnd()) {
      const char C = Peek();
      if (C == '\n' || C == '\r') {
        NewLine();
      } else if (C == ' ' || C == '\t') {
        ++FPos;
      } else {
        break;
      }
    }
  }

  // Appends rather than assigns, so a dotted name is built up in one string.
  void ReadIdent(std::string& Out) {
    const std::size_t Start = FPos;
    while (!AtEnd() && IsIdentChar(Peek())) ++FPos;
    Out.append(FText.substr(Start, FPos - Start));
  }

  // Start includes a leading '-', so from_chars below sees the sign of a float.
  void ReadNumber(TToken& T) {
    const std::size_t Start = FPos;
    bool Negative = false;
    if (Peek() == '-') {
      Negative = true;
      ++FPos;
      // The digits must follow at once: "- 5" and "-x" fail.
      if (AtEnd() || (!IsDigit(Peek()) && Peek() != '$')) Fail(FLine, "a number must follow '-'");
    }
    if (Peek() == '$') {
      ++FPos;
      std::uint64_t V = 0;
      int Digits = 0;
      while (!AtEnd() && HexValue(Peek()) >= 0) {
        // If V exceeds max >> 4, multiplying by 16 would lose bits. Leading zeros keep V at 0 and
        // are accepted, so the value, not the digit count, is limited.
        if (V > (std::numeric_limits<std::uint64_t>::max() >> 4))
          Fail(FLine, "integer out of range");
        V = V * 16 + static_cast<std::uint64_t>(HexValue(Peek()));
        ++FPos;
        ++Digits;
      }
      // A '$' with no hex digit after it.
      if (Digits == 0) Fail(FLine, "hex digits must follow '$'");
      // Hex numbers are always integers; '.' and exponents are not looked for.
      FinishInteger(T, V, Negative);
      return;
    }
    std::uint64_t V = 0;
    // Overflow is only noted here, because the digits may turn out to be the integer part of a
    // float: 99999999999999999999.5 is a valid float but too large as an integer.
    bool Overflow = false;
    while (!AtEnd() && IsDigit(Peek())) {
      const auto D = static_cast<std::uint64_t>(Peek() - '0');
      // The test guarantees V * 10 + D fits in 64 bits; once it fails, V may wrap, but the flag
      // makes the result an error unless the number becomes a float.
      if (V > (std::numeric_limits<std::uint64_t>::max() - D) / 10) Overflow = true;
      V = V * 10 + D;
      ++FPos;
    }
    bool IsFloat = false;
    // The dot counts only with a digit after it, so "1." reads as the integer 1 followed by a '.'
    // that then fails.
    if (!AtEnd() && Peek() == '.' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1])) {
      IsFloat = true;
      ++FPos;
      while (!AtEnd() && IsDigit(Peek())) ++FPos;
    }
    // An 'e' not followed by digits (optionally signed) is no exponent; it is then caught below as
    // a letter after a number.
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      std::size_t P = FPos + 1;
      if (P < FText.size() && (FText[P] == '+' || FText[P] == '-')) ++P;
      if (P < FText.size() && IsDigit(FText[P])) {
        IsFloat = true;
        FPos = P;
        while (!AtEnd() && IsDigit(Peek())) ++FPos;
      }
    }
    // "12px" or "1e" fail as a whole instead of reading as a number followed by an identifier.
    if (!AtEnd() && IsIdentChar(Peek())) Fail(FLine, "invalid number");
    if (IsFloat) {
      double D = 0;
      const char* First = FText.data() + Start;
      const char* Last = FText.data() + FPos;
      const auto Res = std::from_chars(First, Last, D);
      // from_chars reports out of range for values such as 1e400; the isfinite test rejects any
      // infinite result as well.
      if (Res.ec != std::errc() || Res.ptr != Last || !std::isfinite(D)) {
        Fail(FLine, "float out of range");
      }
      T.Kind = TTok::Float;
      T.Float = D;
      return;
    }
    if (Overflow) Fail(FLine, "integer out of range");
    FinishInteger(T, V, Negative);
  }

  // 2^63 (Max + 1) is allowed only when negative: "-9223372036854775808" gives the int64 minimum
  // directly, without negating a value that does not fit; "$8000000000000000" fails.
  void FinishInteger(TToken& T, std::uint64_t V, bool Negative) {
    constexpr auto Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (Negative) {
      if (V > Max + 1) Fail(FLine, "integer out of range");
      T.Int =
          V == Max + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(V);
    } else {
      if (V > Max) Fail(FLine, "integer out of range");
      T.Int = static_cast<std::int64_t>(V);
    }
    T.Kind = TTok::Integer;
  }

  // Quoted runs and #codes written next to each other: 'a'#13#10'b'.
  void ReadString(std::string& Out) {
    const int StartLine = FLine;
    for (;;) {
      // The text may end right after a part; what was read so far is the string.
      if (AtEnd()) return;
      const char C = Peek();
      if (C == '\'') {
        ++FPos;
        const std::size_t Begin = Out.size();
        for (;;) {
          // A quoted part cannot cross a line break; longer text is joined with '+'
          // (ParseStringExpr).
          if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
            Fail(StartLine, "string not ended by a quote");
          }
          const char D = Peek();
          ++FPos;
          if (D == '\'') {
            // A doubled quote stands for one quote: 'it''s' gives it's.
            if (!AtEnd() && Peek() == '\'') {
              ++FPos;
              Out += '\'';
              continue;
            }
            break;
          }
          Out += D;
        }
        // Only the quoted run just read is checked; #codes are appended already encoded and need
        // no check.
        if (!IsValidUtf8(std::string_view(Out).substr(Begin))) {
          Fail(StartLine, "string is not valid UTF-8");
        }
      } else if (C == '#') {
        ++FPos;
        std::uint32_t Code = ReadCharCode();
        // Example: #$D83D#$DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (Code >= 0xD800 && Code <= 0xDBFF) {
          // A UTF-16 pair written as two codes.
          if (AtEnd() || Peek() != '#') Fail(FLine, "unpaired surrogate character code");
          ++FPos;
          const std::uint32_t Low = ReadCharCode();
          if (Low < 0xDC00 || Low > 0xDFFF) Fail(FLine, "unpaired surrogate character code");
          Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
        } else if (Code >= 0xDC00 && Code <= 0xDFFF) {
          Fail(FLine, "unpaired surrogate character code");
        }
        AppendUtf8(Out, Code);
      } else {
        return;
      }
    }
  }

  // "#13" is decimal and "#$0D" hex. The limit is checked after each digit, so a long run of
  // digits fails before the 32-bit value can overflow.
  std::uint32_t ReadCharCode() {
    std::uint32_t Code = 0;
    int Digits = 0;
    const bool Hex = !AtEnd() && Peek() == '$';
    if (Hex) ++FPos;
    while (!AtEnd() && (Hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()))) {
      Code = Code * (Hex ? 16 : 10) +
             static_cast<std::uint32_t>(Hex ? HexValue(Peek()) : Peek() - '0');
      if (Code > 0x10FFFF) Fail(FLine, "character code above $10FFFF");
      ++FPos;
      ++Digits;
    }
    if (Digits == 0) Fail(FLine, "a character code must follow '#'");
    return Code;
  }

  // A view into the caller's text, which has to stay alive while the lexer is used; the reading
  // functions parse it completely before they return.
  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

// ---- The parser ----

class TParser {
 public:
  // The parser looks one token ahead, kept in FTok; the first token is read here.
  explicit TParser(std::string_view Text) : FLex(Text) { Advance(); }

  // The root block counts as depth 1; any token after its final "end" fails.
  TObjectNode ParseFile() {
    TObjectNode Root = ParseObject(1);
    if (FTok.Kind != TTok::End) FLex.Fail(FTok.Line, "text after the final 'end'");
    return Root;
  }

 private:
  void Advance() { FTok = FLex.Next(); }

  // Keywords are plain identifier tokens compared ignoring case, so "END" also closes a block.
  bool IsKeyword(const char* Word) const {
    return FTok.Kind == TTok::Ident && SameText(FTok.Text, Word);
  }
  bool IsSymbol(char C) const {
    return FTok.Kind == TTok::Symbol && FTok.Text.size() == 1 && FTok.Text[0] == C;
  }
  bool AtObjectKeyword() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }

  void Expect(char C, const char* What) {
    if (!IsSymbol(C)) {
      FLex.Fail(FTok.Line, std::string("expected '") + C + "' " + What + ", found " + Found());
    }
    Advance();
  }

  // Identifiers and symbols are quoted with their text; other tokens are named by kind.
  std::string Found() const {
    if (FTok.Kind == TTok::Ident || FTok.Kind == TTok::Symbol) return "'" + FTok.Text + "'";
    return TokText(FTok);
  }

  // Root objects are at depth 1, so the 65th level fails; this bounds the recursion of
  // ParseObject, ParseValue and ParseItem.
  void CheckDepth(int Depth) {
    if (Depth > FormDataMaxDepth) {
      FLex.Fail(FTok.Line, "nesting deeper than " + std::to_string(FormDataMaxDepth) + " levels");
    }
  }

  // Component and class names must be single identifiers; a dotted token fails.
  std::string SimpleIdent(const char* What) {
    if (FTok.Kind != TTok::Ident || FTok.Text.find('.') != std::string::npos) {
      FLex.Fail(FTok.Line, std::string("expected ") + What + ", found " + Found());
    }
    std::string S = FTok.Text;
    Advance();
    return S;
  }

  // A header is "object Name: Class" or "object Class". While the block is read, Where names this
  // object so that lexing errors inside it point here; the outer Where is put back before
  // returning.
  TObjectNode ParseObject(int Depth) {
    CheckDepth(Depth);
    TObjectNode Obj;
    Obj.Line = FTok.Line;
    if (IsKeyword("object")) {
      Obj.Kind = okObject;
    } else if (IsKeyword("inherited")) {
      Obj.Kind = okInherited;
    } else if (IsKeyword("inline")) {
      Obj.Kind = okInline;
    } else {
      FLex.Fail(FTok.Line, "expected 'object', 'inherited' or 'inline', found " + Found());
    }
    Advance();
    std::string First = SimpleIdent("a component name or class name");
    if (IsSymbol(':')) {
      Advance();
      Obj.Name = std::move(First);
      Obj.ClassName = SimpleIdent("a class name");
    } else {
      Obj.ClassName = std::move(First);
    }
    const std::string SavedWhere = FLex.Where;
    const std::string ObjWhere = Obj.Name.empty() ? Obj.ClassName : Obj.Name;
    FLex.Where = ObjWhere;
    for (;;) {
      if (FTok.Kind == TTok::End) {
        FLex.Fail(FTok.Line, "the text ends inside object " + ObjWhere + " (begun at line " +
                                 std::to_string(Obj.Line) + ")");
      }
      if (IsKeyword("end")) {
        Advance();
        break;
      }
      if (AtObjectKeyword()) {
        Obj.Children.push_back(ParseObject(Depth + 1));
        // The child's parse leaves its own name in Where.
        FLex.Where = ObjWhere;
        continue;
      }
      // Once a child object has been read, a property can no longer follow.
      if (!Obj.Children.empty()) {
        FLex.Fail(FTok.Line, "expected 'object' or 'end' after a child object, found " + Found());
      }
      Obj.Props.push_back(ParseProperty(Depth, ObjWhere));
      FLex.Where = ObjWhere;
    }
    FLex.Where = SavedWhere;
    return Obj;
  }

  // A property name is a single token, because the lexer joins a dotted name such as Font.Name
  // into one identifier.
  TPropNode ParseProperty(int Depth, const std::string& Owner) {
    TPropNode P;
    P.Line = FTok.Line;
    if (FTok.Kind != TTok::Ident)
      FLex.Fail(FTok.Line, "expected a property name, found " + Found());
    P.PathText = FTok.Text;
    FLex.Where = Owner + "." + P.PathText;
    std::size_t Start = 0;
    for (;;) {
      const std::size_t Dot = P.PathText.find('.', Start);
      // For the last segment Dot is npos, so substr takes the rest of the text.
      P.Path.push_back(P.PathText.substr(Start, Dot - Start));
      if (Dot == std::string::npos) break;
      Start = Dot + 1;
    }
    if (P.Path.size() > static_cast<std::size_t>(FormDataMaxDepth)) {
      FLex.Fail(FTok.Line, "property path too long");
    }
    Advance();
    Expect('=', "after the property name");
    P.Value = ParseValue(Depth);
    return P;
  }

  TValueNode ParseValue(int Depth) {
    TValueNode V;
    V.Line = FTok.Line;
    switch (FTok.Kind) {
      case TTok::Integer:
        V.Kind = TValueNode::vkInteger;
        V.Int = FTok.Int;
        Advance();
        return V;
      case TTok::Float:
        V.Kind = TValueNode::vkFloat;
        V.Float = FTok.Float;
        Advance();
        return V;
      case TTok::String:
        V.Kind = TValueNode::vkString;
        V.Text = ParseStringExpr();
        return V;
      case TTok::Ident:
        V.Kind = TValueNode::vkIdent;
        V.Text = FTok.Text;
        Advance();
        return V;
      // Fail never returns, so this case does not fall through into the symbol case.
      case TTok::End: FLex.Fail(FTok.Line, "the text ends where a value was expected");
      case TTok::Symbol: break;
    }
    if (IsSymbol('[')) {
      V.Kind = TValueNode::vkSet;
      Advance();
      // "[]" is the empty set, with no names.
      if (!IsSymbol(']')) {
        for (;;) {
          V.Names.push_back(SimpleIdent("a set element"));
          if (IsSymbol(']')) break;
          Expect(',', "between set elements");
        }
      }
      Advance();
      return V;
    }
    if (IsSymbol('<')) {
      V.Kind = TValueNode::vkCollection;
      // A collection counts one level and its items another: in the root's properties the
      // collection is checked at depth 2 and its items at depth 3.
      CheckDepth(Depth + 1);
      Advance();
      for (;;) {
        if (FTok.Kind == TTok::End) {
          FLex.Fail(FTok.Line, "the text ends inside a collection (begun at line " +
                                   std::to_string(V.Line) + ")");
        }
        if (IsSymbol('>')) {
          Advance();
          break;
        }
        if (!IsKeyword("item")) FLex.Fail(FTok.Line, "expected 'item' or '>', found " + Found());
        // The index only builds the item's Where, as in Items[2].
        V.Items.push_back(ParseItem(Depth + 2, V.Items.size()));
      }
      return V;
    }
    if (IsSymbol('{')) {
      V.Kind = TValueNode::vkBinary;
      // The hex block is read by the lexer directly, right after the brace.
      V.Bytes = FLex.ReadHexBlock(V.Line);
      // The current token is still the '{'; this reads the token after the '}'.
      Advance();
      return V;
    }
    if (IsSymbol('(')) {
      V.Kind = TValueNode::vkList;
      Advance();
      for (;;) {
        if (FTok.Kind == TTok::End) {
          FLex.Fail(FTok.Line,
                    "the text ends inside a list (begun at line " + std::to_string(V.Line) + ")");
        }
        if (IsSymbol(')')) {
          Advance();
          break;
        }
        TValueNode E;
        E.Line = FTok.Line;
        // A list element may be a string (with '+' joins), a number or an identifier; which kinds
        // a property takes is checked when the value is applied.
        if (FTok.Kind == TTok::String) {
          E.Kind = TValueNode::vkString;
          E.Text = ParseStringExpr();
        } else if (FTok.Kind == TTok::Integer) {
          E.Kind = TValueNode::vkInteger;
          E.Int = FTok.Int;
          Advance();
        } else if (FTok.Kind == TTok::Float) {
          E.Kind = TValueNode::vkFloat;
          E.Float = FTok.Float;
          Advance();
        } else if (FTok.Kind == TTok::Ident) {
          E.Kind = TValueNode::vkIdent;
          E.Text = FTok.Text;
          Advance();
        } else {
          FLex.Fail(FTok.Line, "expected a list element or ')', found " + Found());
        }
        V.List.push_back(std::move(E));
      }
      return V;
    }
    FLex.Fail(FTok.Line, "expected a value, found " + Found());
  }

  // 'abc' + 'def' (the parts may stand on following lines).
  std::string ParseStringExpr() {
    std::string S = FTok.Text;
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (FTok.Kind != TTok::String) {
        FLex.Fail(FTok.Line, "expected a string after '+', found " + Found());
      }
      S += FTok.Text;
      Advance();
    }
    return S;
  }

  TItemNode ParseItem(int Depth, std::size_t Index) {
    CheckDepth(Depth);
    TItemNode Item;
    Item.Line = FTok.Line;
    const std::string SavedWhere = FLex.Where;
    const std::string ItemWhere = SavedWhere + "[" + std::to_string(Index) + "]";
    Advance();  // item
    for (;;) {
      // Set again on every round, because ParseProperty replaces Where with the property path.
      FLex.Where = ItemWhere;
      if (FTok.Kind == TTok::End) {
        FLex.Fail(FTok.Line, "the text ends inside a collection item (begun at line " +
                                 std::to_string(Item.Line) + ")");
      }
      if (IsKeyword("end")) {
        Advance();
        break;
      }
      Item.Props.push_back(ParseProperty(Depth, ItemWhere));
    }
    FLex.Where = SavedWhere;
    return Item;
  }

  TLexer FLex;
  TToken FTok;
};

// ---- Applying the tree ----

// Learns when a component that the read touched is destroyed, by whatever way.
class TReadTracker : public TComponent {
 public:
  // insert reports false for a component tracked already, so FreeNotification is asked for once
  // per component.
  void Track(TComponent* C) {
    if (C != nullptr && FAlive.insert(C).second) FreeNotification(C);
  }
  bool IsAlive(TComponent* C) const { return FAlive.count(C) != 0; }

 protected:
  // The base call comes first: it drops the free-notification pair for AComponent. The tracker has
  // no owner and owns nothing, so the removals it hears arrive through free notifications, which a
  // tracked component sends from its destructor.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) FAlive.erase(AComponent);
  }

 private:
  // Components tracked and not yet destroyed; the pointers are compared, never followed.
  std::unordered_set<TComponent*> FAlive;
};

// One step from a component to the object that holds a property: a sub-object (Index -1) or an
// item of a collection.
struct TStep {
  // Prop is the sub-object or collection property; Index is -1 for a sub-object and the item's
  // position for a collection item.
  const TPropInfo* Prop;
  int Index;
  bool operator==(const TStep&) const = default;
};

// A component reference waiting for the end of the read. Steps lead from Instance to the object
// that holds Prop and are walked again when the fixup is resolved; Ref is the text as written,
// such as Frame31.Edit1 or nil.
struct TFixup {
  TComponent* Instance;
  std::vector<TStep> Steps;
  const TPropInfo* Prop;
  std::string Ref;
  int Line;
  std::string Where;
};

// Line and Where are used to report an error raised by the component's Loaded.
struct TLoadEntry {
  TComponent* Component;
  int Line;
  std::string Where;
};

class TFormReader;
// The read whose factory call is running: the constructor of the component it creates (a frame
// reading its own data) hands its components to that read, so that Loaded runs once, at the end.
thread_local TFormReader* GCreatingReader = nullptr;

class TFormReader {
 public:
  // With a null Root the reader creates the root from the header, owned by Owner; otherwise it
  // reads into Root.
  TFormReader(TComponent* Root, TComponent* Owner) : FRoot(Root), FOwner(Owner) {}

  TComponent* Run(const TObjectNode& Top) {
    // The read that is creating a component whose constructor started this one becomes FOuter;
    // clearing the global means a read started during this one, other than from a factory call in
    // CreateComponent, finishes its own loading.
    FOuter = GCreatingReader;
    GCreatingReader = nullptr;
    try {
      ReadAll(Top);
    } catch (...) {
      Cleanup();
      GCreatingReader = FOuter;
      throw;
    }
    GCreatingReader = FOuter;
    return FRoot;
  }

 private:
  // Any std::exception thrown by Fn (a setter, a factory, Loaded) is raised again as an
  // EFormDataError with this line and path, its message becoming the detail.
  template <class F>
  auto Guard(int Line, const std::string& Where, F&& Fn) -> decltype(Fn()) {
    try {
      return Fn();
    } catch (const std::exception& E) {
      throw EFormDataError(Line, Where, E.what());
    }
  }

  [[noreturn]] static void Fail(int Line, const std::string& Where, const std::string& Detail) {
    throw EFormDataError(Line, Where, Detail);
  }

  TComponent* CreateComponent(const TObjectNode& Node, const std::string& Where,
                              TComponent* AOwner) {
    const TClassInfo* Info = FindClass(Node.ClassName);
    if (Info == nullptr) Fail(Node.Line, Where, "class " + Node.ClassName + " not found");
    TComponent* C = Guard(Node.Line, Where, [&] {
      // Only during the factory call does the global point at this reader; it is cleared on both
      // the normal and the failing path.
      GCreatingReader = this;
      try {
        TComponent* Made = Info->Create(AOwner);
        GCreatingReader = nullptr;
        return Made;
      } catch (...) {
        GCreatingReader = nullptr;
        throw;
      }
    });
    if (C == nullptr) Fail(Node.Line, Where, "class " + Node.ClassName + " made no component");
    // Recorded before the class check below, so that a component of the wrong class is still freed
    // by Cleanup.
    FCreated.push_back(C);
    Obtained(C, Node.Line, Where);
    if (C->ClassName() != Node.ClassName) {
      Fail(Node.Line, Where, "class " + Node.ClassName + " made a " + C->ClassName());
    }
    return C;
  }

  // Tracks the component, marks it as loading and reading, and queues its Loaded once: a component
  // obtained twice keeps the place it got first.
  void Obtained(TComponent* C, int Line, const std::string& Where) {
    FTracker.Track(C);
    C->SetComponentState(csLoading | csReading);
    if (FInLoaded.insert(C).second) FLoaded.push_back({C, Line, Where});
  }

  // Order: the root is created or checked and named, every body is applied, references are
  // resolved, and only then do Loaded calls run.
  void ReadAll(const TObjectNode& Top) {
    FRootWhere = Top.Name.empty() ? Top.ClassName : Top.Name;
    FRootStreamName = Top.Name;
    if (FRoot == nullptr) {
      FRoot = CreateComponent(Top, FRootWhere, FOwner);
    } else {
      const TClassProps* Props = ClassPropsOf(*FRoot);
      // Reading into a root of a different class works only when that class inherits from the
      // header's: data written for TForm1 may be read into a class derived from TForm1.
      if (FRoot->ClassName() != Top.ClassName &&
          (Props == nullptr || !Props->InheritsFrom(Top.ClassName))) {
        Fail(Top.Line, FRootWhere,
             "form data of a " + Top.ClassName + " read into a " + FRoot->ClassName());
      }
      Obtained(FRoot, Top.Line, FRootWhere);
    }
    if (!Top.Name.empty()) {
      Guard(Top.Line, FRootWhere, [&] { FRoot->SetName(UniqueRootName(Top.Name)); });
    }
    ApplyBody(Top, FRoot, FRoot, FRootWhere);
    // Fixups wait for every body, so a reference may name a component declared further down.
    ResolveFixups();
    if (FOuter != nullptr) {
      // A frame created by another read: that read finishes the loading.
      for (const TLoadEntry& E : FLoaded) FOuter->Obtained(E.Component, E.Line, E.Where);
      // The entries are handed to the outer read, whose Obtained skips those it already has; this
      // read clears no flags and calls no Loaded.
      return;
    }
    // csReading is cleared on every component before the first Loaded runs; csLoading stays on
    // each until its own Loaded has returned.
    for (const TLoadEntry& E : FLoaded) {
      if (FTracker.IsAlive(E.Component)) E.Component->ClearComponentState(csReading);
    }
    for (const TLoadEntry& E : FLoaded) {
      // A Loaded may free other components, so each entry is checked before and after its call.
      if (!FTracker.IsAlive(E.Component)) continue;
      Guard(E.Line, E.Where, [&] { E.Component->Loaded(); });
      if (FTracker.IsAlive(E.Component)) E.Component->ClearComponentState(csLoading);
    }
  }

  // The header's name, made unique among the owner's components (Frame3, Frame3_1, ...).
  std::string UniqueRootName(const std::string& Name) const {
    // Example: with the owner already holding another Frame3, the name becomes Frame3_1, or
    // Frame3_2 if that is taken too. The root itself never counts as taking a name, so a root
    // already called Frame3 keeps it.
    TComponent* Owner = FRoot->Owner();
    auto Taken = [&](const std::string& N) {
      TComponent* Other = Owner != nullptr ? Owner->FindComponent(N) : nullptr;
      return Other != nullptr && Other != FRoot;
    };
    if (Owner == nullptr || !Taken(Name)) return Name;
    for (int I = 1;; ++I) {
      std::string Candidate = Name + "_" + std::to_string(I);
      if (!Taken(Candidate)) return Candidate;
    }
  }

  void ApplyBody(const TObjectNode& Node, TComponent* C, TComponent* LookupOwner,
                 const std::string& Where) {
    for (const TPropNode& P : Node.Props) ApplyProperty(C, *C, {}, Where, P);
    // Inherited blocks inside an inline frame (or a component marked csInline) are looked up among
    // that component's own components; elsewhere among LookupOwner's, which starts as the root.
    TComponent* ChildLookup = (Node.Kind == okInline || C->HasState(csInline)) ? C : LookupOwner;
    for (const TObjectNode& Child : Node.Children) ApplyChild(Child, C, ChildLookup);
  }

  void ApplyChild(const TObjectNode& Node, TComponent* Enclosing, TComponent* LookupOwner) {
    const std::string Where = Node.Name.empty() ? Node.ClassName : Node.Name;
    TComponent* C = nullptr;
    if (Node.Kind == okInherited) {
      if (Node.Name.empty()) Fail(Node.Line, Where, "an inherited component needs a name");
      // The match ignores case, as FindComponent does.
      C = LookupOwner->FindComponent(Node.Name);
      if (C == nullptr) {
        Fail(Node.Line, Where,
             "no inherited component " + Node.Name + " in " +
                 (LookupOwner == FRoot ? FRootWhere : LookupOwner->Name()));
      }
      if (C->ClassName() != Node.ClassName) {
        Fail(Node.Line, Where,
             "inherited component " + Node.Name + " is a " + C->ClassName() + ", not a " +
                 Node.ClassName);
      }
      Obtained(C, Node.Line, Where);
    } else {
      // However deeply the block is nested, the root owns what is created; the enclosing component
      // only becomes the parent through SetParentComponent.
      C = CreateComponent(Node, Where, FRoot);
      // The flag makes ApplyBody look inherited children up inside this component.
      if (Node.Kind == okInline) C->SetComponentState(csInline);
      if (!Node.Name.empty()) {
        // References name the root first: a component of the root's name could not be named.
        if (SameText(Node.Name, FRoot->Name()) || SameText(Node.Name, FRootStreamName)) {
          Fail(Node.Line, Where, "a component named " + Node.Name + " already exists");
        }
        Guard(Node.Line, Where, [&] { C->SetName(Node.Name); });
      }
      if (C->HasParent()) Guard(Node.Line, Where, [&] { C->SetParentComponent(Enclosing); });
    }
    ApplyBody(Node, C, LookupOwner, Where);
  }

  static const TPropInfo* FindProp(TPersistent& Obj, const std::string& Name) {
    const TClassProps* Props = ClassPropsOf(Obj);
    return Props != nullptr ? Props->FindProperty(Name) : nullptr;
  }

  // Walks the dotted path through sub-objects to the holder of the last segment, then sets the
  // value there. Example: Font.Name gets the Font object and sets Name on it. Steps is taken by
  // value because collection items extend it per item.
  void ApplyProperty(TComponent* Instance, TPersistent& Obj, std::vector<TStep> Steps,
                     const std::string& Prefix, const TPropNode& P) {
    TPersistent* Cur = &Obj;
    std::string Where = Prefix;
    for (std::size_t I = 0; I < P.Path.size(); ++I) {
      Where += "." + P.Path[I];
      const TPropInfo* Info = FindProp(*Cur, P.Path[I]);
      if (Info == nullptr) Fail(P.Line, Where, "unknown property of " + Cur->ClassName());
      if (I + 1 == P.Path.size()) {
        SetValue(Instance, *Cur, std::move(Steps), Info, P.Value, Where);
        return;
      }
      if (Info->Kind != tkClass) Fail(P.Line, Where, "property has no properties of its own");
      // The getter runs inside Guard, so its exceptions carry this line and path too.
      Cur = Guard(P.Line, Where, [&] { return Info->GetObject(*Cur); });
      if (Cur == nullptr) Fail(P.Line, Where, "the object is nil");
      // The step lets a fixup walk the same way again later.
      Steps.push_back({Info, -1});
    }
  }

  // Example message: "expected an integer, found an identifier 'abc'".
  [[noreturn]] void WrongType(const TValueNode& V, const std::string& Where, const char* Expected) {
    Fail(V.Line, Where,
         std::string("expected ") + Expected + ", found " + KindText(V.Kind) +
             (V.Kind == TValueNode::vkIdent ? " '" + V.Text + "'" : ""));
  }

  void CheckWritable(const TPropInfo* Info, int Line, const std::string& Where) {
    if (Info->IsReadOnly()) Fail(Line, Where, "property is read-only");
  }

  // The range is checked before writability, so an out-of-range value is reported even on a
  // read-only property.
  void SetOrd(TPersistent& Obj, const TPropInfo* Info, std::int64_t X, const TValueNode& V,
              const std::string& Where) {
    if (X < Info->MinValue || X > Info->MaxValue) {
      Fail(V.Line, Where,
           "value " + std::to_string(X) + " out of range " + std::to_string(Info->MinValue) + ".." +
               std::to_string(Info->MaxValue));
    }
    CheckWritable(Info, V.Line, Where);
    Guard(V.Line, Where, [&] { Info->SetOrd(Obj, X); });
  }

  bool IsNil(const TValueNode& V) const {
    return V.Kind == TValueNode::vkIdent && SameText(V.Text, "nil");
  }

  // Chooses the conversion by the property's kind and checks the value's kind against it; each
  // setter call runs inside Guard.
  void SetValue(TComponent* Instance, TPersistent& Obj, std::vector<TStep> Steps,
                const TPropInfo* Info, const TValueNode& V, const std::string& Where) {
    switch (Info->Kind) {
      case tkInteger:
        if (V.Kind != TValueNode::vkInteger) WrongType(V, Where, "an integer");
        SetOrd(Obj, Info, V.Int, V, Where);
        return;
      case tkBoolean:
        // True and False are matched ignoring case and stored as 1 and 0.
        if (V.Kind == TValueNode::vkIdent && SameText(V.Text, "True")) {
          SetOrd(Obj, Info, 1, V, Where);
        } else if (V.Kind == TValueNode::vkIdent && SameText(V.Text, "False")) {
          SetOrd(Obj, Info, 0, V, Where);
        } else {
          WrongType(V, Where, "True or False");
        }
        return;
      case tkEnumeration: {
        if (V.Kind != TValueNode::vkIdent) WrongType(V, Where, "an enumerator");
        // ValueOf gives an empty optional for a name that is not one of the enumerators.
        const auto X = Info->Enum->ValueOf(V.Text);
        if (!X) Fail(V.Line, Where, "'" + V.Text + "' is not a value of " + Info->TypeName);
        SetOrd(Obj, Info, *X, V, Where);
        return;
      }
      case tkSet: {
        if (V.Kind != TValueNode::vkSet) WrongType(V, Where, "a set");
        std::int64_t Mask = 0;
        for (const std::string& Name : V.Names) {
          const auto X = Info->Enum->ValueOf(Name);
          if (!X) Fail(V.Line, Where, "'" + Name + "' is not an element of " + Info->TypeName);
          // The values that ValueOf gives for the elements are OR-ed; "[]" gives 0.
          Mask |= *X;
        }
        SetOrd(Obj, Info, Mask, V, Where);
        return;
      }
      case tkColor: {
        if (V.Kind == TValueNode::vkIdent) {
          // The colour names are registered with the painting classes.
          const TEnumInfo* Names = FindEnumType("TColor");
          const std::optional<std::int64_t> Color =
              Names != nullptr ? Names->ValueOf(V.Text) : std::nullopt;
          if (!Color) Fail(V.Line, Where, "'" + V.Text + "' is not a colour");
          SetOrd(Obj, Info, *Color, V, Where);
        } else if (V.Kind == TValueNode::vkInteger) {
          // A colour may also be written as a plain integer; it goes through the same range check.
          SetOrd(Obj, Info, V.Int, V, Where);
        } else {
          WrongType(V, Where, "a colour");
        }
        return;
      }
      case tkFloat: {
        double X;
        if (V.Kind == TValueNode::vkFloat) {
          X = V.Float;
        } else if (V.Kind == TValueNode::vkInteger) {
          // Integers are accepted for floats: "Opacity = 1" stores 1.0.
          X = static_cast<double>(V.Int);
        } else {
          WrongType(V, Where, "a number");
        }
        CheckWritable(Info, V.Line, Where);
        Guard(V.Line, Where, [&] { Info->SetFloat(Obj, X); });
        return;
      }
      case tkString:
        if (V.Kind != TValueNode::vkString) WrongType(V, Where, "a string");
        CheckWritable(Info, V.Line, Where);
        Guard(V.Line, Where, [&] { Info->SetStr(Obj, V.Text); });
        return;
      case tkStrings: {
        if (V.Kind != TValueNode::vkList) WrongType(V, Where, "a list of strings");
        std::vector<std::string> Lines;
        for (const TValueNode& E : V.List) {
          // Every list element must be a string here, though the parser also accepts numbers and
          // identifiers in lists.
          if (E.Kind != TValueNode::vkString) WrongType(E, Where, "a string");
          Lines.push_back(E.Text);
        }
        CheckWritable(Info, V.Line, Where);
        Guard(V.Line, Where, [&] { Info->SetStrings(Obj, Lines); });
        return;
      }
      case tkComponent: {
        if (V.Kind != TValueNode::vkIdent) WrongType(V, Where, "a component name");
        CheckWritable(Info, V.Line, Where);
        // A later value of the same property replaces a pending one.
        std::erase_if(FFixups, [&](const TFixup& F) {
          return F.Instance == Instance && F.Prop == Info && F.Steps == Steps;
        });
        // nil too waits for the fixups: a component may be named so.
        FFixups.push_back({Instance, std::move(Steps), Info, V.Text, V.Line, Where});
        return;
      }
      case tkClass:
        // Fail never returns; a sub-object is reached through a dotted path instead.
        Fail(V.Line, Where,
             "an object is set through its properties (" + Info->Name + ".Name = ...)");
      case tkCollection: {
        if (V.Kind != TValueNode::vkCollection) WrongType(V, Where, "a collection");
        TCollection* Coll = Guard(V.Line, Where, [&] { return Info->GetCollection(Obj); });
        if (Coll == nullptr) Fail(V.Line, Where, "the collection is nil");
        // References pending in the items being replaced die with them.
        std::vector<TStep> Prefix = Steps;
        Prefix.push_back({Info, 0});
        // Removes every pending fixup that runs through this collection property at this same
        // position, for any item index and any depth below it: a second "Items = < ... >" drops
        // the references of the items the first one made.
        std::erase_if(FFixups, [&](const TFixup& F) {
          if (F.Instance != Instance || F.Steps.size() < Prefix.size()) return false;
          for (std::size_t I = 0; I + 1 < Prefix.size(); ++I) {
            if (!(F.Steps[I] == Prefix[I])) return false;
          }
          return F.Steps[Prefix.size() - 1].Prop == Info;
        });
        // The collection's change is told once, at EndUpdate, not once per Clear and Add.
        Coll->BeginUpdate();
        try {
          Guard(V.Line, Where, [&] { Coll->Clear(); });
          for (std::size_t I = 0; I < V.Items.size(); ++I) {
            const TItemNode& Item = V.Items[I];
            const std::string ItemWhere = Where + "[" + std::to_string(I) + "]";
            TCollectionItem* New = Guard(Item.Line, ItemWhere, [&] { return Coll->Add(); });
            std::vector<TStep> ItemSteps = Steps;
            ItemSteps.push_back({Info, static_cast<int>(I)});
            for (const TPropNode& P : Item.Props)
              ApplyProperty(Instance, *New, ItemSteps, ItemWhere, P);
          }
        } catch (...) {
          // The update is ended even on failure so the nesting count stays balanced; an error from
          // EndUpdate is dropped so that the original one propagates.
          try {
            Coll->EndUpdate();
          } catch (...) {
          }
          throw;
        }
        Guard(V.Line, Where, [&] { Coll->EndUpdate(); });
        return;
      }
      case tkBinary: {
        if (V.Kind != TValueNode::vkBinary) WrongType(V, Where, "binary data");
        CheckWritable(Info, V.Line, Where);
        // The bytes go to the property's ReadData through an in-memory stream.
        Guard(V.Line, Where, [&] {
          TMemoryStream Stream(V.Bytes);
          Info->ReadData(Obj, Stream);
        });
        return;
      }
      case tkEvent: {
        // A handler is named by a single identifier; a dotted name fails.
        if (V.Kind != TValueNode::vkIdent || V.Text.find('.') != std::string::npos) {
          WrongType(V, Where, "a method name");
        }
        CheckWritable(Info, V.Line, Where);
        // nil clears the event with an empty std::any.
        if (IsNil(V)) {
          Guard(V.Line, Where, [&] { Info->SetEvent(Obj, std::any()); });
          return;
        }
        const TClassProps* RootProps = ClassPropsOf(*FRoot);
        const TMethodInfo* Method = RootProps != nullptr ? RootProps->FindMethod(V.Text) : nullptr;
        if (Method == nullptr) {
          Fail(V.Line, Where, "method " + V.Text + " not found in " + FRoot->ClassName());
        }
        const bool Bound = Guard(V.Line, Where, [&] {
          // Methods are looked up in, and bound to, the root, whatever object holds the event.
          const std::any Handler = Method->Bind(*FRoot);
          return Handler.has_value() && Info->SetEvent(Obj, Handler);
        });
        if (!Bound) Fail(V.Line, Where, "method " + V.Text + " does not fit this event");
        return;
      }
    }
  }

  // Walks a dotted reference one name at a time. The first part may name the root (by its name in
  // the text or its current name); otherwise it is looked up among the root's components.
  // "Frame31.Edit1" finds Frame31 among the root's components, then Edit1 among Frame31's.
  TComponent* ResolveName(const std::string& Ref) const {
    TComponent* Cur = nullptr;
    std::size_t Start = 0;
    for (;;) {
      const std::size_t Dot = Ref.find('.', Start);
      const std::string Part = Ref.substr(Start, Dot - Start);
      if (Cur == nullptr) {
        if ((!FRootStreamName.empty() && SameText(Part, FRootStreamName)) ||
            (!FRoot->Name().empty() && SameText(Part, FRoot->Name()))) {
          Cur = FRoot;
        } else {
          Cur = FRoot->FindComponent(Part);
        }
      } else {
        Cur = Cur->FindComponent(Part);
      }
      if (Cur == nullptr) return nullptr;
      if (Dot == std::string::npos) return Cur;
      Start = Dot + 1;
    }
  }

  // Runs after every body. The holder is reached again from the Instance through the recorded
  // steps, because collection items may have been replaced since the value was read.
  void ResolveFixups() {
    for (const TFixup& F : FFixups) {
      // A component freed during the read has nothing left to set.
      if (!FTracker.IsAlive(F.Instance)) continue;
      TComponent* Target = ResolveName(F.Ref);
      // A nil reference that names no component gives a null Target, which is then set like any
      // other.
      if (Target == nullptr && !SameText(F.Ref, "nil")) {
        Fail(F.Line, F.Where, "unresolved reference '" + F.Ref + "'");
      }
      if (!F.Prop->AcceptsComponent(Target)) {
        Fail(F.Line, F.Where,
             "'" + F.Ref + "' is a " + Target->ClassName() + ", not a " + F.Prop->TypeName);
      }
      Guard(F.Line, F.Where, [&] {
        TPersistent* Obj = F.Instance;
        for (const TStep& S : F.Steps) {
          if (S.Index < 0) {
            Obj = S.Prop->GetObject(*Obj);
          } else {
            TCollection* Coll = S.Prop->GetCollection(*Obj);
            // An index past the collection's current end counts as a holder that has gone.
            Obj = Coll != nullptr && S.Index < Coll->Count() ? Coll->Items(S.Index) : nullptr;
          }
          if (Obj == nullptr) return;  // the holder went away while reading
        }
        F.Prop->SetComponent(*Obj, Target);
      });
    }
    FFixups.clear();
  }

  // Frees what the read created and takes the loading flags off the components that existed
  // before, which stay alive.
  void Cleanup() noexcept {
    // Created components are owned by the root (or are the root), so deleting them last first
    // never frees one twice; the tracker skips any that something else freed already.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) {
      if (FTracker.IsAlive(*It)) delete *It;
    }
    for (const TLoadEntry& E : FLoaded) {
      if (FTracker.IsAlive(E.Component)) E.Component->ClearComponentState(csLoading | csReading);
    }
    FCreated.clear();
    FLoaded.clear();
    FFixups.clear();
  }

  TComponent* FRoot;
  TComponent* FOwner;
  TFormReader* FOuter = nullptr;
  std::string FRootWhere;
  std::string FRootStreamName;
  TReadTracker FTracker;
  // Components made by CreateComponent, root included, in creation order.
  std::vector<TComponent*> FCreated;
  std::vector<TLoadEntry> FLoaded;
  // Mirrors FLoaded for the duplicate test in Obtained.
  std::unordered_set<TComponent*> FInLoaded;
  std::vector<TFixup> FFixups;
};

}  // namespace

// The whole text is parsed before the reader exists, so a syntax error throws here with nothing
// created.
TComponent* ReadComponentText(std::string_view Text, TComponent* AOwner) {
  const TObjectNode Top = TParser(Text).ParseFile();
  TFormReader Reader(nullptr, AOwner);
  return Reader.Run(Top);
}

void ReadRootComponentText(TComponent* Root, std::string_view Text) {
  if (Root == nullptr) throw EReadError("No root component to read form data into");
  const TObjectNode Top = TParser(Text).ParseFile();
  // The root's owner is passed along; since a root is given, no root is created with it.
  TFormReader Reader(Root, Root->Owner());
  Reader.Run(Top);
}

}  // namespace lx
