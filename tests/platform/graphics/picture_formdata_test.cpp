// Pictures and fonts in form data: Picture.Data of every graphic class, Bitmap.Data,
// PngImage.Data and Font.*, inside a whole form that reads and writes back to the same text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/collections.h"
#include "platform/core/formdata.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/jpeg.h"
#include "raster/lx_pngimage.h"

namespace lx {
namespace {

// Counts live TPfPanel objects; the fixture compares it before and after each test to catch panels
// a form read left behind.
int GLivePanels = 0;

enum TPfKind { pkFirst, pkSecond };
// Each option is a single bit, so Options can hold any mix, written in form text as a set such as
// [poA, poC] for 5.
enum TPfOption : std::uint8_t { poA = 1, poB = 2, poC = 4 };

// One picture of a list, as a picture image list keeps them.
class TPfItem : public TCollectionItem {
 public:
  LX_CLASS(TPfItem)
  explicit TPfItem(TCollection* C) : TCollectionItem(C) {
    // Each change of this item's picture is counted; the load test expects one per picture read
    // and none for an item without one.
    FPicture.OnChange = [this](TObject*) { ++PictureChanges; };
  }
  TPicture* Picture() { return &FPicture; }
  void SetPicture(TPicture* V) { FPicture.Assign(V); }
  int Tag() const { return FTag; }
  void SetTag(int V) { FTag = V; }
  int PictureChanges = 0;

 private:
  TPicture FPicture;
  int FTag = 0;
};

// A component with pictures of each kind and a font, holding other panels as its children.
class TPfPanel : public TComponent {
 public:
  LX_CLASS(TPfPanel)
  explicit TPfPanel(TComponent* AOwner = nullptr)
      : TComponent(AOwner), FItems(TCollection::ItemClassOf<TPfItem>(), this) {
    // Paired with the decrement in the destructor to keep GLivePanels exact.
    ++GLivePanels;
  }
  ~TPfPanel() override {
    // The panel leaves its parent first, then clears each child's back pointer, so a child
    // destroyed later does not touch this panel's freed list.
    SetParentComponent(nullptr);
    for (TPfPanel* Child : FChildren) Child->FParent = nullptr;
    --GLivePanels;
  }

  TPfPanel* Buddy() const { return FBuddy; }
  // Notification below clears FBuddy when that component is removed.
  void SetBuddy(TPfPanel* V) { SetComponentReference(FBuddy, V); }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool V) { FParentFont = V; }
  TFont* Font() { return &FFont; }
  void SetFont(TFont* V) { FFont.Assign(V); }
  TBitmap* Glyph() { return &FGlyph; }
  void SetGlyph(TBitmap* V) { FGlyph.Assign(V); }
  TPfKind Kind() const { return FKind; }
  void SetKind(TPfKind V) { FKind = V; }
  std::uint8_t Options() const { return FOptions; }
  void SetOptions(std::uint8_t V) { FOptions = V; }
  TPicture* Picture() { return &FPicture; }
  void SetPicture(TPicture* V) { FPicture.Assign(V); }
  TlxPngImage* PngImage() { return &FPngImage; }
  void SetPngImage(TlxPngImage* V) { FPngImage.Assign(V); }
  TCollection* Items() { return &FItems; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent V) { FOnClick = std::move(V); }

