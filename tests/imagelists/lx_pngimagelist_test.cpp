// The PNG image list and storage: item naming, the disabled look per colour type, size changes,
// drawing at the list's and at each picture's own size, and form data in either order.
#include "imagelists/lx_pngimagelist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"

namespace lx {
namespace {

// A fixture with no set-up of its own, so that the tests share one name.
class PngImageList : public ::testing::Test {};

// A W x H true-colour picture with alpha, every pixel of colour C (0x00BBGGRR) and alpha A.
std::unique_ptr<TlxPngImage> RgbaPng(int W, int H, TColor C, BYTE A) {
  auto P = std::make_unique<TlxPngImage>();
  P->CreateBlank(COLOR_RGBALPHA, 8, W, H);
  for (int y = 0; y < H; ++y) {
    // Colour goes through SetPixels and alpha goes separately through the alpha scanline.
    for (int x = 0; x < W; ++x) P->SetPixels(x, y, C);
    BYTE* Row = P->AlphaScanline(y);
    for (int x = 0; x < W; ++x) Row[x] = A;
  }
  return P;
}

// Collects every pixel's alpha in row order, with -1 for each pixel of a row that has no alpha
// scanline.
std::vector<int> Alphas(TlxPngImage& P) {
  std::vector<int> Out;
  for (int y = 0; y < P.Height(); ++y) {
    const BYTE* Row = P.AlphaScanline(y);
    for (int x = 0; x < P.Width(); ++x) Out.push_back(Row != nullptr ? Row[x] : -1);
  }
  return Out;
}

// A 32-bit bitmap filled with one colour, so drawn pixels can be read back as whole 32-bit words.
std::unique_ptr<TBitmap> Canvas32(int W, int H, TColor Color) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(Color);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

// Masks off the top byte of the 32-bit pixel; the storage test reads red back as 0xFF0000 and lime
// as 0x00FF00.
std::uint32_t Rgb(TBitmap& B, int X, int Y) {
  return static_cast<std::uint32_t*>(B.ScanLine(Y))[X] & 0xFFFFFF;
}

// Names come from the item's index when it is added; the storage numbers its own items from 0,
// independently of any list.
TEST_F(PngImageList, ItemsAreNamedAfterTheirIndexAtCreation) {
  TlxPngImageList List;
  TlxPngImageItems* Items = List.PngImages();
  EXPECT_EQ(Items->Add()->Name(), "PngImage0");
  EXPECT_EQ(Items->Add()->Name(), "PngImage1");
  Items->Delete(0);
  // After the delete the count is 1, so the new item is also named PngImage1, the same as the
  // surviving item.
  EXPECT_EQ(Items->Add()->Name(), "PngImage1");
  EXPECT_EQ(Items->Items(1)->DisplayName(), "PngImage1");
  Items->Items(1)->SetName("");
  // With an empty name, DisplayName falls back to the item's class name.
  EXPECT_EQ(Items->Items(1)->DisplayName(), "TlxPngImageItem");
  EXPECT_EQ(List.Count(), 2);

  TlxPngImageStorage Storage;
  EXPECT_EQ(Storage.PngImages()->Add()->Name(), "PngImage0");
  EXPECT_EQ(Storage.PngImages()->Add()->Name(), "PngImage1");
}

TEST_F(PngImageList, DisabledLookHalvesAlphaByColourType) {
  // True colour with alpha: 255, 3, 1 give 128, 2, 0.
  TlxPngImage Rgba;
  Rgba.CreateBlank(COLOR_RGBALPHA, 8, 3, 1);
  BYTE* A = Rgba.AlphaScanline(0);
  A[0] = 255;
  A[1] = 3;
  A[2] = 1;
  MakeImageHalfTransparent(Rgba);
  EXPECT_EQ(Alphas(Rgba), (std::vector<int>{128, 2, 0}));

  // Palette without tRNS: every pixel 127.
  TlxPngImage Opaque;
  Opaque.CreateBlank(COLOR_PALETTE, 8, 2, 1);
  Opaque.SetPaletteEntry(0, clRed);
  Opaque.SetPaletteEntry(1, clBlue);
  Opaque.SetPixels(1, 0, clBlue);
  MakeImageHalfTransparent(Opaque);
  // A palette picture without tRNS gets alpha 127 on every pixel and keeps its colours.
  EXPECT_EQ(Alphas(Opaque), (std::vector<int>{127, 127}));
  EXPECT_EQ(Opaque.Pixels(1, 0), clBlue);

  // Palette whose tRNS gives two entries of different colours zero alpha and one 200: each
  // keeps its own alpha, halved; the opaque entry shows at 127.
  TlxPngImage Several;
  Several.CreateBlank(COLOR_PALETTE, 8, 4, 1);
  Several.SetPaletteEntry(0, clRed, 0);
  Several.SetPaletteEntry(1, clLime, 0);
  Several.SetPaletteEntry(2, clBlue, 200);
  Several.SetPaletteEntry(3, clWhite, 255);
  Several.SetPixels(0, 0, clRed);
  Several.SetPixels(1, 0, clLime);
  Several.SetPixels(2, 0, clBlue);
  Several.SetPixels(3, 0, clWhite);
  // Three different entry alphas (0, 200 and 255) put the picture in partial mode, not bit mode.
  ASSERT_EQ(Several.TransparencyMode(), ptmPartial);
  MakeImageHalfTransparent(Several);
  // Entry alpha 200 becomes 100, zero stays zero, and the opaque white entry shows at 127, not the
  // 128 that true-colour alpha 255 gives.
  EXPECT_EQ(Alphas(Several), (std::vector<int>{0, 0, 100, 127}));

  // A single transparent colour of a true-colour picture stays clear.
  TlxPngImage Keyed;
  Keyed.CreateBlank(COLOR_RGB, 8, 2, 1);
  Keyed.SetPixels(0, 0, clFuchsia);
  Keyed.SetPixels(1, 0, clYellow);
  Keyed.SetTransparentColor(clFuchsia);
  ASSERT_EQ(Keyed.TransparencyMode(), ptmBit);
  MakeImageHalfTransparent(Keyed);
  // The keyed fuchsia pixel stays at 0 while the yellow one becomes 128.
  EXPECT_EQ(Alphas(Keyed), (std::vector<int>{0, 128}));

  // Grey with a transparent grey level: 0 there, 127 elsewhere.
  TlxPngImage Grey;
  Grey.CreateBlank(COLOR_GRAYSCALE, 8, 2, 1);
  Grey.SetPixels(1, 0, clWhite);
  Grey.SetTransparentColor(clBlack);
  MakeImageHalfTransparent(Grey);
  EXPECT_EQ(Alphas(Grey), (std::vector<int>{0, 127}));
}

// The list size is 4 x 4 and the picture is 2 x 2, so drawing stretches it; a disabled draw halves
// alpha without changing the stored picture.
TEST_F(PngImageList, DrawsEnabledAndDisabledAtTheListSize) {
  TlxPngImageList List;
  List.SetPngWidth(4);
  List.SetPngHeight(4);
  auto White = RgbaPng(2, 2, clWhite, 255);
  List.PngImages()->Add()->SetPngImage(White.get());

  auto On = Canvas32(6, 6, clBlack);
  // Drawn at (1, 1), the 4 x 4 glyph covers (1, 1) through (4, 4), so (0, 0) and (5, 5) stay
  // black.
  List.Draw(On->Canvas(), 1, 1, 0, true);
  EXPECT_EQ(Rgb(*On, 0, 0), 0u);
  EXPECT_EQ(Rgb(*On, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(Rgb(*On, 4, 4), 0xFFFFFFu);  // scaled from 2 x 2 to 4 x 4
  EXPECT_EQ(Rgb(*On, 5, 5), 0u);

  auto Off = Canvas32(6, 6, clBlack);
  List.Draw(Off->Canvas(), 1, 1, 0, false);
  EXPECT_EQ(Rgb(*Off, 2, 2), 0x808080u);       // alpha 128 over black
  EXPECT_EQ(White->AlphaScanline(0)[0], 255);  // the item's picture is untouched
  EXPECT_EQ(List.PngImages()->Items(0)->PngImage()->AlphaScanline(0)[0], 255);

  // Only index 0 exists; both 1 and -1 throw EListError.
  EXPECT_THROW(List.Draw(On->Canvas(), 0, 0, 1, true), EListError);
  EXPECT_THROW(List.Draw(On->Canvas(), 0, 0, -1, true), EListError);

  TBitmap Glyph;
  // GetBitmap fills the bitmap at the list size; the corner pixel (3, 3) reads 0xFFFFFFFF, white
  // with full alpha.
  ASSERT_TRUE(List.GetBitmap(0, &Glyph));
  EXPECT_EQ(Glyph.Width(), 4);
  EXPECT_EQ(static_cast<std::uint32_t*>(Glyph.ScanLine(3))[3], 0xFFFFFFFFu);
}

// Setting the width to 16 keeps both items, but changing the height to 24 empties the list;
// registered links are told of the changes.
TEST_F(PngImageList, ASizeChangeAtRunTimeEmptiesTheListAndChangesAreTold) {
  TlxPngImageList List;
  auto Red = RgbaPng(16, 16, clRed, 255);
  List.PngImages()->Add()->SetPngImage(Red.get());
  List.PngImages()->Add();
  int Changes = 0;
  TChangeLink Link;
  Link.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &List);
    ++Changes;
  };
  List.RegisterChanges(&Link);
  // Changing one item's picture sends exactly one notification, with the list as Sender.
  List.PngImages()->Items(1)->SetPngImage(Red.get());
  EXPECT_EQ(Changes, 1);
  List.SetPngWidth(16);
  EXPECT_EQ(List.Count(), 2);
  List.SetPngHeight(24);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.PngHeight(), 24);
  // The size changes notify at least once more; the exact count is not fixed.
  EXPECT_GE(Changes, 2);
}

// Each picture is drawn at its own size with its top-left at the given point; an item with no
// picture reports width 0 and draws nothing.
TEST_F(PngImageList, StorageDrawsEachPictureAtItsOwnSize) {
  TlxPngImageStorage Storage;
  auto Small = RgbaPng(2, 2, clRed, 255);
  auto Large = RgbaPng(4, 3, clLime, 255);
  Storage.PngImages()->Add()->SetPngImage(Small.get());
  Storage.PngImages()->Add()->SetPngImage(Large.get());
  Storage.PngImages()->Add();  // no picture
  EXPECT_EQ(Storage.PngImages()->Items(1)->PngWidth(), 4);
  EXPECT_EQ(Storage.PngImages()->Items(1)->PngHeight(), 3);
  EXPECT_EQ(Storage.PngImages()->Items(2)->PngWidth(), 0);

  auto Out = Canvas32(8, 8, clBlack);
  Storage.Draw(1, Out->Canvas(), 1, 1);
  Storage.Draw(0, Out->Canvas(), 6, 6);
  Storage.Draw(2, Out->Canvas(), 0, 0);  // draws nothing
  EXPECT_EQ(Rgb(*Out, 0, 0), 0u);
  // The 4 x 3 lime picture at (1, 1) covers x 1 to 4 and y 1 to 3, so (4, 3) is lime while (5, 3)
  // and (4, 4) stay black.
  EXPECT_EQ(Rgb(*Out, 4, 3), 0x00FF00u);
  EXPECT_EQ(Rgb(*Out, 5, 3), 0u);
  EXPECT_EQ(Rgb(*Out, 4, 4), 0u);
  // The 2 x 2 red picture at (6, 6) covers (6, 6) through (7, 7).
  EXPECT_EQ(Rgb(*Out, 7, 7), 0xFF0000u);
  // Index 3 is past the three items and throws.
  EXPECT_THROW(Storage.Draw(3, Out->Canvas(), 0, 0), EListError);
}

// Assign copies the name and makes a separate copy of the picture; a list item cannot be assigned
// into a storage item.
TEST_F(PngImageList, ItemsAssignOnlyFromTheirOwnClass) {
  TlxPngImageList List;
  TlxPngImageStorage Storage;
  auto Red = RgbaPng(3, 3, clRed, 255);
  TlxPngImageItem* A = List.PngImages()->Add();
  A->SetPngImage(Red.get());
  A->SetName("Arrow");
  TlxPngImageItem* B = List.PngImages()->Add();
  B->Assign(A);
  EXPECT_EQ(B->Name(), "Arrow");
  EXPECT_EQ(B->PngImage()->Width(), 3);
  EXPECT_NE(B->PngImage(), A->PngImage());
  EXPECT_THROW(Storage.PngImages()->Add()->Assign(A), EConvertError);

  TlxPngImageList Copy;
  // SetPngImages copies every item along with its name.
  Copy.SetPngImages(List.PngImages());
  ASSERT_EQ(Copy.Count(), 2);
  EXPECT_EQ(Copy.PngImages()->Items(1)->Name(), "Arrow");
}

// A minimal form class, so the written text has a top-level class that reading can recreate.
class TPlForm : public TComponent {
 public:
  LX_CLASS(TPlForm)
  explicit TPlForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

TEST_F(PngImageList, FormDataKeepsEveryGlyphWhateverTheOrder) {
  // The published class and its factory must be registered before ReadComponentText can build a
  // TPlForm from its class name.
  Published<TPlForm>("TPlForm").Parent("TComponent");
  RegisterClass<TPlForm>("TPlForm");
  TPlForm Form;
  Form.SetName("Form1");
  auto* List = new TlxPngImageList(&Form);
  List->SetName("Glyphs");
  List->SetPngWidth(24);
  List->SetPngHeight(20);
  auto Red = RgbaPng(24, 20, clRed, 200);
  List->PngImages()->Add()->SetPngImage(Red.get());
  List->PngImages()->Add()->SetPngImage(Red.get());
  List->PngImages()->Items(1)->SetName("Second");
  auto* Storage = new TlxPngImageStorage(&Form);
  Storage->SetName("Pictures");
  auto Big = RgbaPng(40, 30, clBlue, 255);
  Storage->PngImages()->Add()->SetPngImage(Big.get());
  Storage->PngImages()->Add();

  const std::string Text = WriteComponentText(&Form);
  EXPECT_NE(Text.find("PngImage.Data = {"), std::string::npos);
  // A storage item's PngWidth is read-only, so the 40-pixel width is never written.
  EXPECT_EQ(Text.find("PngWidth = 40"), std::string::npos);  // read-only: not written
  std::unique_ptr<TComponent> Again(ReadComponentText(Text));
  EXPECT_EQ(WriteComponentText(Again.get()), Text);
  auto* List2 = dynamic_cast<TlxPngImageList*>(Again->FindComponent("Glyphs"));
  ASSERT_NE(List2, nullptr);
  EXPECT_EQ(List2->Count(), 2);
  EXPECT_EQ(List2->PngWidth(), 24);
  EXPECT_EQ(List2->PngImages()->Items(1)->Name(), "Second");
  // The per-pixel alpha of 200 survives the round trip.
  EXPECT_EQ(List2->PngImages()->Items(0)->PngImage()->AlphaScanline(0)[0], 200);

  // The size after the items (and another writer's Bitmap data) keeps the items.
  std::string Moved = Text;
  // Must match the writer's indentation exactly; it is cut out and placed again just before the
  // Glyphs object's closing line.
  const std::string Size = "    PngWidth = 24\n    PngHeight = 20\n";
  const std::size_t At = Moved.find(Size);
  ASSERT_NE(At, std::string::npos) << Text;
  Moved.erase(At, Size.size());
  // The first two-space "end" line after "object Glyphs" closes the list itself; ListEnd + 1 is
  // where that line starts.
  const std::size_t ListEnd = Moved.find("\n  end\n", Moved.find("object Glyphs"));
  Moved.insert(ListEnd + 1, Size + "    Bitmap = {00FF}\n");
  ASSERT_NE(Moved, Text);
  std::unique_ptr<TComponent> Reordered(ReadComponentText(Moved));
  auto* List3 = dynamic_cast<TlxPngImageList*>(Reordered->FindComponent("Glyphs"));
  ASSERT_NE(List3, nullptr);
  EXPECT_EQ(List3->Count(), 2);
  EXPECT_EQ(List3->PngHeight(), 20);
  // The size read after the items leaves both items in place, and the extra Bitmap data is not
  // written back, so the text matches the original.
  EXPECT_EQ(WriteComponentText(Reordered.get()), Text);
}

}  // namespace
}  // namespace lx
