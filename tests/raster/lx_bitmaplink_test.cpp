/*
 * Tests a link to a rectangle of a shared picture: how it sorts the pixels under that rectangle,
 * when it counts as assigned, and how it draws, streams and copies itself. The fixture links the
 * 10 x 10 part (3, 4)-(13, 14) of an opaque 16 x 16 picture. Tests mark pixels through Mark, call
 * CheckingMasked with or without margins, and compare the three flags it recomputes.
 */
#include "raster/lx_bitmaplink.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/streams.h"

namespace lx {
namespace {

// Fields follow the order Flags below reads them: corners, border strips, then the centre or the
// whole part.
struct TFlags {
  bool Angles, Border, Masked;
  bool operator==(const TFlags&) const = default;
};

void PrintTo(const TFlags& F, std::ostream* Os) {
  *Os << "{angles " << F.Angles << ", border " << F.Border << ", masked " << F.Masked << "}";
}

TFlags Flags(const TlxBitmapLink& L) { return {L.MaskedAngles(), L.MaskedBorder(), L.Masked()}; }

// A 16 x 16 opaque picture; the link's 10 x 10 part starts at (3, 4).
class TlxBitmapLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Image.SetSize(16, 16);
    Image.Clear(0xFF204060);
    Image.SetName("atlas");
    Link.SetImage(&Image);
    Link.SetRect(TRect{3, 4, 13, 14});
  }
  // Sets the pixel at a position relative to the link's part.
  void Mark(int X, int Y, TlxColor Value = 0x00000000) { Image.SetPixel(3 + X, 4 + Y, Value); }

  TlxBitmap Image;
  TlxBitmapLink Link;
};

TEST_F(TlxBitmapLinkTest, NinePartsWithMarginTwo) {
  struct TCase {
    int X, Y;
    TFlags Expected;
  };
  // With margin 2, rows and columns 0-1 and 8-9 are edge bands. A pixel in two bands, as (8, 1),
  // is a corner. One in a single band, as (9, 2), is in a border strip. One in none, as (2, 2), is
  // in the centre.
  const TCase cases[] = {
      {0, 0, {true, false, false}}, {1, 1, {true, false, false}}, {9, 9, {true, false, false}},
      {8, 1, {true, false, false}}, {0, 9, {true, false, false}}, {5, 0, {false, true, false}},
      {0, 5, {false, true, false}}, {9, 2, {false, true, false}}, {7, 8, {false, true, false}},
      {5, 5, {false, false, true}}, {2, 2, {false, false, true}}, {7, 7, {false, false, true}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Y << ")");
    Image.Clear(0xFF204060);
    Mark(c.X, c.Y);
    Link.CheckingMasked(TRect{2, 2, 2, 2});
    EXPECT_EQ(Flags(Link), c.Expected);
  }
}

TEST_F(TlxBitmapLinkTest, WhichPixelsCount) {
  struct TCase {
    TlxColor Value;
    bool Counts;
  };
  // A pixel counts when its alpha is below 0xFF, even 0xFE; the neutral colour and the two opaque
  // colours listed do not count.
  const TCase cases[] = {{0xFEFFFFFF, true}, {TransparentKeyColor, true}, {0x00000000, true},
                         {0x80102030, true}, {MaskNeutralColor, false},   {0xFFFFFFFF, false},
                         {0xFF7F007F, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Value);
    Image.Clear(0xFF204060);
    Mark(4, 6, c.Value);
    Link.CheckingMasked();
    EXPECT_EQ(Flags(Link), (TFlags{false, false, c.Counts}));
  }
}

TEST_F(TlxBitmapLinkTest, NeutralAndOpaquePartsLeaveFlagsFalse) {
  for (int i = 0; i < 10; ++i) Mark(i, i, MaskNeutralColor);
  Link.SetMasked(true);
  Link.SetMaskedBorder(true);
  Link.SetMaskedAngles(true);
  // The flags set just before come back false, so each check recomputes all three rather than only
  // raising them.
  Link.CheckingMasked(TRect{2, 2, 2, 2});
  EXPECT_EQ(Flags(Link), (TFlags{false, false, false}));
  // Transparent pixels outside the part are not looked at.
  Image.SetPixel(2, 4, 0);
  Image.SetPixel(13, 14, 0);
  Link.CheckingMasked();
  EXPECT_FALSE(Link.Masked());
}