  // Panels report a parent, so child panels are written nested under their parent panel, as Inner
  // under Panel1 in the form text.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  // The panel is removed from the old parent's list before joining the new one, so it sits in at
  // most one FChildren; a value that is not a panel leaves it with no parent.
  void SetParentComponent(TComponent* Value) override {
    if (FParent != nullptr) std::erase(FParent->FChildren, this);
    FParent = dynamic_cast<TPfPanel*>(Value);
    if (FParent != nullptr) FParent->FChildren.push_back(this);
  }
  // Only panel children are listed; Root is ignored.
  void GetChildren(std::vector<TComponent*>& List, TComponent* /*Root*/) const override {
    List.insert(List.end(), FChildren.begin(), FChildren.end());
  }
  TPfPanel* ParentPanel() const { return FParent; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base class handles the removal first; then a removed buddy is forgotten so Buddy never
    // points to a destroyed component.
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

 private:
  TPfPanel* FBuddy = nullptr;
  TColor FColor = clBtnFace;
  bool FParentFont = true;
  TFont FFont;
  TBitmap FGlyph;
  TPfKind FKind = pkFirst;
  std::uint8_t FOptions = 0;
  TPicture FPicture;
  TlxPngImage FPngImage;
  TCollection FItems;
  TNotifyEvent FOnClick;
  // Non-owning link, kept in step with the parent's FChildren by SetParentComponent and the
  // destructor.
  TPfPanel* FParent = nullptr;
  std::vector<TPfPanel*> FChildren;
};

class TPfForm : public TComponent {
 public:
  LX_CLASS(TPfForm)
  explicit TPfForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  // Records the name of the component that clicked, so the test can see which OnClick events were
  // bound by name.
  void PanelClick(TObject* Sender) { Clicks.push_back(dynamic_cast<TComponent*>(Sender)->Name()); }
  std::vector<std::string> Clicks;
};

class TPfFrame : public TPfPanel {
 public:
  LX_CLASS(TPfFrame)
  explicit TPfFrame(TComponent* AOwner = nullptr) : TPfPanel(AOwner) {
    // Every frame reads its own form text when built, so it always starts with a Logo child; an
    // inline frame in a form lists only what differs, as Logo's Color and Picture in Frame1.
    ReadRootComponentText(this,
                          "object PfFrame: TPfFrame\n"
                          "  object Logo: TPfPanel\n"
                          "    Color = clBlue\n"
                          "  end\n"
                          "end\n");
  }
};

void RegisterPictureFormClasses() {
  RegisterClass<TPfPanel>("TPfPanel");
  RegisterClass<TPfForm>("TPfForm");
  RegisterClass<TPfFrame>("TPfFrame");
  // The enum and set infos give the names used in form text for Kind and Options.
  const TEnumInfo& Kinds = EnumType("TPfKind", {"pkFirst", "pkSecond"});
  const TEnumInfo& Options = SetType("TPfOptions", {{"poA", poA}, {"poB", poB}, {"poC", poC}});
  Published<TPfItem>("TPfItem")
      .Object("Picture", &TPfItem::Picture, &TPfItem::SetPicture)
      .Integer("Tag", &TPfItem::Tag, &TPfItem::SetTag, 0);
  // Each entry gives a getter, a setter and, where given, the default value; a property equal to
  // its default is not written.
  Published<TPfPanel>("TPfPanel")
      .Parent("TComponent")
      .Component("Buddy", &TPfPanel::Buddy, &TPfPanel::SetBuddy)
      .Color("Color", &TPfPanel::Color, &TPfPanel::SetColor, clBtnFace)
      .Boolean("ParentFont", &TPfPanel::ParentFont, &TPfPanel::SetParentFont, true)
      .Object("Font", &TPfPanel::Font, &TPfPanel::SetFont)
      .Stored([](TPfPanel& P) { return !P.ParentFont(); })
      .Object("Glyph", &TPfPanel::Glyph, &TPfPanel::SetGlyph)
      .Enum("Kind", &TPfPanel::Kind, &TPfPanel::SetKind, Kinds, pkFirst)
      .Set("Options", &TPfPanel::Options, &TPfPanel::SetOptions, Options)
      .Object("Picture", &TPfPanel::Picture, &TPfPanel::SetPicture)
      .Object("PngImage", &TPfPanel::PngImage, &TPfPanel::SetPngImage)
      .Collection("Items", &TPfPanel::Items)
      .Event("OnClick", &TPfPanel::OnClick, &TPfPanel::SetOnClick);
  // PanelClick is published by name, so OnClick = PanelClick in the text binds to this form's
  // method.
  Published<TPfForm>("TPfForm").Parent("TComponent").Method("PanelClick", &TPfForm::PanelClick);
  Published<TPfFrame>("TPfFrame").Parent("TPfPanel");
}

// The file bytes of a graphic as its SaveToStream writes them.
std::vector<std::uint8_t> Saved(TGraphic& G) {
  TMemoryStream S;
  G.SaveToStream(&S);
  return S.Data();
}

std::vector<std::uint8_t> Bytes(const std::string& S) {
  return std::vector<std::uint8_t>(S.begin(), S.end());
}

std::vector<std::uint8_t> Concat(std::vector<std::vector<std::uint8_t>> Parts) {
  std::vector<std::uint8_t> All;
  for (const auto& P : Parts) All.insert(All.end(), P.begin(), P.end());
  return All;
}

// A 32-bit count, low byte first: 300 gives 2C 01 00 00.
std::vector<std::uint8_t> Count32(std::size_t N) {
  return {static_cast<std::uint8_t>(N), static_cast<std::uint8_t>(N >> 8),
          static_cast<std::uint8_t>(N >> 16), static_cast<std::uint8_t>(N >> 24)};
}

// Binary data as form text: 32 bytes a line, one level deeper than the property.
std::string Hex(const std::vector<std::uint8_t>& Data, int Level) {
  // Level 2 indents each line by 6 spaces, so bytes 01 and AB give "{", a newline, 6 spaces,
  // "01AB}"; no data gives "{}".
  static const char* const Digits = "0123456789ABCDEF";
  std::string Text = "{";
  for (std::size_t I = 0; I < Data.size(); ++I) {
    if (I % 32 == 0) Text += "\n" + std::string(static_cast<std::size_t>(Level + 1) * 2, ' ');
    Text += Digits[Data[I] >> 4];
    Text += Digits[Data[I] & 15];
  }
  return Text + "}";
}

// Small pictures with known pixels.
struct TSamples {
  TSamples() {
    // A 3x2 picture with alpha: pixel (2,1) gets colour 0x102030 * 3 + 1 = 0x306091 and alpha 40 *
    // 2 + 100 = 180.
    Png.CreateBlank(COLOR_RGBALPHA, 8, 3, 2);
    for (int Y = 0; Y < 2; ++Y) {
      for (int X = 0; X < 3; ++X) {
        Png.SetPixels(X, Y, static_cast<TColor>(0x102030 * (X + 1) + Y));
        Png.AlphaScanline(Y)[X] = static_cast<BYTE>(40 * X + 100 * Y);
      }
    }
    Grey.CreateBlank(COLOR_GRAYSCALE, 4, 2, 2);
    // A grey picture with one white pixel.
    Grey.SetPixels(1, 1, clWhite);
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(2, 2);
    for (int Y = 0; Y < 2; ++Y) {
      auto* Row = static_cast<std::uint8_t*>(Bmp.ScanLine(Y));
      for (int I = 0; I < 6; ++I) Row[I] = static_cast<std::uint8_t>(17 * I + 90 * Y);
    }
    Jpeg.Assign(&Bmp);
    // The form holds the JPEG as it was read; its file bytes stay as they are.
    TMemoryStream S;
    Jpeg.SaveToStream(&S);
    S.SetPosition(0);
    Jpeg.LoadFromStream(&S);
  }
  TlxPngImage Png;
  TlxPngImage Grey;
  TBitmap Bmp;
  TJPEGImage Jpeg;
};

class PictureFormDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPictureFormClasses();
    // Panels alive before the test; TearDown expects the same count after it.
    LiveBefore = GLivePanels;
  }
  void TearDown() override { EXPECT_EQ(GLivePanels, LiveBefore) << "panels left behind"; }

