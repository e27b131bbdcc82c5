/*
 * Tests a plain label drawn on a silver group box with a blue font, inside a borderless white form
 * in a 640×480 headless session. InkBounds takes a screenshot and measures the pixels of the
 * label's rectangle that differ from a given background colour. The tests use it to check the
 * parent's font and colour, alignment, the opaque and transparent modes, and auto-size, and they
 * also check a label read from form text.
 */
#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

class PlainLabel : public testing::Test {
 protected:
  void SetUp() override {
    // The session is created before the form, and TearDown destroys them in the reverse order.
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clWhite);
    Box = new TGroupBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(10, 10, 300, 200);
    Box->SetColor(clSilver);
    // Without this the box would not paint its own silver background, and every ink test relies on
    // silver.
    Box->SetParentBackground(false);
    Box->Font()->SetColor(clBlue);
    Label = new TLabel(Form.get());
    Label->SetAutoSize(false);
    Label->SetParent(Box);
    Label->SetBounds(10, 40, 200, 30);
    Label->SetCaption("Animation:");
  }
  void TearDown() override {
    Form.reset();
    Session.reset();
  }
  // The box around the pixels of the label's rectangle that are not Background (screen RGB),
  // in the label's client coordinates; counts them in Ink.
  TRect InkBounds(TlxColor Background, int* Ink = nullptr) {
    // Pending repaints from the previous property changes must reach the screen before it is
    // captured.
    Application->ProcessMessages();
    TlxBitmap Shot;
    headless::ScreenShot(Shot);
    const TPoint O = Label->ClientToScreen({0, 0});
    // The rectangle starts inverted, so the first ink pixel sets all four sides; with no ink it is
    // returned unchanged.
    TRect R{1 << 20, 1 << 20, -1, -1};
    int N = 0;
    for (int Y = 0; Y < Label->Height(); ++Y)
      for (int X = 0; X < Label->Width(); ++X)
        if ((Shot.GetPixel(O.X + X, O.Y + Y) & 0xFFFFFF) != Background) {
          ++N;
          R = {std::min(R.Left, X), std::min(R.Top, Y), std::max(R.Right, X + 1),
               std::max(R.Bottom, Y + 1)};
        }
    if (Ink != nullptr) *Ink = N;
    return R;
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TGroupBox* Box = nullptr;
  TLabel* Label = nullptr;
};

constexpr TlxColor kSilver = 0xC0C0C0;

TEST_F(PlainLabel, PaintsItsCaptionInItsParentsFontOnItsParentsColour) {
  Form->Show();
  int Ink = 0;
  const TRect R = InkBounds(kSilver, &Ink);
  ASSERT_GT(Ink, 20);
  EXPECT_LT(R.Left, 3);
  EXPECT_LT(R.Top, 8);
  // The darkest ink is the parent's blue.
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  const TPoint O = Label->ClientToScreen({0, 0});
  int Bluest = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) {
      const TlxColor C = Shot.GetPixel(O.X + X, O.Y + Y) & 0xFFFFFF;
      // Only pixels with red and green below 0x40 count as blue, which keeps pixels blended with
      // silver out of the maximum.
      if ((C >> 16) < 0x40 && ((C >> 8) & 0xFF) < 0x40) Bluest = std::max<int>(Bluest, C & 0xFF);
    }
  EXPECT_GT(Bluest, 0xC0);
  // A larger parent font makes larger text.
  Box->Font()->SetSize(Box->Font()->Size() * 2);
  const TRect Big = InkBounds(kSilver);
  EXPECT_GT(Big.Width(), R.Width() * 3 / 2);
  EXPECT_GT(Big.Height(), R.Height() * 3 / 2);
}

TEST_F(PlainLabel, AlignsAndCanBeTransparent) {
  Form->Show();
  const struct {
    TAlignment Align;
    // For a right-justified label the ink should end near the label's 200-pixel width.
    int Left, Right;  // where the ink starts and ends, give or take 3 pixels (-1: anywhere)
  } Cases[] = {{taLeftJustify, 0, -1}, {taRightJustify, -1, 200}};
  for (const auto& C : Cases) {
    Label->SetAlignment(C.Align);
    const TRect R = InkBounds(kSilver);
    if (C.Left >= 0) {
      EXPECT_NEAR(R.Left, C.Left, 3);
    }
    if (C.Right >= 0) {
      EXPECT_NEAR(R.Right, C.Right, 3);
    }
  }
  Label->SetAlignment(taCenter);
  const TRect Mid = InkBounds(kSilver);
  // In a 200-wide label, centred ink has its midpoint near 100, so Left + Right is about 200.
  EXPECT_NEAR(Mid.Left + Mid.Right, 200, 4);

  Label->SetParentColor(false);
  Label->SetColor(clYellow);
  int Ink = 0;
  // Measured against yellow, the count is just the text pixels.
  InkBounds(0xFFFF00, &Ink);
  const int Text = Ink;
  InkBounds(kSilver, &Ink);
  // An opaque yellow label covers all 200 × 30 = 6000 pixels of its rectangle.
  EXPECT_EQ(Ink, 200 * 30);  // every pixel differs from the box: yellow or text
  Label->SetTransparent(true);
  InkBounds(kSilver, &Ink);
  EXPECT_EQ(Ink, Text);  // only the text covers the box now
}

TEST_F(PlainLabel, AutoSizeFollowsTheCaptionAndTheParentsFont) {
  Label->SetAutoSize(true);
  // AutoSize measures the caption before the form is shown.
  const int W = Label->Width(), H = Label->Height();
  EXPECT_GT(W, 40);
  EXPECT_LT(W, 120);
  EXPECT_GT(H, 10);
  EXPECT_LT(H, 30);
  Form->Show();
  // The ink fits the label.
  const TRect Ink = InkBounds(kSilver);
  EXPECT_LE(Ink.Right, W);
  // The ink ends within 4 pixels of the auto-sized right edge.
  EXPECT_GT(Ink.Right, W - 4);
  Label->SetCaption("Animation:Animation:");
  EXPECT_GT(Label->Width(), W * 3 / 2);
  Box->Font()->SetSize(Box->Font()->Size() * 2);
  EXPECT_GT(Label->Height(), H * 3 / 2);
  // A right-aligned label keeps its right edge.
  Label->SetAlignment(taRightJustify);
  const int Right = Label->Left() + Label->Width();
  Label->SetCaption("A");
  // Shrinking a right-aligned auto-sized label moves its left edge instead of its right.
  EXPECT_EQ(Label->Left() + Label->Width(), Right);
}

TEST_F(PlainLabel, ComesFromFormData) {
  std::unique_ptr<TComponent> Root(ReadComponentText(R"(
object F: TForm
  object L: TLabel
    Left = 8
    Top = 8
    Width = 49
    Height = 13
    Caption = 'Time (ms):'
    AutoSize = False
    Alignment = taCenter
    Transparent = True
  end
end
)"));
  auto* L = dynamic_cast<TLabel*>(Root->FindComponent("L"));
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->Caption(), "Time (ms):");
  EXPECT_EQ(L->Alignment(), taCenter);
  EXPECT_TRUE(L->Transparent());
  EXPECT_FALSE(L->WordWrap());
  EXPECT_FALSE(L->AutoSize());
  // The width and height are added to the position: 8 + 49 = 57 and 8 + 13 = 21.
  EXPECT_EQ(L->BoundsRect(), Rect(8, 8, 57, 21));
  EXPECT_EQ(L->Parent(), Root.get());
}

}  // namespace
}  // namespace lx
