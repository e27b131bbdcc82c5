/*
 * Checks how TlxAnimationRec is streamed as form data: its published property names and their
 * order, which values are left out as defaults, that reading text and writing it back gives the
 * same text, that values read from text pass through the clamping setters, and that the Bitmap
 * property copies a picture into the record's own bitmap. Every test reads or writes through
 * ReadComponentText and WriteComponentText.
 */
#include "engine/lx_effect_props.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/lx_effect.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"

namespace lx {
namespace {

class AnimationRecPropsTest : public ::testing::Test {
 protected:
  // Returns the component as a TlxAnimationRec. When the text made some other class, it deletes
  // that component and returns null, so nothing leaks and callers can assert on null.
  static std::unique_ptr<TlxAnimationRec> Read(const std::string& Text) {
    TComponent* C = ReadComponentText(Text);
    auto* Rec = dynamic_cast<TlxAnimationRec*>(C);
    if (Rec == nullptr) delete C;
    return std::unique_ptr<TlxAnimationRec>(Rec);
  }
};

TEST_F(AnimationRecPropsTest, PublishedNamesInOrder) {
  std::vector<std::string> Names;
  for (const TPropInfo* P : FindClassProps("TlxAnimationRec")->Properties())
    Names.push_back(P->Name);
  EXPECT_EQ(Names,
            (std::vector<std::string>{"Name", "Tag", "Bitmap", "Effect", "Enabled", "Resolution",
                                      "Rotation", "TileCount", "Time", "Easing", "Reverse"}));
}

TEST_F(AnimationRecPropsTest, FreshSettingsWriteOnlyTheirEffect) {
  TlxAnimationRec Rec;
  // The name appears in the object line of the written text.
  Rec.SetName("A");
  // Resolution 1, TileCount 1, Time 400, Enabled False and krNone are the streamed defaults;
  // Effect has none, so even the initial label is written.
  EXPECT_EQ(WriteComponentText(&Rec),
            "object A: TlxAnimationRec\n  Effect = '[ RANDOM ] - Random selection'\nend\n");
}

TEST_F(AnimationRecPropsTest, EverySettingRoundTrips) {
  const std::string Text =
      "object A: TlxAnimationRec\n"
      "  Effect = '[ FADE ] - SmoothDiagonalOut'\n"
      "  Enabled = True\n"
      "  Resolution = 3\n"
      "  Rotation = krRotate270\n"
      "  TileCount = 20\n"
      "  Time = 9000\n"
      "end\n";
  auto Rec = Read(Text);
  ASSERT_NE(Rec, nullptr);
  EXPECT_EQ(Rec->Effect(), "[ FADE ] - SmoothDiagonalOut");
  EXPECT_TRUE(Rec->Enabled());
  EXPECT_EQ(Rec->Resolution(), 3);
  EXPECT_EQ(Rec->Rotation(), krRotate270);
  EXPECT_EQ(Rec->TileCount(), 20);
  EXPECT_EQ(Rec->Time(), 9000);
  EXPECT_EQ(WriteComponentText(Rec.get()), Text);
}

TEST_F(AnimationRecPropsTest, ReadingGoesThroughTheClampingSetters) {
  auto Rec = Read(
      "object A: TlxAnimationRec\n  Time = 10\n  Resolution = 0\n  TileCount = 99\n"
      "  Rotation = krRotate90\nend\n");
  ASSERT_NE(Rec, nullptr);
  // Values outside the ranges come back clamped: Time 10 becomes 50, Resolution 0 becomes 1, and
  // TileCount 99 becomes 20.
  EXPECT_EQ(Rec->Time(), 50);
  EXPECT_EQ(Rec->Resolution(), 1);
  EXPECT_EQ(Rec->TileCount(), 20);
  EXPECT_EQ(Rec->Rotation(), krRotate90);
  EXPECT_THROW(Read("object A: TlxAnimationRec\n  Rotation = krRotate45\nend\n"), EFormDataError);
}

TEST_F(AnimationRecPropsTest, BitmapSetterCopiesIntoTheOwnedBitmap) {
  TlxAnimationRec Rec;
  TBitmap Picture(3, 2);
  const TPropInfo* Bitmap = ClassPropsOf(Rec)->FindProperty("Bitmap");
  ASSERT_EQ(Bitmap->Kind, tkClass);
  TBitmap* Owned = Rec.Bitmap();
  // Setting through the property info keeps the record's own bitmap pointer and copies the
  // picture's 3 by 2 size into it.
  Bitmap->SetObject(Rec, &Picture);
  EXPECT_EQ(Rec.Bitmap(), Owned);
  EXPECT_EQ(Bitmap->GetObject(Rec), Owned);
  EXPECT_EQ(Owned->Width(), 3);
  EXPECT_EQ(Owned->Height(), 2);
}

}  // namespace
}  // namespace lx