  // Built from the samples' own saved bytes, so it is exactly the text a loaded form should write
  // back. Picture.Data holds a name-length byte and class name, then a 32-bit byte count and the
  // file for TBitmap and TJPEGImage but the PNG file alone for TlxPngImage; Glyph.Data is count
  // and BMP, PngImage.Data the PNG alone. Hex levels 2, 4 and 3 match the nesting. Colours without
  // a name are plain numbers: 1193046 is the 0x123456 the load test checks.
  std::string FormText() {
    const auto PngFile = Saved(S.Png);
    const auto BmpFile = Saved(S.Bmp);
    const auto JpegFile = Saved(S.Jpeg);
    return "object Form1: TPfForm\n"
           "  object Panel1: TPfPanel\n"
           "    Buddy = Panel2\n"
           "    Color = clRed\n"
           "    ParentFont = False\n"
           "    Font.Charset = DEFAULT_CHARSET\n"
           "    Font.Color = clNavy\n"
           "    Font.Height = -15\n"
           "    Font.Name = 'Arial'\n"
           "    Font.Style = [fsBold, fsItalic]\n"
           "    Glyph.Data = " +
           Hex(Concat({Count32(BmpFile.size()), BmpFile}), 2) +
           "\n"
           "    Kind = pkSecond\n"
           "    Options = [poA, poC]\n"
           "    Picture.Data = " +
           Hex(Concat({{11}, Bytes("TlxPngImage"), PngFile}), 2) +
           "\n"
           "    PngImage.Data = " +
           Hex(Saved(S.Grey), 2) +
           "\n"
           "    Items = <\n"
           "      item\n"
           "        Picture.Data = " +
           Hex(Concat({{7}, Bytes("TBitmap"), Count32(BmpFile.size()), BmpFile}), 4) +
           "\n"
           "        Tag = 3\n"
           "      end\n"
           "      item\n"
           "        Picture.Data = " +
           Hex(Concat({{10}, Bytes("TJPEGImage"), Count32(JpegFile.size()), JpegFile}), 4) +
           "\n"
           "      end\n"
           "      item\n"
           "        Tag = -1\n"
           "      end>\n"
           "    OnClick = PanelClick\n"
           "    object Inner: TPfPanel\n"
           "      Color = 4210752\n"
           "      ParentFont = False\n"
           "      Font.Charset = DEFAULT_CHARSET\n"
           "      Font.Color = 1193046\n"
           "      Font.Height = 20\n"
           "      Font.Name = 'Tahoma'\n"
           "      Font.Style = []\n"
           "      OnClick = PanelClick\n"
           "    end\n"
           "  end\n"
           "  object Panel2: TPfPanel\n"
           "    Buddy = Frame1.Logo\n"
           "  end\n"
           "  inline Frame1: TPfFrame\n"
           "    inherited Logo: TPfPanel\n"
           "      Color = clYellow\n"
           "      Picture.Data = " +
           Hex(Concat({{11}, Bytes("TlxPngImage"), Saved(S.Grey)}), 3) +
           "\n"
           "    end\n"
           "  end\n"
           "end\n";
  }

