/*
 * Small helpers shared by the library: rectangle centring and parsing, UTF-8/UTF-16 conversion,
 * length-prefixed UTF-16 strings on streams, canvas and device-context painters, a region built
 * from a picture's colour, and operating-system version checks. StrToRect splits text with the
 * private delimiter and trimming helpers and converts each token with StrictToInt. The stream
 * string functions go through the two encoding conversions. The style queries return fixed
 * answers, so UseThemedBorders is always false.
 */
#include "raster/lx_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/sysinfo.h"
#include "platform/core/utf8.h"
#include "raster/lx_bitmap.h"

namespace lx {

// ---- Rectangles ------------------------------------------------------------------------------

TRect CenterRect(TRect& Inner, const TRect& Outer) {
  // Keeps Inner's size and moves it into Outer. Integer division gives the odd pixel to the right
  // or bottom: width 5 in width 10 starts 2 in and leaves 3.
  const int W = RectWidth(Inner), H = RectHeight(Inner);
  Inner.Left = Outer.Left + (RectWidth(Outer) - W) / 2;
  Inner.Top = Outer.Top + (RectHeight(Outer) - H) / 2;
  Inner.Right = Inner.Left + W;
  Inner.Bottom = Inner.Top + H;
  return Inner;
}

namespace {

bool IsDelimiter(char C) {
  return C == ' ' || C == '(' || C == ')' || C == ',' || C == ':' || C == ';' || C == '=';
}

// Any byte up to 0x20, control characters included, counts as blank.
std::string Trim(const std::string& S) {
  std::size_t B = 0, E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(B, E - B);
}

// The platform's strict conversion: an optional sign, then decimal digits or $ / 0x and hex
// digits, all of the text, within 32 bits.
bool StrictToInt(const std::string& S, int& Value) {
  std::size_t I = 0;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  int Base = 10;
  if (I < S.size() && S[I] == '$') {
    Base = 16;
    ++I;
  } else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  }
  // A sign or prefix with no digits after it, such as "-" or "$", fails.
  if (I >= S.size()) return false;
  std::int64_t V = 0;
  for (; I < S.size(); ++I) {
    const char C = S[I];
    int D;
    if (C >= '0' && C <= '9') {
      D = C - '0';
    } else if (Base == 16 && C >= 'a' && C <= 'f') {
      D = C - 'a' + 10;
    } else if (Base == 16 && C >= 'A' && C <= 'F') {
      D = C - 'A' + 10;
    } else {
      return false;
    }
    V = V * Base + D;
    // Stops once past 2^32, so the 64-bit accumulator cannot overflow on long input.
    if (V > (std::int64_t{1} << 32)) return false;
  }
  if (Negative) V = -V;
  // Unsigned hex wraps into 32 bits, so "$FFFFFFFF" gives -1, while decimal 4294967295 fails the
  // range check below.
  if (Base == 16 && !Negative && V <= 0xFFFFFFFFll) V = static_cast<std::int32_t>(V);
  if (V < INT32_MIN || V > INT32_MAX) return false;
  Value = static_cast<int>(V);
  return true;
}

}  // namespace

TRect StrToRect(const std::string& S) {
  // Only the first 255 characters are parsed.
  std::string Rest = S.substr(0, 255);
  int Values[4];
  // Each token runs to the next delimiter, and the rest is trimmed. Two delimiters in a row give
  // an empty token, which fails: in "1 , 2, 3, 4" the space ends "1" and the comma then yields an
  // empty token. Text after the fourth number is ignored.
  for (int& V : Values) {
    std::size_t I = 0;
    while (I < Rest.size() && !IsDelimiter(Rest[I])) ++I;
    const std::string Token = Trim(Rest.substr(0, I));
    Rest = Trim(I < Rest.size() ? Rest.substr(I + 1) : std::string());
    // Any bad token makes the whole result the all-zero rectangle.
    if (!StrictToInt(Token, V)) return TRect{};
  }
  return {Values[0], Values[1], Values[2], Values[3]};
}

// ---- Text encodings --------------------------------------------------------------------------

std::u16string Utf8ToUtf16(const std::string& S) {
  std::u16string Out;
  Out.reserve(S.size());
  char32_t Cp;
  for (std::size_t I = 0; I < S.size();) {
    // When DecodeUtf8 reports failure, U+FFFD is stored in place of the bad sequence.
    if (!DecodeUtf8(S, I, Cp)) Cp = 0xFFFD;
    // Code points above the BMP become a surrogate pair: U+1F600 gives 0x1F600 - 0x10000 = 0xF600,
    // which yields D83D and DE00.
    if (Cp >= 0x10000) {
      Cp -= 0x10000;
      Out.push_back(static_cast<char16_t>(0xD800 + (Cp >> 10)));
      Out.push_back(static_cast<char16_t>(0xDC00 + (Cp & 0x3FF)));
    } else {
      Out.push_back(static_cast<char16_t>(Cp));
    }
  }
  return Out;
}

