// Published properties of the painting classes and the picture formats that TPicture knows.
//
// Binary picture data, as form data stores it:
// - TBitmap.Data and TJPEGImage.Data: a 32-bit little-endian byte count, then the whole file.
// - TPicture.Data: a length byte and the graphic's class name, then that graphic's Data.
// Reading is strict: a count that disagrees with the bytes present, or bytes left after the
// picture, raise EInvalidGraphic, and the object keeps what it held.
#include "platform/graphics/graphics_registrations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/jpeg.h"

namespace lx {

namespace {

[[noreturn]] void Bad(const std::string& Why) {
  throw EInvalidGraphic("Picture data is not valid: " + Why);
}

std::int64_t Remaining(TStream& S) { return S.Size() - S.Position(); }

void CheckNothingLeft(TStream& S) {
  const std::int64_t Left = Remaining(S);
  if (Left > 0) Bad(std::to_string(Left) + " bytes follow the picture");
}

// The next Count bytes of S in a stream of their own, so that a reader cannot run past them.
std::unique_ptr<TMemoryStream> Take(TStream& S, std::int64_t Count) {
  auto Part = std::make_unique<TMemoryStream>();
  if (Count > 0) Part->CopyFrom(&S, Count);
  Part->SetPosition(0);
  return Part;
}

}  // namespace

void LoadWholePictureData(TGraphic& G, TStream& S) {
  G.LoadFromStream(&S);
  CheckNothingLeft(S);
}

void ReadCountedPictureData(TGraphic& G, TStream& S) {
  std::uint8_t Head[4];
  if (Remaining(S) < 4) Bad("it ends before the byte count");
  S.ReadBuffer(Head, 4);
  const std::int64_t Count = static_cast<std::int64_t>(Head[0]) | (Head[1] << 8) | (Head[2] << 16) |
                             (static_cast<std::int64_t>(Head[3]) << 24);
  const std::int64_t Left = Remaining(S);
  if (Count > Left) {
    Bad("the byte count " + std::to_string(Count) + " exceeds the " + std::to_string(Left) +
        " bytes that follow");
  }
  if (Count < Left) Bad(std::to_string(Left - Count) + " bytes follow the picture");
  std::unique_ptr<TMemoryStream> File = Take(S, Count);
  G.LoadFromStream(File.get());
}

void WriteCountedPictureData(TGraphic& G, TStream& S) {
  TMemoryStream File;
  G.SaveToStream(&File);
  const std::uint64_t Count = static_cast<std::uint64_t>(File.Size());
  if (Count > 0xFFFFFFFFu) throw EInvalidGraphic("Picture too large for picture data");
  const std::uint8_t Head[4] = {
      static_cast<std::uint8_t>(Count), static_cast<std::uint8_t>(Count >> 8),
      static_cast<std::uint8_t>(Count >> 16), static_cast<std::uint8_t>(Count >> 24)};
  S.WriteBuffer(Head, 4);
  if (Count > 0) S.WriteBuffer(File.Memory(), static_cast<std::int64_t>(Count));
}

namespace {

// A graphic's own Data, through its class's published property; a class without one stores
// its file as it is.
const TPropInfo* GraphicDataProperty(const TGraphic& G) {
  const TClassProps* Props = ClassPropsOf(G);
  const TPropInfo* Data = Props != nullptr ? Props->FindProperty("Data") : nullptr;
  return Data != nullptr && Data->Kind == tkBinary ? Data : nullptr;
}

void ReadPictureData(TPicture& Picture, TStream& S) {
  std::uint8_t Length = 0;
  if (Remaining(S) < 1) Bad("it holds no class name");
  S.ReadBuffer(&Length, 1);
  if (Length == 0) Bad("the class name is empty");
  if (Remaining(S) < Length) Bad("it ends inside the class name");
  std::string ClassName(Length, '\0');
  S.ReadBuffer(ClassName.data(), Length);
  TGraphicFactory Factory = TPicture::FindGraphicClass(ClassName);
  if (!Factory) Bad("unknown picture class " + ClassName);
  std::unique_ptr<TGraphic> Graphic(Factory());
  if (!Graphic) Bad("picture class " + ClassName + " made no picture");
  if (const TPropInfo* Data = GraphicDataProperty(*Graphic))
    Data->ReadData(*Graphic, S);
  else
    LoadWholePictureData(*Graphic, S);
  // Only a picture read in full replaces what the holder had.
  Picture.SetGraphic(Graphic.get());
}

void WritePictureData(TPicture& Picture, TStream& S) {
  TGraphic* Graphic = Picture.Graphic();
  const std::string ClassName = Graphic->ClassName();
  if (ClassName.empty() || ClassName.size() > 255) {
    throw EInvalidGraphic("Picture class name cannot be stored: " + ClassName);
  }
  const auto Length = static_cast<std::uint8_t>(ClassName.size());
  S.WriteBuffer(&Length, 1);
  S.WriteBuffer(ClassName.data(), Length);
  if (const TPropInfo* Data = GraphicDataProperty(*Graphic))
    Data->WriteData(*Graphic, S);
  else
    Graphic->SaveToStream(&S);
}

bool HasPicture(const TGraphic& G) { return !G.Empty(); }

}  // namespace

void RegisterGraphicsProperties() {
  // Form data writes colours by name where they have one.
  ValueNames("TColor", ColorIdents());

  const TEnumInfo& Pitches = EnumType("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  const TEnumInfo& FontStyles = SetType("TFontStyles", {{"fsBold", fsBold},
                                                        {"fsItalic", fsItalic},
                                                        {"fsUnderline", fsUnderline},
                                                        {"fsStrikeOut", fsStrikeOut}});
  const TEnumInfo& PenStyles = EnumType("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot",
                                                      "psDashDotDot", "psClear", "psInsideFrame"});
  const TEnumInfo& PenModes = EnumType("TPenMode", {"pmCopy", "pmNot", "pmXor"});
  const TEnumInfo& BrushStyles =
      EnumType("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                               "bsBDiagonal", "bsCross", "bsDiagCross"});

  // A font is stored whole: Color, Height, Name and Style have no default, so each is written
  // (Style as [] when empty). Size is Height in points and is never written.
  // Character sets by their names; form data always carries the font's.
  static const TEnumInfo Charsets("TFontCharset", {{"ANSI_CHARSET", 0},
                                                   {"DEFAULT_CHARSET", 1},
                                                   {"SYMBOL_CHARSET", 2},
                                                   {"MAC_CHARSET", 77},
                                                   {"SHIFTJIS_CHARSET", 128},
                                                   {"HANGEUL_CHARSET", 129},
                                                   {"JOHAB_CHARSET", 130},
                                                   {"GB2312_CHARSET", 134},
                                                   {"CHINESEBIG5_CHARSET", 136},
                                                   {"GREEK_CHARSET", 161},
                                                   {"TURKISH_CHARSET", 162},
                                                   {"VIETNAMESE_CHARSET", 163},
                                                   {"HEBREW_CHARSET", 177},
                                                   {"ARABIC_CHARSET", 178},
                                                   {"BALTIC_CHARSET", 186},
                                                   {"RUSSIAN_CHARSET", 204},
                                                   {"THAI_CHARSET", 222},
                                                   {"EASTEUROPE_CHARSET", 238},
                                                   {"OEM_CHARSET", 255}});
  Published<TFont>("TFont")
      .Enum("Charset", &TFont::Charset, &TFont::SetCharset, Charsets)
      .Color("Color", &TFont::Color, &TFont::SetColor)
      .Integer("Height", &TFont::Height, &TFont::SetHeight)
      .String("Name", &TFont::Name, &TFont::SetName)
      .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, Pitches, fpDefault)
      .Integer("Size", &TFont::Size, &TFont::SetSize)
      .Stored(false)
      .Set("Style", &TFont::Style, &TFont::SetStyle, FontStyles, std::nullopt);

  Published<TPen>("TPen")
      .Color("Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Enum("Mode", &TPen::Mode, &TPen::SetMode, PenModes, pmCopy)
      .Enum("Style", &TPen::Style, &TPen::SetStyle, PenStyles, psSolid)
      .Integer("Width", &TPen::Width, &TPen::SetWidth, 1);

  Published<TBrush>("TBrush")
      .Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyles, bsSolid);

  Published<TBitmap>("TBitmap").Binary(
      "Data", [](TBitmap& B, TStream& S) { ReadCountedPictureData(B, S); },
      [](TBitmap& B, TStream& S) { WriteCountedPictureData(B, S); }, &HasPicture);

  Published<TJPEGImage>("TJPEGImage")
      .Binary(
          "Data", [](TJPEGImage& J, TStream& S) { ReadCountedPictureData(J, S); },
          [](TJPEGImage& J, TStream& S) { WriteCountedPictureData(J, S); }, &HasPicture);

  Published<TPicture>("TPicture")
      .Binary("Data", &ReadPictureData, &WritePictureData,
              [](TPicture& P) { return P.Graphic() != nullptr && !P.Graphic()->Empty(); });
}

}  // namespace lx