  // Reads form text and returns its root as TPfForm.
  static std::unique_ptr<TPfForm> Read(const std::string& Text) {
    return std::unique_ptr<TPfForm>(dynamic_cast<TPfForm*>(ReadComponentText(Text)));
  }

  TSamples S;
  int LiveBefore = 0;
};

// Size, header, every pixel, and alpha wherever the expected image has an alpha row.
void ExpectSamePng(TlxPngImage& Got, TlxPngImage& Want) {
  ASSERT_EQ(Got.Width(), Want.Width());
  ASSERT_EQ(Got.Height(), Want.Height());
  EXPECT_EQ(Got.Header().ColorType, Want.Header().ColorType);
  EXPECT_EQ(Got.Header().BitDepth, Want.Header().BitDepth);
  for (int Y = 0; Y < Want.Height(); ++Y) {
    for (int X = 0; X < Want.Width(); ++X) {
      EXPECT_EQ(Got.Pixels(X, Y), Want.Pixels(X, Y)) << X << "," << Y;
      if (Want.AlphaScanline(Y) != nullptr) {
        ASSERT_NE(Got.AlphaScanline(Y), nullptr);
        EXPECT_EQ(Got.AlphaScanline(Y)[X], Want.AlphaScanline(Y)[X]);
      }
    }
  }
}