std::string Utf16ToUtf8(const std::u16string& S) {
  std::string Out;
  Out.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    char32_t Cp = S[I];
    // Only a high surrogate followed by a low one is joined. A surrogate standing alone becomes
    // U+FFFD.
    if (Cp >= 0xD800 && Cp <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 &&
        S[I + 1] <= 0xDFFF) {
      Cp = 0x10000 + ((Cp - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      ++I;
    } else if (Cp >= 0xD800 && Cp <= 0xDFFF) {
      Cp = 0xFFFD;
    }
    AppendUtf8(Out, Cp);
  }
  return Out;
}

// ---- Stream strings --------------------------------------------------------------------------

void WriteStreamString(TStream* Stream, const std::string& S) {
  const std::u16string Units = Utf8ToUtf16(S);
  // The format is an Int32 count of UTF-16 units, then each unit in two bytes, low byte first.
  // ReadStreamString expects exactly this.
  Stream->WriteInt32(static_cast<std::int32_t>(Units.size()));
  std::vector<std::uint8_t> Bytes(Units.size() * 2);
  for (std::size_t I = 0; I < Units.size(); ++I) {
    Bytes[2 * I] = static_cast<std::uint8_t>(Units[I]);
    Bytes[2 * I + 1] = static_cast<std::uint8_t>(Units[I] >> 8);
  }
  if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
}

std::string ReadStreamString(TStream* Stream, std::int32_t MaxLength) {
  const std::int64_t Size = Stream->Size(), Pos = Stream->Position();
  const std::int32_t N = Stream->ReadInt32();
  // Left is the byte count after the length field, taken from the position before ReadInt32. It is
  // -1 when size or position is unknown, and then only MaxLength limits N.
  const std::int64_t Left = Size >= 0 && Pos >= 0 ? std::max<std::int64_t>(Size - Pos - 4, 0) : -1;
  // For example, N = 10 needs 20 bytes left in the stream, so a corrupt length fails before any
  // buffer is allocated.
  if (N < 0 || N > MaxLength || (Left >= 0 && std::int64_t{N} * 2 > Left))
    throw EReadError("Invalid stream string: bad length " + std::to_string(N));
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(N) * 2);
  if (!Bytes.empty()) Stream->ReadBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  std::u16string Units(static_cast<std::size_t>(N), u'\0');
  for (std::size_t I = 0; I < Units.size(); ++I)
    Units[I] = static_cast<char16_t>(Bytes[2 * I] | Bytes[2 * I + 1] << 8);
  return Utf16ToUtf8(Units);
}

// ---- Styles and painters ------------------------------------------------------------------

bool IsCustomStyleActive() { return false; }

TColor StyleSystemColor(TColor Color) { return Color; }