TEST_F(TlxBitmapLinkTest, OnlyBottomMarginUsesTheNineParts) {
  Mark(5, 9);
  // With only a bottom margin of 2, row 9 falls in the bottom strip and sets the border flag
  // instead of the centre's.
  Link.CheckingMasked(TRect{0, 0, 0, 2});
  EXPECT_EQ(Flags(Link), (TFlags{false, true, false}));
  Link.CheckingMasked();
  EXPECT_EQ(Flags(Link), (TFlags{false, false, true}));
}

TEST_F(TlxBitmapLinkTest, PartsPastThePictureCountAsTransparent) {
  // Rows and columns 16 to 29 lie outside the 16 x 16 picture and are read as transparent.
  Link.SetRect(TRect{10, 10, 30, 30});
  Link.CheckingMasked();
  EXPECT_EQ(Flags(Link), (TFlags{false, false, true}));
  Link.CheckingMasked(TRect{2, 2, 2, 2});
  EXPECT_EQ(Flags(Link), (TFlags{true, true, true}));
  // Only the right border and the corners on the right reach past a picture 16 wide.
  Link.SetRect(TRect{0, 0, 18, 16});
  // Width 18 puts columns 16 and 17 past the picture, exactly the right margin of 2, so the centre
  // stays inside and Masked is false.
  Link.CheckingMasked(TRect{2, 2, 2, 2});
  EXPECT_EQ(Flags(Link), (TFlags{true, true, false}));
}