TEST_F(PictureFormDataTest, FormWithPicturesAndFontsLoads) {
  auto Form = Read(FormText());
  ASSERT_NE(Form, nullptr);
  auto* Panel1 = dynamic_cast<TPfPanel*>(Form->FindComponent("Panel1"));
  auto* Panel2 = dynamic_cast<TPfPanel*>(Form->FindComponent("Panel2"));
  auto* Inner = dynamic_cast<TPfPanel*>(Form->FindComponent("Inner"));
  auto* Frame = dynamic_cast<TPfFrame*>(Form->FindComponent("Frame1"));
  ASSERT_TRUE(Panel1 && Panel2 && Inner && Frame);
  auto* Logo = dynamic_cast<TPfPanel*>(Frame->FindComponent("Logo"));
  ASSERT_NE(Logo, nullptr);

  EXPECT_EQ(Panel1->Buddy(), Panel2);
  // Buddy = Frame1.Logo resolves to a component inside the inline frame.
  EXPECT_EQ(Panel2->Buddy(), Logo);
  EXPECT_EQ(Inner->ParentPanel(), Panel1);
  EXPECT_EQ(Panel1->Color(), clRed);
  EXPECT_EQ(Inner->Color(), 4210752);
  EXPECT_EQ(Logo->Color(), clYellow);
  EXPECT_EQ(Panel1->Kind(), pkSecond);
  EXPECT_EQ(Panel1->Options(), poA | poC);

  TFont* Font = Panel1->Font();
  EXPECT_EQ(Font->Name(), "Arial");
  EXPECT_EQ(Font->Height(), -15);
  // Size is derived from the negative Height read from the text.
  EXPECT_EQ(Font->Size(), 11);
  EXPECT_EQ(Font->Color(), clNavy);
  EXPECT_EQ(Font->Style(), fsBold | fsItalic);
  EXPECT_EQ(Inner->Font()->Height(), 20);
  EXPECT_EQ(Inner->Font()->Style(), 0);
  EXPECT_EQ(Inner->Font()->Color(), 0x123456);

  // Picture.Data of a PNG: the class named in the data, every pixel and alpha.
  auto* Png = dynamic_cast<TlxPngImage*>(Panel1->Picture()->Graphic());
  ASSERT_NE(Png, nullptr);
  ExpectSamePng(*Png, S.Png);
  ExpectSamePng(*Panel1->PngImage(), S.Grey);
  auto* LogoPng = dynamic_cast<TlxPngImage*>(Logo->Picture()->Graphic());
  ASSERT_NE(LogoPng, nullptr);
  ExpectSamePng(*LogoPng, S.Grey);

  // Bitmap.Data and a bitmap in a picture: the BMP's exact pixels.
  for (TBitmap* Bmp :
       {Panel1->Glyph(),
        dynamic_cast<TBitmap*>(
            dynamic_cast<TPfItem*>(Panel1->Items()->Items(0))->Picture()->Graphic())}) {
    ASSERT_NE(Bmp, nullptr);
    ASSERT_EQ(Bmp->Width(), 2);
    ASSERT_EQ(Bmp->PixelFormat(), pf24bit);
    for (int Y = 0; Y < 2; ++Y) {
      EXPECT_EQ(std::memcmp(Bmp->ScanLine(Y), S.Bmp.ScanLine(Y), 6), 0) << Y;
    }
  }

  // The list: a bitmap with its tag, a JPEG, and an item without a picture; each picture
  // read told its holder once.
  ASSERT_EQ(Panel1->Items()->Count(), 3);
  auto* Item0 = dynamic_cast<TPfItem*>(Panel1->Items()->Items(0));
  auto* Item1 = dynamic_cast<TPfItem*>(Panel1->Items()->Items(1));
  auto* Item2 = dynamic_cast<TPfItem*>(Panel1->Items()->Items(2));
  EXPECT_EQ(Item0->Tag(), 3);
  // The bitmap read into the first item changed its picture exactly once.
  EXPECT_EQ(Item0->PictureChanges, 1);
  auto* Jpeg = dynamic_cast<TJPEGImage*>(Item1->Picture()->Graphic());
  ASSERT_NE(Jpeg, nullptr);
  EXPECT_EQ(Item1->PictureChanges, 1);
  EXPECT_EQ(Jpeg->Width(), 2);
  EXPECT_EQ(Jpeg->Pixels(1, 1), S.Jpeg.Pixels(1, 1));
  EXPECT_EQ(Item2->Picture()->Graphic(), nullptr);
  EXPECT_EQ(Item2->Tag(), -1);
  EXPECT_EQ(Item2->PictureChanges, 0);

  // Both events were bound to the form's PanelClick by name, so each click adds that panel's name
  // in order.
  Panel1->OnClick()(Panel1);
  Inner->OnClick()(Inner);
  EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"Panel1", "Inner"}));
}