void FillRectColor(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

// The handle is cleared before the temporary canvas is destroyed, so the canvas no longer refers
// to the caller's DC.
void FillRectDC(HDC DC, int Left, int Top, int Right, int Bottom, TColor Color) {
  TCanvas Canvas;
  Canvas.SetHandle(DC);
  FillRectColor(&Canvas, {Left, Top, Right, Bottom}, Color);
  Canvas.SetHandle(nullptr);
}

// Returns null for a missing or empty picture, a non-positive size or no matching pixels.
// Otherwise the caller owns the returned region. The picture is drawn at 0,0 into a 32-bit bitmap
// of the given size.
HRGN CreateRegionFromPicture(TPicture* Picture, int Width, int Height, TColor Color, bool Inside) {
  if (Picture == nullptr || Picture->Graphic() == nullptr || Picture->Graphic()->Empty() ||
      Width <= 0 || Height <= 0)
    return nullptr;
  TBitmap B;
  B.SetPixelFormat(pf32bit);
  B.SetSize(Width, Height);
  B.Canvas()->Draw(0, 0, Picture->Graphic());
  // The alpha byte is masked off both Key and each pixel, so only colour decides a match.
  const TlxColor Key = MakeBitmapColor(Color, 255) & 0x00FFFFFFu;
  std::vector<TRect> Runs;
  for (int Y = 0; Y < Height; ++Y) {
    const auto* Row = static_cast<const std::uint32_t*>(B.ScanLine(Y));
    int X = 0;
    while (X < Width) {
      const bool Match = (Row[X] & 0x00FFFFFFu) == Key;
      // Inside collects runs of pixels equal to Color; otherwise runs of the other pixels. Key
      // pixels at X 2..4 of row Y with Inside give {2, Y, 5, Y + 1}.
      if (Match != Inside) {
        ++X;
        continue;
      }
      const int Start = X;
      while (X < Width && ((Row[X] & 0x00FFFFFFu) == Key) == Inside) ++X;
      Runs.push_back({Start, Y, X, Y + 1});
    }
  }
  if (Runs.empty()) return nullptr;
  HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
  for (const TRect& R : Runs) {
    HRGN Part = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    // Each one-row run is OR-ed into the result, and its temporary region is deleted at once.
    CombineRgn(Rgn, Rgn, Part, RGN_OR);
    DeleteObject(Part);
  }
  return Rgn;
}

void DrawArrow(TCanvas* Canvas, const TRect& R, TColor Color, int Direction, double Size) {
  // Size is at least 1, and a value whose RoundEven differs from its truncation is replaced by the
  // RoundEven result.
  if (Size < 1.0) Size = 1.0;
  if (RoundEven(Size) != static_cast<int>(Size)) Size = RoundEven(Size);
  const int E = RoundEven(2 * Size), G = RoundEven(2 * Size + 1);
  const int CX = R.Left + RectWidth(R) / 2, CY = R.Top + RectHeight(R) / 2;
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(1);
  // Lines end before their last point, so each covers c..c inclusive with one more pixel.
  auto VLine = [&](int X, int Y1, int Y2) {
    Canvas->MoveTo(X, Y1);
    Canvas->LineTo(X, Y2 + 1);
  };
  auto HLine = [&](int Y, int X1, int X2) {
    Canvas->MoveTo(X1, Y);
    Canvas->LineTo(X2 + 1, Y);
  };
  // Direction 1 points left, 2 right, 3 up and 4 down; other values draw nothing. For Size 2, E =
  // 4 and G = 5: in case 1 the lines run from one pixel at CX - 4 to 11 pixels at CX + 1.
  switch (Direction) {
    case 1:
      for (int C = 0; C <= G; ++C) VLine(CX + C - E, CY - C, CY + C);
      break;
    case 2:
      for (int N = G; N >= 0; --N) VLine(CX + E - N, CY - N, CY + N);
      break;
    case 3:
      for (int C = 0; C <= G; ++C) HLine(CY + C - E, CX - C, CX + C);
      break;
    case 4:
      for (int N = G; N >= 0; --N) HLine(CY + E - N, CX - N, CX + N);
      break;
    default: break;
  }
}

namespace {
// Selects a 1-pixel pen and the null brush so only the border is drawn. It restores the previous
// objects before deleting its own pen.
void OutlineRect(HDC DC, const TRect& F, TColor Color) {
  HPEN Pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(ColorToRGB(Color)));
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
  Rectangle(DC, F.Left, F.Top, F.Right, F.Bottom);
  SelectObject(DC, OldBrush);
  SelectObject(DC, OldPen);
  DeleteObject(Pen);
}
}  // namespace

void DrawEditFrame(HDC DC, const TRect& F) {
  // Two nested outlines: a fixed grey on the edge and the window colour one pixel inside.
  OutlineRect(DC, F, 0x908782);
  OutlineRect(DC, {F.Left + 1, F.Top + 1, F.Right - 1, F.Bottom - 1}, clWindow);
}

void DrawFlatEditFrame(HDC DC, const TRect& F) {
  OutlineRect(DC, F, clBtnFace);
  OutlineRect(DC, {F.Left + 1, F.Top + 1, F.Right - 1, F.Bottom - 1}, clWindow);
}

void DrawStyledEditBorder(HDC DC, const TRect& F, bool Focused) {
  // Without a style engine the border is the flat edit frame in the highlight colour when
  // focused.
  OutlineRect(DC, F, Focused ? clHighlight : TColor{0x908782});
}

void DrawWin11MemoFrame(HDC DC, const TRect& F, bool Focused) {
  // The styled border is drawn after the flat frame and replaces its outer line.
  DrawFlatEditFrame(DC, F);
  DrawStyledEditBorder(DC, F, Focused);
}

// ---- Operating-system version ----------------------------------------------------------------

bool IsWindows8Version() {
  const TOSVersion& V = OSVersion();
  // True for any major version above 6 and for 6.2 exactly.
  return V.Major > 6 || (V.Major == 6 && V.Minor == 2);
}

bool IsWindows10Version() { return OSVersion().Major > 9; }

int WindowsBuildNumber() { return OSVersion().Build; }

// Needs both a major version above 9 and build 22000 or later.
bool IsWindows11() { return IsWindows10Version() && WindowsBuildNumber() >= 22000; }

bool StyleServicesEnabled() { return false; }

bool UseThemedBorders() {
  // Both style queries return false, so this is always false.
  return IsCustomStyleActive() || (StyleServicesEnabled() && IsWindows8Version());
}

}  // namespace lx
