// effectsdemo-design: draws effectsdemo's design material and writes the program's form data.
//
// The build runs it once: it reads the forms' data as designed (demos/effectsdemo/*_form.h,
// with markers where pictures go), draws every picture deterministically (design.h), encodes
// each with the library's own codecs (JPEG, BMP of 1, 8 and 16 bits, PNG) and writes a C++
// source that holds the finished form data of TForm1 and TSplashForm. effectsdemo compiles that
// source in and reads its forms from it; no picture is kept in the source tree.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demos/effectsdemo-design/design.h"
#include "demos/effectsdemo/unit1_form.h"
#include "demos/effectsdemo/unit2_form.h"
#include "platform/core/startup.h"
#include "platform/core/object.h"

using namespace lx;
using namespace lx::effectsdemo;

namespace {

constexpr const char* kUsage =
    "Usage: effectsdemo-design OUTPUT.cpp\n"
    "  Draws effectsdemo's design material and writes the forms' data with it as a C++ source\n"
    "  (the build runs it; effectsdemo compiles the result in).\n"
    "  --help  prints this text.\n";

// Binary data as the designer writes it: braces, 64 digits to a line.
std::string Block(const std::string& Hex, const std::string& Indent) {
  std::string Out = "{";
  for (std::size_t I = 0; I < Hex.size(); I += 64) Out += "\n" + Indent + "  " + Hex.substr(I, 64);
  return Out + "}";
}

// The indentation of the line that holds position At.
std::string IndentAt(const std::string& Text, std::size_t At) {
  const std::size_t Start = Text.rfind('\n', At) + 1;
  std::size_t End = Start;
  while (End < Text.size() && Text[End] == ' ') ++End;
  return Text.substr(Start, End - Start);
}

// Each line of Lines with Indent before it.
std::string Indented(const std::string& Lines, const std::string& Indent) {
  std::istringstream In(Lines);
  std::string Line, Out;
  while (std::getline(In, Line)) Out += Indent + Line + "\n";
  return Out;
}

// Puts the value of Marker in its place; the data's lines take the marker line's indentation.
// Every marker must be there, once or more.
void Put(std::string& Text, const std::string& Marker, const std::string& Hex) {
  std::size_t At = Text.find(Marker);
  if (At == std::string::npos) throw Exception("the form data has no marker " + Marker);
  for (; At != std::string::npos; At = Text.find(Marker, At)) {
    const std::string Value = Block(Hex, IndentAt(Text, At));
    Text.replace(At, Marker.size(), Value);
    At += Value.size();
  }
}

std::string PngItems(const std::vector<std::string>& Hexes, const std::string& Indent) {
  std::string Out;
  for (std::size_t I = 0; I < Hexes.size(); ++I) {
    Out += "\n" + Indent + "  item\n" + Indent + "    Name = 'PngImage" + std::to_string(I) + "'\n";
    if (!Hexes[I].empty())
      Out += Indent + "    PngImage.Data = " + Block(Hexes[I], Indent + "    ") + "\n";
    Out += Indent + "  end";
  }
  return Out;
}

std::string Form1Text() {
  std::string Text = kForm1Data;
  // Page titles: "@TITLE:Left:Caption@" on a line of its own.
  for (std::size_t At = Text.find("@TITLE:"); At != std::string::npos; At = Text.find("@TITLE:")) {
    const std::size_t End = Text.find("@\n", At);
    const std::string Title = Text.substr(At + 7, End - At - 7);
    const std::size_t Colon = Title.find(':');
    const std::string Indent = IndentAt(Text, At - 1) + "  ";
    const std::string Lines = "Left = " + Title.substr(0, Colon) + "\nCaption = '" +
                              Title.substr(Colon + 1) + "'\n" + kTitleLook;
    const std::size_t LineStart = Text.rfind('\n', At) + 1;
    Text.replace(LineStart, End + 2 - LineStart, Indented(Lines, Indent));
  }
  for (std::size_t At = Text.find("@PUSH@"); At != std::string::npos; At = Text.find("@PUSH@"))
    Text.replace(At, 6, Indented(kPushLook, "          ").substr(10));
  Put(Text, "@JPEG0@", JpegPictureHex(0, 539, 87));
  Put(Text, "@JPEG1@", JpegPictureHex(1, 541, 348));
  Put(Text, "@JPEG2@", JpegPictureHex(2, 650, 470));
  Put(Text, "@BMP0@", PanelBitmapHex(0));
  Put(Text, "@BMP1@", PanelBitmapHex(1));
  Put(Text, "@BMP2@", PanelBitmapHex(2));
  Put(Text, "@MAP0@", GreyMapHex(0, 300, 214));
  Put(Text, "@MAP1@", GreyMapHex(1, 300, 300));
  Put(Text, "@MAP2@", GreyMapHex(0, 300, 300));
  Put(Text, "@PICTURE@", PanelPictureHex16(0));
  Put(Text, "@SMALL@", SmallGlyphHex());
  std::vector<std::string> Glyphs;
  for (int I = 0; I < 7; ++I) Glyphs.push_back(ToolbarGlyphHex(I));
  const std::size_t G = Text.find("@GLYPHS@");
  Text.replace(G, 8, PngItems(Glyphs, "    "));
  const std::vector<std::string> Storage = {
      CloseFaceHex(false), CloseFaceHex(true),  PushFaceHex(0),    PushFaceHex(1),  PushFaceHex(2),
      LargeFaceHex(0),     LargeFaceHex(1),     LargeFaceHex(2),   ViewImageHex(0), ViewImageHex(1),
      std::string(),       AboutFaceHex(false), AboutFaceHex(true)};
  const std::size_t S = Text.find("@STORAGE@");
  Text.replace(S, 9, PngItems(Storage, "    "));
  for (const char* Marker : {"@TITLE", "@PUSH@", "@JPEG", "@BMP", "@MAP", "@GLYPHS@", "@STORAGE@"})
    if (Text.find(Marker) != std::string::npos)
      throw Exception(std::string("the marker ") + Marker + " of TForm1 is left over");
  return Text;
}

std::string SplashText() {
  std::string Text = kSplashFormData;
  Put(Text, "@SPLASH@", JpegPictureHex(3, 447, 298));
  Put(Text, "@MASK@", SplashMaskHex());
  return Text;
}

// A C++ definition of Name as the bytes of Text: raw string pieces (compilers limit the length
// of one literal), with the size beside it.
std::string Definition(const std::string& Name, const std::string& Text) {
  std::string Out = "extern const char " + Name + "[];\nconst char " + Name + "[] =\n";
  constexpr std::size_t kPiece = 16000;
  for (std::size_t I = 0; I < Text.size(); I += kPiece)
    Out += "    R\"LXFD(" + Text.substr(I, kPiece) + ")LXFD\"\n";
  Out += "    ;\nextern const std::size_t " + Name + "Size;\nconst std::size_t " + Name +
         "Size = " + std::to_string(Text.size()) + ";\n";
  return Out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    Initialize();
    std::string Out =
        "// Written by effectsdemo-design: the form data of effectsdemo with its design material.\n"
        "#include <cstddef>\n\nnamespace lx::effectsdemo {\n\n";
    Out += Definition("kForm1Resource", Form1Text());
    Out += Definition("kSplashFormResource", SplashText());
    Out += "\n}  // namespace lx::effectsdemo\n";
    // Written beside and renamed, so that a broken run leaves no half file for the build.
    const std::string Temp = std::string(argv[1]) + ".part";
    {
      std::ofstream File(Temp, std::ios::binary);
      File << Out;
      if (!File.flush()) throw Exception("cannot write " + Temp);
    }
    if (std::rename(Temp.c_str(), argv[1]) != 0)
      throw Exception("cannot write " + std::string(argv[1]));
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "effectsdemo-design: %s\n", E.what());
    return 1;
  }
}