TEST_F(PictureFormDataTest, FormWithPicturesAndFontsWritesBackToTheSameText) {
  const std::string Text = FormText();
  auto Form = Read(Text);
  ASSERT_NE(Form, nullptr);
  // Reading and writing again gives the very same text, pictures, fonts, collection and inline
  // frame included.
  EXPECT_EQ(WriteComponentText(Form.get()), Text);
}

TEST_F(PictureFormDataTest, EmptyPicturesAndParentFontsWriteNothing) {
  TPfForm Form;
  Form.SetName("F");
  auto* Panel = new TPfPanel(&Form);
  Panel->SetName("P");
  Panel->Font()->SetName("Courier");  // not stored while the parent's font is used
  Panel->Picture()->Bitmap();         // an empty bitmap
  // Nothing but the two object lines is written: the font is skipped by its Stored rule, and the
  // empty picture writes no Data.
  EXPECT_EQ(WriteComponentText(&Form), "object F: TPfForm\n  object P: TPfPanel\n  end\nend\n");
}

// A bad Data value: one clear error, and the picture keeps what it held.
struct TBadPicture {
  const char* Name;
  std::vector<std::uint8_t> Data;
  // A part of the expected error message, checked with find.
  const char* Detail;
};

TEST_F(PictureFormDataTest, BadPictureDataRaisesAndKeepsThePicture) {
  const auto Png = Saved(S.Png);
  const auto Bmp = Saved(S.Bmp);
  const auto Jpeg = Saved(S.Jpeg);
  const auto Cut = [](std::vector<std::uint8_t> V, std::size_t N) {
    V.resize(V.size() - N);
    return V;
  };
  auto Flipped = Png;
  Flipped[20] ^= 0x40;  // inside IHDR: its CRC no longer fits
  const std::vector<TBadPicture> Cases = {
      {"nothing", {}, "no class name"},
      {"empty name", {0}, "class name is empty"},
      {"name cut", Concat({{7}, Bytes("TBit")}), "inside the class name"},
      {"unknown class", Concat({{5}, Bytes("TIcon"), Count32(0)}), "unknown picture class TIcon"},
      {"no count", Concat({{7}, Bytes("TBitmap"), {1, 0}}), "before the byte count"},
      {"count too big", Concat({{7}, Bytes("TBitmap"), Count32(Bmp.size() + 1), Bmp}), "exceeds"},
      {"bytes after", Concat({{7}, Bytes("TBitmap"), Count32(Bmp.size() - 1), Bmp}),
       "1 bytes follow"},
      {"bmp cut", Concat({{7}, Bytes("TBitmap"), Count32(Bmp.size() - 4), Cut(Bmp, 4)}),
       "Bitmap image is not valid"},
      {"jpeg cut", Concat({{10}, Bytes("TJPEGImage"), Count32(Jpeg.size() - 9), Cut(Jpeg, 9)}),
       "JPEG"},
      {"png cut", Concat({{11}, Bytes("TlxPngImage"), Cut(Png, 13)}), "PNG"},
      {"png corrupt", Concat({{11}, Bytes("TlxPngImage"), Flipped}), "PNG"},
      {"png then more", Concat({{11}, Bytes("TlxPngImage"), Png, {0}}), "1 bytes follow"},
  };
  // The Data property reader is called directly, outside any form.
  const TPropInfo* Data = FindClassProps("TPicture")->FindProperty("Data");
  ASSERT_NE(Data, nullptr);
  for (const TBadPicture& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPicture Picture;
    // The picture first holds the grey PNG; each case must leave that graphic in place and fire no
    // OnChange.
    Picture.SetGraphic(&S.Grey);
    int Changes = 0;
    Picture.OnChange = [&](TObject*) { ++Changes; };
    TMemoryStream Stream(C.Data);
    try {
      Data->ReadData(Picture, Stream);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(std::string(E.what()).find(C.Detail), std::string::npos) << E.what();
    }
    auto* Held = dynamic_cast<TlxPngImage*>(Picture.Graphic());
    ASSERT_NE(Held, nullptr);
    ExpectSamePng(*Held, S.Grey);
    EXPECT_EQ(Changes, 0);
  }

  // In a form the error names the line and the property, and nothing read stays.
  try {
    Read(
        "object F: TPfForm\n  object P: TPfPanel\n    Picture.Data = {\n      0154}\n"
        "  end\nend\n");
    ADD_FAILURE() << "no error";
  } catch (const EFormDataError& E) {
    EXPECT_EQ(E.Line(), 3);
    EXPECT_EQ(E.Where(), "P.Picture.Data");
    EXPECT_NE(E.Detail().find("unknown picture class T"), std::string::npos) << E.Detail();
  }
}

