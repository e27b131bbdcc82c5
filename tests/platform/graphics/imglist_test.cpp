// Image lists and image collections: size rules, own entries with alpha, disabled drawing,
// change links, proportional drawing of a collection, the virtual list over a collection that
// goes away, and form data.
#include "platform/graphics/imglist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"

namespace lx {
namespace {

// Shared fixture with no setup or state; each test builds its own lists and bitmaps.
class ImageListBase : public ::testing::Test {
 protected:
};

// A 32-bit W x H bitmap with straight alpha, every pixel Pixel (0xAARRGGBB).
std::unique_ptr<TBitmap> AlphaBitmap(int W, int H, std::uint32_t Pixel) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  // The alpha format is set before any pixel is written, so the top byte of every 32-bit word
  // written below is taken as that pixel's coverage.
  B->SetAlphaFormat(afDefined);
  for (int y = 0; y < H; ++y) {
    // ScanLine gives one row as 32-bit words, so a single store sets all four channels of a pixel.
    auto* Row = static_cast<std::uint32_t*>(B->ScanLine(y));
    for (int x = 0; x < W; ++x) Row[x] = Pixel;
  }
  return B;
}

// An opaque 32-bit bitmap filled through the canvas brush; unlike AlphaBitmap no alpha format is
// set here, and the tests use it as a drawing target and read only its colour bytes.
std::unique_ptr<TBitmap> Filled(int W, int H, TColor Color) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(Color);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

// Reads the raw 0xAARRGGBB word of one pixel; callers mask with 0xFFFFFF when only the colour is
// checked.
std::uint32_t At(TBitmap& B, int X, int Y) { return static_cast<std::uint32_t*>(B.ScanLine(Y))[X]; }

TEST_F(ImageListBase, SizeDefaultsAndAChangeOfSizeClears) {
  TImageList List;
  EXPECT_EQ(List.Width(), 16);
  EXPECT_EQ(List.Height(), 16);
  List.SetSize(4, 4);
  auto Red = AlphaBitmap(4, 4, 0xFFFF0000);
  List.Add(Red.get());
  List.Add(Red.get());
  ASSERT_EQ(List.Count(), 2);

  int Changes = 0;
  List.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &List);
    ++Changes;
  };
  List.SetWidth(4);  // unchanged: nothing happens
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(Changes, 0);
  // A real change of height drops both entries and fires OnChange once; the list is then empty, so
  // Delete(0) is out of range and throws EListError.
  List.SetHeight(8);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_THROW(List.Delete(0), EListError);
}

