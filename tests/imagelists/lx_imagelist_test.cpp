// The picture image list: item assignment, copying a collection between lists, index errors
// and form data with JPEG, BMP and PNG pictures and tags.
#include "imagelists/lx_imagelist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics_registrations.h"
#include "platform/graphics/jpeg.h"
#include "raster/lx_pngimage.h"
#include "support/formdata_root.h"
#include "support/pictures.h"

namespace lx {
namespace {

using testing_support::SolidBitmap;

// The fixture supplies Root, the component that the form-data test hangs its list from and writes
// out as text.
class PictureImageList : public testing_support::TFormDataFixture {};

// Assign gives B its own graphic object with A's 5-pixel width instead of sharing A's pointer,
// while B keeps its own tag of 3.
TEST_F(PictureImageList, ItemAssignmentCopiesThePictureButNotTheTag) {
  TlxImageList List;
  TlxImageItem* A = List.Images()->Add();
  auto Red = SolidBitmap(5, 4, clRed);
  A->Picture()->SetGraphic(Red.get());
  A->SetTag(7);
  TlxImageItem* B = List.Images()->Add();
  B->SetTag(3);
  B->Assign(A);
  EXPECT_EQ(B->Tag(), 3);
  ASSERT_NE(B->Picture()->Graphic(), nullptr);
  EXPECT_NE(B->Picture()->Graphic(), A->Picture()->Graphic());
  EXPECT_EQ(B->Picture()->Width(), 5);
  // A bare bitmap is not an item, so Assign refuses it with EConvertError.
  EXPECT_THROW(B->Assign(Red.get()), EConvertError);
  // Only indices 0 and 1 exist; asking for 2 throws and leaves the count at 2.
  EXPECT_THROW(List.Images()->Items(2), EListError);
  EXPECT_EQ(List.Count(), 2);
}

// SetImages copies First's two items into Second's own collection, whose ImageList still points
// back at Second.
TEST_F(PictureImageList, SettingImagesCopiesTheItems) {
  auto First = std::make_unique<TlxImageList>();
  auto Green = SolidBitmap(3, 3, clLime);
  TlxImageItem* Item = First->Images()->Add();
  Item->Picture()->SetGraphic(Green.get());
  Item->SetTag(42);
  First->Images()->Add();  // an empty picture

  TlxImageList Second;
  Second.Images()->Add();
  Second.Images()->Add();
  Second.Images()->Add();
  // Second's three earlier items are replaced, not kept, so the count becomes 2 rather than 5.
  Second.SetImages(First->Images());
  EXPECT_NE(Second.Images(), First->Images());
  ASSERT_EQ(Second.Count(), 2);
  EXPECT_EQ(Second.Images()->Items(0)->Tag(), 42);
  EXPECT_EQ(Second.Images()->Items(0)->Picture()->Width(), 3);
  EXPECT_EQ(Second.Images()->Items(1)->Picture()->Graphic(), nullptr);
  EXPECT_EQ(Second.Images()->ImageList(), &Second);
  // Freeing First here shows that the copied picture in Second does not depend on First's
  // graphics.
  First.reset();  // the second list's pictures are its own
  EXPECT_EQ(Second.Images()->Items(0)->Picture()->Width(), 3);
}

TEST_F(PictureImageList, FormDataHoldsJpegBmpAndPngPicturesWithTags) {
  // Owned by Root, so Root frees it and writes it as part of its own text.
  auto* List = new TlxImageList(&Root);
  List->SetName("Backgrounds");
  auto Blue = SolidBitmap(8, 6, clBlue);
  TJPEGImage Jpeg;
  Jpeg.Assign(Blue.get());
  TlxPngImage Png;
  Png.Assign(Blue.get());
  List->Images()->Add()->Picture()->SetGraphic(&Jpeg);
  List->Images()->Add()->Picture()->SetGraphic(Blue.get());
  TlxImageItem* Third = List->Images()->Add();
  Third->Picture()->SetGraphic(&Png);
  Third->SetTag(-5);

  const std::string Text = WriteComponentText(&Root);
  // Picture data is written as a hex block whose first bytes name the graphic's class, as the
  // trailing note says.
  EXPECT_NE(Text.find("Picture.Data = {\n          0A544A504547496D616765"), std::string::npos)
      << Text.substr(0, 400);  // "TJPEGImage"
  EXPECT_NE(Text.find("Tag = -5"), std::string::npos);
  std::unique_ptr<TComponent> Again(ReadComponentText(Text));
  auto* List2 = dynamic_cast<TlxImageList*>(Again->FindComponent("Backgrounds"));
  ASSERT_NE(List2, nullptr);
  ASSERT_EQ(List2->Count(), 3);
  EXPECT_EQ(List2->Images()->Items(0)->Picture()->Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(List2->Images()->Items(1)->Picture()->Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(List2->Images()->Items(2)->Picture()->Graphic()->ClassName(), "TlxPngImage");
  EXPECT_EQ(List2->Images()->Items(2)->Tag(), -5);
  EXPECT_EQ(List2->Images()->Items(1)->Picture()->Width(), 8);
  // Reading the text back restores each graphic's class and the negative tag, and writing the copy
  // again gives the same text byte for byte.
  EXPECT_EQ(WriteComponentText(Again.get()), Text);
}

}  // namespace
}  // namespace lx