TEST_F(PictureFormDataTest, PngDataAlsoTakesAByteCount) {
  const auto Png = Saved(S.Png);
  const TPropInfo* Data = FindClassProps("TlxPngImage")->FindProperty("Data");
  ASSERT_NE(Data, nullptr);
  TlxPngImage Image;
  TMemoryStream Stream(Concat({Count32(Png.size()), Png}));
  // A 32-bit count in front of the PNG is accepted.
  Data->ReadData(Image, Stream);
  ExpectSamePng(Image, S.Png);
  // Written back, it is the file alone.
  TMemoryStream Out;
  Data->WriteData(Image, Out);
  EXPECT_EQ(Out.Data(), Png);
}

TEST_F(PictureFormDataTest, PensAndBrushesStoreWhatDiffersFromTheirDefaults) {
  const TClassProps* Pen = FindClassProps("TPen");
  const TClassProps* Brush = FindClassProps("TBrush");
  ASSERT_TRUE(Pen && Brush);
  TPen P;
  TBrush B;
  // Every property of a fresh pen and brush is at its default, so a form writes none of them.
  for (const TPropInfo* Info : Pen->Properties())
    EXPECT_TRUE(Info->IsDefaultValue(P)) << Info->Name;
  for (const TPropInfo* Info : Brush->Properties())
    EXPECT_TRUE(Info->IsDefaultValue(B)) << Info->Name;
  P.SetStyle(psDot);
  B.SetStyle(bsClear);
  // Only the changed Style differs from its default, and its enum info gives the name that form
  // text uses.
  EXPECT_FALSE(Pen->FindProperty("Style")->IsDefaultValue(P));
  EXPECT_EQ(*Pen->FindProperty("Style")->Enum->NameOf(P.Style()), "psDot");
  EXPECT_EQ(*Brush->FindProperty("Style")->Enum->NameOf(B.Style()), "bsClear");
}

}  // namespace
}  // namespace lx