TEST_F(TlxBitmapLinkTest, HugeAndInvertedRectangles) {
  // Width and height here exceed the range of int, yet the whole part still reads as transparent.
  Link.SetRect(TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  Link.CheckingMasked(TRect{1, 1, 1, 1});
  EXPECT_EQ(Flags(Link), (TFlags{true, true, true}));
  Link.CheckingMasked();
  EXPECT_TRUE(Link.Masked());
  // Right below Left and Bottom below Top give an empty part, so no pixel is examined.
  Link.SetRect(TRect{10, 10, 5, 5});
  Link.CheckingMasked(TRect{1, 1, 1, 1});
  EXPECT_EQ(Flags(Link), (TFlags{false, false, false}));
}

TEST_F(TlxBitmapLinkTest, NoImageOrEmptyImageLeavesFlagsFalse) {
  TlxBitmap empty;
  for (TlxBitmap* image : {static_cast<TlxBitmap*>(nullptr), &empty}) {
    Link.SetImage(image);
    Link.SetMasked(true);
    Link.SetMaskedAngles(true);
    Link.CheckingMasked(TRect{2, 2, 2, 2});
    EXPECT_EQ(Flags(Link), (TFlags{false, false, false}));
    Link.SetMasked(true);
    Link.CheckingMasked();
    EXPECT_FALSE(Link.Masked());
  }
}

TEST_F(TlxBitmapLinkTest, Assigned) {
  EXPECT_TRUE(Link.Assigned());
  Link.SetRect(TRect{10, 10, 10, 20});
  EXPECT_FALSE(Link.Assigned());
  Link.SetRect(TRect{10, 10, 5, 5});  // both sides negative: the product alone would pass
  EXPECT_FALSE(Link.Assigned());
  Link.SetRect(TRect{0, 0, 1, 1});
  Link.SetImage(nullptr);
  EXPECT_FALSE(Link.Assigned());
}

TEST_F(TlxBitmapLinkTest, DrawsItsPartAtNaturalSize) {
  Image.SetPixel(3, 4, 0xFF010203);
  Image.SetPixel(12, 13, 0xFF0A0B0C);
  TlxBitmap target;
  target.SetSize(12, 12);
  target.Clear(0xFF000000);
  // Offset (1, 1) maps the part's top-left (3, 4) to (1, 1) and its bottom-right (12, 13) to (10,
  // 10).
  Link.Draw(&target, 1, 1);
  EXPECT_EQ(target.GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(target.GetPixel(1, 1), 0xFF010203u);
  EXPECT_EQ(target.GetPixel(5, 5), 0xFF204060u);
  EXPECT_EQ(target.GetPixel(10, 10), 0xFF0A0B0Cu);
  EXPECT_EQ(target.GetPixel(11, 11), 0xFF000000u);

  target.Clear(0xFF000000);
  // A zero-width part, then an empty picture, draw nothing through either Draw overload.
  Link.SetRect(TRect{10, 10, 10, 20});
  Link.Draw(&target, 0, 0);
  Link.Draw(target.Canvas(), 0, 0);
  TlxBitmap empty;
  Link.SetImage(&empty);
  Link.SetRect(TRect{0, 0, 4, 4});
  Link.Draw(&target, 0, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(target.GetPixel(x, y), 0xFF000000u);
}

TEST_F(TlxBitmapLinkTest, StreamRecord) {
  Link.SetName("ab");
  Link.SetRect(TRect{-1, 2, 300, 4});
  TMemoryStream stream;
  Link.SaveToStream(&stream);
  // The count of 2 comes first, then two bytes per character, low byte first, then Left, Top,
  // Right and Bottom as 32-bit values; 300 is 0x012C, giving bytes 44 and 1.
  const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 'a', 0, 'b', 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                              2, 0, 0, 0, 44,  1, 0,   0, 4,    0,    0,    0};
  EXPECT_EQ(stream.Data(), expected);

  TlxBitmap other;
  TlxBitmapLink loaded;
  loaded.SetImage(&other);
  // Loading sets only name and rectangle, so the picture pointer and this flag survive it.
  loaded.SetMaskedBorder(true);
  stream.SetPosition(0);
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(loaded.Name(), "ab");
  EXPECT_EQ(loaded.Rect(), (TRect{-1, 2, 300, 4}));
  EXPECT_EQ(loaded.Image(), &other);
  EXPECT_TRUE(loaded.MaskedBorder());
}

TEST_F(TlxBitmapLinkTest, CutRecordChangesNothing) {
  TlxBitmapLink source;
  source.SetName("new name");
  source.SetRect(TRect{5, 6, 7, 8});
  TMemoryStream full;
  source.SaveToStream(&full);
  Link.SetName("old");
  // The cuts fall inside the count, inside the 16 name bytes, and at Bottom's last byte; every one
  // throws and leaves name and rectangle as they were.
  for (std::int64_t size : {std::int64_t{2}, std::int64_t{10}, full.Size() - 1}) {
    SCOPED_TRACE(size);
    TMemoryStream cut(std::vector<std::uint8_t>(full.Data().begin(), full.Data().begin() + size));
    EXPECT_THROW(Link.LoadFromStream(&cut), EReadError);
    EXPECT_EQ(Link.Name(), "old");
    EXPECT_EQ(Link.Rect(), (TRect{3, 4, 13, 14}));
  }
}

TEST_F(TlxBitmapLinkTest, AssignCopiesEverything) {
  Link.SetName("part");
  Link.SetMaskedAngles(true);
  TlxBitmapLink copy;
  copy.Assign(&Link);
  EXPECT_EQ(copy.Image(), &Image);
  EXPECT_EQ(copy.Rect(), Link.Rect());
  EXPECT_EQ(copy.Name(), "part");
  EXPECT_EQ(Flags(copy), (TFlags{true, false, false}));
  EXPECT_THROW(copy.Assign(&Image), EConvertError);
}

TEST_F(TlxBitmapLinkTest, GetBitmapLink) {
  // The four semicolon-separated numbers give Left, Top, Right and Bottom, and the link takes the
  // picture's name.
  std::unique_ptr<TlxBitmapLink> a = Image.GetBitmapLink("10;20;110;70");
  EXPECT_EQ(a->Image(), &Image);
  EXPECT_EQ(a->Name(), "atlas");
  EXPECT_EQ(a->Rect(), (TRect{10, 20, 110, 70}));
  EXPECT_EQ(Flags(*a), (TFlags{false, false, false}));
  EXPECT_EQ(Image.GetBitmapLink("ten")->Rect(), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(Image.GetBitmapLink(TRect{1, 2, 3, 4})->Rect(), (TRect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace lx