TEST_F(ImageListBase, DrawBlendsByAlphaAndDisabledHalvesIt) {
  TImageList List;
  List.SetSize(2, 1);
  auto White = AlphaBitmap(2, 1, 0xFFFFFFFF);
  static_cast<std::uint32_t*>(White->ScanLine(0))[1] = 0x00FFFFFF;  // transparent
  List.Add(White.get());

  auto Enabled = Filled(2, 1, clBlack);
  // Pixel 0 is opaque white over black and shows pure white; pixel 1 has alpha 0 and leaves the
  // black as it was.
  List.Draw(Enabled->Canvas(), 0, 0, 0, true);
  EXPECT_EQ(At(*Enabled, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(*Enabled, 1, 0) & 0xFFFFFF, 0x000000u);

  // Alpha 255 becomes 128: white over black gives 128.
  auto Disabled = Filled(2, 1, clBlack);
  List.Draw(Disabled->Canvas(), 0, 0, 0, false);
  EXPECT_EQ(At(*Disabled, 0, 0) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(At(*Disabled, 1, 0) & 0xFFFFFF, 0x000000u);

  // Outside the list nothing is drawn.
  auto Untouched = Filled(2, 1, clBlack);
  // Index 1 is one past the single entry and -1 lies below it; Draw ignores both quietly, unlike
  // Delete, which throws.
  List.Draw(Untouched->Canvas(), 0, 0, 1, true);
  List.Draw(Untouched->Canvas(), 0, 0, -1, true);
  EXPECT_EQ(At(*Untouched, 0, 0) & 0xFFFFFF, 0u);
}

TEST_F(ImageListBase, MasksAndMaskColourMakePixelsTransparent) {
  TImageList List;
  List.SetSize(2, 1);
  auto Picture = Filled(2, 1, clRed);
  Picture->Canvas()->SetPixel(1, 0, clLime);
  // AddMasked makes every clLime pixel transparent, so entry 0 keeps red pixel 0 and drops pixel
  // 1.
  List.AddMasked(Picture.get(), clLime);
  auto Mask = Filled(2, 1, clBlack);
  Mask->Canvas()->SetPixel(0, 0, clWhite);
  // With a separate mask the white mask pixel hides the picture at 0 and the black one keeps pixel
  // 1: the reverse of entry 0.
  List.Add(Picture.get(), Mask.get());

  TBitmap Out;
  ASSERT_TRUE(List.GetBitmap(0, &Out));
  // GetBitmap gives kept pixels alpha 0xFF and hidden pixels alpha 0, so red reads 0xFFFF0000 and
  // lime 0xFF00FF00.
  EXPECT_EQ(At(Out, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(Out, 1, 0) >> 24, 0u);
  ASSERT_TRUE(List.GetBitmap(1, &Out));
  EXPECT_EQ(At(Out, 0, 0) >> 24, 0u);
  EXPECT_EQ(At(Out, 1, 0), 0xFF00FF00u);
  // An index past the end or a null target makes GetBitmap return false instead of throwing.
  EXPECT_FALSE(List.GetBitmap(2, &Out));
  EXPECT_FALSE(List.GetBitmap(0, nullptr));
}

TEST_F(ImageListBase, ChangeLinksAreToldAndSurviveEitherSideGoingFirst) {
  auto List = std::make_unique<TImageList>();
  auto Link = std::make_unique<TChangeLink>();
  TChangeLink Other;
  int LinkChanges = 0, OtherChanges = 0;
  Link->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, List.get());
    ++LinkChanges;
  };
  // The other link unregisters the first one from inside a change.
  Other.OnChange = [&](TObject*) {
    ++OtherChanges;
    // Other is registered first and runs first; unregistering Link from inside that call must keep
    // Link from hearing the same change, so LinkChanges stays 0 and Link loses its sender.
    if (Link) List->UnRegisterChanges(Link.get());
  };
  List->RegisterChanges(&Other);
  List->RegisterChanges(Link.get());
  EXPECT_EQ(Link->Sender(), List.get());
  auto Pic = AlphaBitmap(16, 16, 0xFF000000);
  List->Add(Pic.get());
  EXPECT_EQ(OtherChanges, 1);
  EXPECT_EQ(LinkChanges, 0);
  EXPECT_EQ(Link->Sender(), nullptr);

  List->RegisterChanges(Link.get());
  Other.OnChange = [&](TObject*) { ++OtherChanges; };
  // The Add and the Delete inside the update block are merged into one notification at EndUpdate,
  // so Link counts 1 and Other reaches 2.
  List->BeginUpdate();
  List->Add(Pic.get());
  List->Delete(0);
  List->EndUpdate();
  EXPECT_EQ(LinkChanges, 1);

  Link.reset();  // unregisters itself
  List->Clear();
  // Clear is heard only by Other now: 1 from the first Add, 1 from the update block and 1 from
  // Clear.
  EXPECT_EQ(OtherChanges, 3);
  List.reset();  // leaves the remaining link without a sender
  EXPECT_EQ(Other.Sender(), nullptr);
}

TEST_F(ImageListBase, ProportionalRectIsTheLargestCentredFit) {
  struct Case {
    TRect R;
    int PW, PH;
    TRect Want;
  };
  // The picture is scaled by the smaller ratio and centred: 100x50 in 200x200 becomes 200x100 with
  // 50 above; 50x100 in 100x50 becomes 25x50 at 10 + 75/2 = 47; 10x10 is enlarged to fill 30x30;
  // 3x3 in 7x4 becomes 4x4 at (7-4)/2 = 1; a zero side gives back the whole rect.
  const Case Cases[] = {
      {Rect(0, 0, 200, 200), 100, 50, Rect(0, 50, 200, 150)},
      {Rect(10, 10, 110, 60), 50, 100, Rect(47, 10, 72, 60)},
      {Rect(0, 0, 30, 30), 10, 10, Rect(0, 0, 30, 30)},
      {Rect(0, 0, 7, 4), 3, 3, Rect(1, 0, 5, 4)},
      {Rect(0, 0, 8, 8), 0, 5, Rect(0, 0, 8, 8)},
  };
  for (const Case& C : Cases) {
    const TRect Got = TCustomImageCollection::ProportionalRect(C.R, C.PW, C.PH);
    EXPECT_EQ(Got, C.Want) << C.PW << "x" << C.PH;
  }
}

TEST_F(ImageListBase, CollectionDrawsStretchedOrProportional) {
  TPictureCollection Collection;
  auto Red = Filled(2, 1, clRed);
  EXPECT_EQ(Collection.Add("Red", Red.get()), 0);
  // A null picture still takes the next index, but IsIndexAvailable reports it false, as it does
  // for indices out of range.
  EXPECT_EQ(Collection.Add("Empty", nullptr), 1);
  EXPECT_TRUE(Collection.IsIndexAvailable(0));
  EXPECT_FALSE(Collection.IsIndexAvailable(1));
  EXPECT_FALSE(Collection.IsIndexAvailable(2));
  EXPECT_FALSE(Collection.IsIndexAvailable(-1));

  auto Canvas = Filled(4, 4, clWhite);
  // Proportional: the 2x1 red picture fits the 4x4 rect as 4x2 centred on rows 1 and 2, leaving
  // rows 0 and 3 white.
  Collection.Draw(Canvas->Canvas(), Rect(0, 0, 4, 4), 0, true);
  for (int y = 0; y < 4; ++y) {
    const std::uint32_t Want = y == 1 || y == 2 ? 0xFF0000u : 0xFFFFFFu;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*Canvas, x, y) & 0xFFFFFF, Want) << x << "," << y;
  }
  auto Stretched = Filled(4, 4, clWhite);
  // With false the picture is stretched over the whole rect, so even the opposite corners turn
  // red.
  Collection.Draw(Stretched->Canvas(), Rect(0, 0, 4, 4), 0, false);
  EXPECT_EQ(At(*Stretched, 0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(At(*Stretched, 3, 3) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ImageListBase, VirtualListFollowsItsCollectionAndLetsGoOfIt) {
  auto Collection = std::make_unique<TPictureCollection>();
  auto Red = Filled(8, 8, clRed);
  Collection->Add("A", Red.get());
  Collection->Add("B", Red.get());
  TVirtualImageList List;
  List.SetSize(4, 4);
  int Changes = 0;
  List.OnChange = [&](TObject*) { ++Changes; };
  // Attaching the collection gives the list one entry per collection item; the test counts two
  // changes in all, this one and the loss of the collection below.
  List.SetImageCollection(Collection.get());
  EXPECT_EQ(List.Count(), 2);

  auto Out = Filled(4, 4, clBlack);
  // The 8x8 red picture is scaled to the 4x4 list size, so the far corner is red; disabled drawing
  // halves alpha, giving 0x80 red over black.
  List.Draw(Out->Canvas(), 0, 0, 1, true);
  EXPECT_EQ(At(*Out, 3, 3) & 0xFFFFFF, 0xFF0000u);
  auto Half = Filled(4, 4, clBlack);
  List.Draw(Half->Canvas(), 0, 0, 1, false);
  EXPECT_EQ(At(*Half, 0, 0) & 0xFFFFFF, 0x800000u);

  // Destroying the collection clears the list's reference and its entries.
  Collection.reset();
  EXPECT_EQ(List.ImageCollection(), nullptr);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Changes, 2);
  List.Draw(Out->Canvas(), 0, 0, 0, true);  // nothing left to draw; no crash
}

// A bare component class registered under its name so ReadComponentText can create the root again.
class TIlForm : public TComponent {
 public:
  LX_CLASS(TIlForm)
  explicit TIlForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

TEST_F(ImageListBase, FormDataKeepsEntriesCollectionsAndReferences) {
  // The class is published with TComponent as parent before it is registered; the test then reads
  // the written text back through this registration.
  Published<TIlForm>("TIlForm").Parent("TComponent");
  RegisterClass<TIlForm>("TIlForm");
  TIlForm Form;
  Form.SetName("Form1");
  // Form is the owner of each component created here, and the test never deletes them itself.
  auto* List = new TImageList(&Form);
  List->SetName("ImageList1");
  List->SetSize(2, 2);
  auto A = AlphaBitmap(2, 2, 0x80102030);
  auto B = AlphaBitmap(2, 2, 0xFFA0B0C0);
  List->Add(A.get());
  List->Add(B.get());
  auto* Collection = new TPictureCollection(&Form);
  Collection->SetName("Pictures1");
  auto Red = Filled(3, 2, clRed);
  Collection->Add("Red", Red.get());
  auto* Virtual = new TVirtualImageList(&Form);
  Virtual->SetName("Virtual1");
  Virtual->SetImageCollection(Collection);

  const std::string Text = WriteComponentText(&Form);
  // Entries are written as binary Bitmap data, and the virtual list names its collection by
  // component name, which reading resolves again.
  EXPECT_NE(Text.find("Bitmap = {"), std::string::npos);
  EXPECT_NE(Text.find("ImageCollection = Pictures1"), std::string::npos);
  std::unique_ptr<TComponent> Again(ReadComponentText(Text));
  auto* List2 = dynamic_cast<TImageList*>(Again->FindComponent("ImageList1"));
  auto* Virtual2 = dynamic_cast<TVirtualImageList*>(Again->FindComponent("Virtual1"));
  ASSERT_NE(List2, nullptr);
  ASSERT_NE(Virtual2, nullptr);
  EXPECT_EQ(List2->Width(), 2);
  ASSERT_EQ(List2->Count(), 2);
  TBitmap Out;
  ASSERT_TRUE(List2->GetBitmap(1, &Out));
  EXPECT_EQ(At(Out, 1, 1), 0xFFA0B0C0u);
  EXPECT_EQ(Virtual2->ImageCollection(), Again->FindComponent("Pictures1"));
  EXPECT_EQ(Virtual2->Count(), 1);
  // Writing the read form gives back the very same text, so nothing of the entries, sizes or the
  // reference is lost.
  EXPECT_EQ(WriteComponentText(Again.get()), Text);
}

TEST_F(ImageListBase, ImageListDataOfTheWrongShapeIsRefused) {
  TImageList Source;
  Source.SetSize(2, 3);
  auto A = AlphaBitmap(2, 3, 0xFF000000);
  Source.Add(A.get());
  TMemoryStream Data;
  Source.WriteData(Data);

  TImageList Other;
  Other.SetSize(2, 2);
  auto B = AlphaBitmap(2, 2, 0xFFFFFFFF);
  Other.Add(B.get());
  Data.SetPosition(0);
  // Data written for 2x3 images does not fit this 2x2 list, so ReadData throws EReadError and the
  // existing entry stays.
  EXPECT_THROW(Other.ReadData(Data), EReadError);
  EXPECT_EQ(Other.Count(), 1);
  TMemoryStream Junk;
  // A four-byte buffer with no valid list data after it is refused the same way, again leaving the
  // entry untouched.
  Junk.WriteBuffer("BMxx", 4);
  Junk.SetPosition(0);
  EXPECT_THROW(Other.ReadData(Junk), EReadError);
  EXPECT_EQ(Other.Count(), 1);
}

TEST_F(ImageListBase, TextLayoutHasItsStreamNames) {
  // TextLayoutType maps each enum value to the name used for it in form text.
  const TEnumInfo& Info = TextLayoutType();
  EXPECT_EQ(*Info.NameOf(tlTop), "tlTop");
  EXPECT_EQ(*Info.NameOf(tlCenter), "tlCenter");
  EXPECT_EQ(*Info.NameOf(tlBottom), "tlBottom");
}

}  // namespace
}  // namespace lx
