/*
 * Checks the glow label (TlxXLabel), the reflect label and the button label on a headless screen.
 * The fixture sets up a borderless white form and a 100 ms fade animation. Each test adds labels
 * to the form with Make, moves the virtual clock forward with Pass, and moves the pointer with
 * MouseTo. Expected pixels come from MeasureText or from a label's SourceImage and DestImage
 * pictures, and they are compared with what ScreenArea reads back. Animation state is read from
 * the engine's multi-animation slots through AniIndex. The last tests write the labels as form
 * data and read them back.
 */
#include "controls/lx_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/lx_effect_internal.h"
#include "platform/core/formdata.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

// The size of a text as the platform measures it (one line for an empty text is the label's
// business, not this helper's).
TSize MeasureText(TFont* Font, const std::string& Text, UINT Flags = 0, int Width = 0) {
  // The 1 x 1 bitmap only supplies a canvas. With DT_CALCRECT, TextRect draws nothing and instead
  // grows R to the extent of the text. Width sets R's right edge, so it only affects the result
  // when the caller asks for wrapping.
  TBitmap B(1, 1);
  B.Canvas()->SetFont(Font);
  TRect R{0, 0, Width, 0};
  B.Canvas()->TextRect(R, Text, Flags | DT_EXPANDTABS | DT_CALCRECT);
  return {R.Width(), R.Height()};
}

// A control's area as the screen shows it, 0x00RRGGBB row by row.
std::vector<TlxColor> ScreenArea(TControl* C) {
  // Takes a full shot of the headless screen and cuts out the control's client area. Pixel (X, Y)
  // lands at index Y * Width + X, which the At lambdas below rely on. Masking off the top byte
  // makes comparisons ignore alpha.
  TlxBitmap Shot;
  headless::ScreenShot(Shot);
  const TPoint O = C->ClientToScreen({0, 0});
  std::vector<TlxColor> Out;
  for (int Y = 0; Y < C->Height(); ++Y)
    for (int X = 0; X < C->Width(); ++X) Out.push_back(Shot.GetPixel(O.X + X, O.Y + Y) & 0xFFFFFF);
  return Out;
}

// Uses the same row-major RGB layout as ScreenArea, so a label's off-screen picture can be
// compared with the screen directly.
std::vector<TlxColor> PictureRgb(const TlxBitmap& B) {
  std::vector<TlxColor> Out;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) Out.push_back(B.GetPixel(X, Y) & 0xFFFFFF);
  return Out;
}

class Labels : public testing::Test {
 protected:
  void SetUp() override {
    // The central start-up registers the labels; until it exists here, the tests do.
    Session = std::make_unique<testing_support::THeadlessSession>(400, 300);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 360, 240);
    Form->SetColor(clWhite);
    Form->Font()->SetHeight(-16);
    Form->Show();
    // The form must be painted before any test reads pixels from the screen.
    Application->ProcessMessages();
    Fade = std::make_unique<TlxAnimation>();
    Fade->SetEffect("[ FADE ] - Fade");
    // 100 ms is exactly five of Pass's 20 ms steps. The fade tests count blend percentages from
    // this.
    Fade->SetTime(100);
  }
  void TearDown() override {
    // The form goes first. The labels it owns are freed before the animation they may point at and
    // before the headless session they draw on.
    Form.reset();
    Fade.reset();
    Session.reset();
  }
  template <class T>
  T* Make(int Left, int Top) {
    // The form owns each label and frees it on teardown, so tests never delete labels made here.
    auto* L = new T(Form.get());
    L->SetParent(Form.get());
    L->SetLeft(Left);
    L->SetTop(Top);
    return L;
  }
  // Lets Ms pass in steps of the engine's tick.
  static void Pass(int Ms) {
    // Each step moves the clock by at most 20 ms and then lets timers run. For example, Pass(50)
    // advances by 20, 20 and 10.
    for (; Ms > 0; Ms -= 20) {
      AdvanceVirtualClockMs(static_cast<std::uint64_t>(std::min(Ms, 20)));
      Application->ProcessMessages();
    }
  }
  // The screen point of a control's client point.
  static void MouseTo(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen({X, Y});
    headless::MouseMove(P.X, P.Y);
    // Messages are processed so the control sees the enter or leave before the caller checks
    // MouseIn.
    Application->ProcessMessages();
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TlxAnimation> Fade;
};

// ---- Glow label: size -----------------------------------------------------------------------

TEST_F(Labels, GlowLabelAutoSizeAddsTheHaloAroundTheText) {
  auto* L = Make<TlxXLabel>(20, 20);
  // By default the halo is radius 2 with offset 0, so 0 + 2 x 2 + 8 = 12 pixels are added to the
  // text size.
  EXPECT_EQ(L->BlurSize(), 2);
  EXPECT_EQ(L->BlurOffset(), 0);
  EXPECT_TRUE(L->AutoSize());
  L->SetCaption("Glowing text");
  const TSize T = MeasureText(L->Font(), "Glowing text");
  ASSERT_GT(T.cx, 0);
  EXPECT_EQ(L->Width(), T.cx + 12);
  EXPECT_EQ(L->Height(), T.cy + 12);
  EXPECT_EQ(L->Left(), 20);
  // The halo's size setters re-apply the size: offset + 2 x radius + 8 around the text.
  struct TStep {
    const char* What;
    int Size, Offset;
    bool Glow;
  };
  const std::vector<TStep> Steps = {
      {"radius 5", 5, 0, false}, {"offset 3", 5, 3, false}, {"glow on: radius 8", 8, 3, true}};
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.What);
    if (S.Glow) {
      L->SetVistaGlowEffect(true);
    } else {
      L->SetBlurSize(S.Size);
      L->SetBlurOffset(S.Offset);
    }
    EXPECT_EQ(L->BlurSize(), S.Size);
    EXPECT_EQ(L->Width(), T.cx + S.Offset + 2 * S.Size + 8);
    EXPECT_EQ(L->Height(), T.cy + S.Offset + 2 * S.Size + 8);
  }
}

TEST_F(Labels, OutOfRangeBlurValuesAreIgnored) {
  auto* L = Make<TlxXLabel>(0, 0);
  // Valid starting values are set first, so a rejected setter shows up as the old 4 and 7 staying
  // in place.
  L->SetBlurSize(4);
  L->SetBlurOffset(7);
  for (int Bad : {0, 11, -1}) {
    L->SetBlurSize(Bad);
    EXPECT_EQ(L->BlurSize(), 4) << Bad;
  }
  for (int Bad : {-1, 101}) {
    L->SetBlurOffset(Bad);
    EXPECT_EQ(L->BlurOffset(), 7) << Bad;
  }
  // The top ends of the range are accepted: radius 10 and offset 100.
  L->SetBlurSize(10);
  L->SetBlurOffset(100);
  EXPECT_EQ(L->BlurSize(), 10);
  EXPECT_EQ(L->BlurOffset(), 100);
}

TEST_F(Labels, RightJustifiedLabelKeepsItsRightEdgeOverFontChanges) {
  auto* L = Make<TlxXLabel>(200, 30);
  L->SetAlignment(taRightJustify);
  L->SetCaption("Right edge");
  // The right edge is taken once and must hold through three font heights. Each height must also
  // really change the width, otherwise the check would prove nothing.
  const int Right = L->Left() + L->Width();
  int LastWidth = L->Width();
  for (int Height : {-24, -12, -30}) {
    L->Font()->SetHeight(Height);
    EXPECT_EQ(L->Left() + L->Width(), Right) << Height;
    EXPECT_NE(L->Width(), LastWidth) << Height;
    EXPECT_EQ(L->Width(), MeasureText(L->Font(), "Right edge").cx + 12) << Height;
    LastWidth = L->Width();
  }
  // A left-justified label grows to the right instead.
  L->SetAlignment(taLeftJustify);
  // After switching to left-justified, the next font change must leave Left where it is.
  const int Left = L->Left();
  L->Font()->SetHeight(-14);
  EXPECT_EQ(L->Left(), Left);
}

// An empty caption and a lone accelerator mark measure one line; the mark is drawn literally
// when it marks nothing.
TEST_F(Labels, EmptyAndAmpersandCaptionsMeasureOneLine) {
  auto* L = Make<TlxXLabel>(0, 0);
  const int Line = MeasureText(L->Font(), "A").cy;
  // The caption is set to "x" first, so clearing it is a real change that re-sizes the label.
  L->SetCaption("x");
  L->SetCaption("");
  EXPECT_EQ(L->Height(), Line + 12);
  // An empty caption is measured as a single space, so its width is a space plus the 12-pixel
  // halo.
  EXPECT_EQ(L->Width(), MeasureText(L->Font(), " ").cx + 12);
  L->SetCaption("&");
  EXPECT_EQ(L->Height(), Line + 12);
  L->SetShowAccelChar(false);
  L->SetCaption("&&");  // a literal pair without accelerators
  // With accelerators off, both ampersands are drawn. DT_NOPREFIX measures them the same way.
  EXPECT_EQ(L->Width(), MeasureText(L->Font(), "&&", DT_NOPREFIX).cx + 12);
}

// Wrapped text is measured where it will be drawn, so the size settles instead of growing with
// every change.
TEST_F(Labels, WordWrapWithAutoSizeKeepsItsWidth) {
  auto* L = Make<TlxXLabel>(0, 0);
  // AutoSize is switched on only after the 120-pixel bounds and wrapping are set, so the first
  // auto-size wraps within that width.
  L->SetAutoSize(false);
  L->SetBounds(0, 0, 120, 40);
  L->SetWordWrap(true);
  L->SetCaption("one two three four five six seven");
  L->SetAutoSize(true);
  const int W = L->Width(), H = L->Height();
  EXPECT_LE(W, 120);
  EXPECT_GT(H, MeasureText(L->Font(), "one").cy + 12);  // more than one line
  for (int I = 0; I < 3; ++I) {
    // Each CM_TEXTCHANGED re-runs the auto-size. The size must settle after the first pass instead
    // of changing on every pass.
    L->Perform(CM_TEXTCHANGED, 0, 0);
    EXPECT_EQ(L->Width(), W);
    EXPECT_EQ(L->Height(), H);
  }
}

TEST_F(Labels, LayoutIsStoredButDoesNotMoveTheText) {
  auto* L = Make<TlxXLabel>(10, 10);
  L->SetCaption("Layout");
  // A fixed 60-pixel height leaves room below the text. Without it, a bottom layout would have
  // nowhere to move the text.
  L->SetAutoSize(false);
  L->SetHeight(60);
  Application->ProcessMessages();
  const auto Top = ScreenArea(L);
  L->SetLayout(tlBottom);
  Application->ProcessMessages();
  EXPECT_EQ(L->Layout(), tlBottom);
  // The pixels must match before and after tlBottom, which shows the layout value is stored but
  // not used for drawing.
  EXPECT_EQ(ScreenArea(L), Top);
}

// ---- ChangeText --------------------------------------------------------------------------------

TEST_F(Labels, ChangeTextWithoutAnimationIsAPlainCaptionChange) {
  auto* L = Make<TlxXLabel>(10, 10);
  L->SetCaption("Before");
  L->ChangeText("After, longer");
  // With no animation set, ChangeText keeps AutoSize on, does not turn on double buffering, sizes
  // the label to the new text and starts no slot.
  EXPECT_EQ(L->Caption(), "After, longer");
  EXPECT_TRUE(L->AutoSize());
  EXPECT_FALSE(L->DoubleBuffered());
  EXPECT_EQ(L->Width(), MeasureText(L->Font(), "After, longer").cx + 12);
  EXPECT_FALSE(AnyMultiAnimationActive());
}

// Fade of 100 ms: the call returns at once, the first tick shows the 20 percent blend of the
// two pictures, the fifth the new text.
TEST_F(Labels, ChangeTextFadesFromTheOldTextToTheNew) {
  auto* L = Make<TlxXLabel>(10, 10);
  L->SetCaption("Old text");
  L->SetAnimation(Fade.get());
  Application->ProcessMessages();
  const int W = L->Width(), H = L->Height();
  L->ChangeText("New");
  EXPECT_EQ(L->Caption(), "New");
  // During an animated change, AutoSize is turned off and the label keeps the old text's size.
  // Both pictures are therefore W x H, as the size check below requires.
  EXPECT_FALSE(L->AutoSize());
  EXPECT_TRUE(L->DoubleBuffered());
  EXPECT_EQ(L->Width(), W);
  EXPECT_EQ(L->Height(), H);
  ASSERT_GE(L->AniIndex(), 0);
  EXPECT_TRUE(IsMultiAnimationActive(L->AniIndex()));
  // SourceImage holds the old look and DestImage the new one. They must differ, or the blend test
  // would be empty.
  const auto Old = PictureRgb(*L->SourceImage());
  const auto New = PictureRgb(*L->DestImage());
  ASSERT_EQ(Old.size(), static_cast<std::size_t>(W * H));
  ASSERT_NE(Old, New);

  // One 20 ms tick of the 100 ms fade gives 20 percent.
  Pass(20);
  std::vector<TlxColor> Blend;
  for (std::size_t I = 0; I < Old.size(); ++I) {
    TlxColor P = 0;
    for (int Shift : {0, 8, 16}) {
      const TlxColor S = (Old[I] >> Shift) & 0xFF, D = (New[I] >> Shift) & 0xFF;
      // Each channel is round(D x 51 / 255) + round(S x 204 / 255), where 51 and 204 are 20 and 80
      // percent of 255. For example, white old text (S = 255) over a black new pixel (D = 0) gives
      // 0 + 204 = 0xCC.
      P |= (((D * 51 + 127) / 255) + ((S * 204 + 127) / 255)) << Shift;
    }
    Blend.push_back(P);
  }
  EXPECT_EQ(ScreenArea(L), Blend);
  // The remaining four ticks finish the fade. After that the slot is idle and the screen shows the
  // new picture.
  Pass(80);
  EXPECT_FALSE(IsMultiAnimationActive(L->AniIndex()));
  EXPECT_EQ(ScreenArea(L), New);
  // The new look is what the label paints from now on.
  L->Repaint();
  EXPECT_EQ(ScreenArea(L), New);
}

TEST_F(Labels, ChangeTextWithAnUnknownEffectShowsTheNewTextAtOnce) {
  auto* L = Make<TlxXLabel>(10, 10);
  L->SetCaption("Old text");
  // An effect name the engine does not know: no slot runs, and the screen jumps straight to the
  // new picture.
  Fade->SetEffect("xyz");
  L->SetAnimation(Fade.get());
  Application->ProcessMessages();
  L->ChangeText("New");
  EXPECT_FALSE(IsMultiAnimationActive(L->AniIndex()));
  EXPECT_EQ(ScreenArea(L), PictureRgb(*L->DestImage()));
  EXPECT_NE(ScreenArea(L), PictureRgb(*L->SourceImage()));
}

// A second change stops the first and starts from the text the first one set.
TEST_F(Labels, QuickSecondChangeStartsFromTheFirstChangesText) {
  auto* A = Make<TlxXLabel>(10, 10);
  A->SetCaption("First");
  A->SetAnimation(Fade.get());
  // B's autosize is off and it gets A's bounds, so both pictures are the same size over the same
  // white form.
  auto* B = Make<TlxXLabel>(10, 100);  // the same story told once, for the expected picture
  B->SetCaption("Second");
  B->SetAnimation(Fade.get());
  B->SetAutoSize(false);
  B->SetBounds(10, 100, A->Width(), A->Height());
  A->ChangeText("Second");
  Pass(20);
  // The second change comes 20 ms into the first fade. Its source must be the plain "Second"
  // picture that B shows, not a half-blended frame.
  A->ChangeText("Third");
  B->ChangeText("Third");
  EXPECT_EQ(PictureRgb(*A->SourceImage()).size(), PictureRgb(*B->SourceImage()).size());
  // Same text over the same white background: the same picture.
  EXPECT_EQ(PictureRgb(*A->SourceImage()), PictureRgb(*B->SourceImage()));
  int Running = 0;
  // Counts the running slots whose destination is A's picture. Exactly one means the first fade
  // stopped when the second started.
  for (int I = 0; I < MultiSlotCount; ++I)
    if (IsMultiAnimationActive(I) && MultiSlots(I).DestImage == A->DestImage()) ++Running;
  EXPECT_EQ(Running, 1);
  Pass(100);
  EXPECT_EQ(ScreenArea(A), PictureRgb(*A->DestImage()));
}

// ---- Reflect label -----------------------------------------------------------------------------

TEST_F(Labels, ReflectLabelSizeHoldsTextAndMirrorImage) {
  auto* L = Make<TlxReflectLabel>(300, 20);
  L->SetCaption("Mirror");
  const TSize T = MeasureText(L->Font(), "Mirror");
  // With no offset, the reflect label is the text's width and twice its height: the text plus its
  // mirror image.
  EXPECT_EQ(L->Width(), T.cx);
  EXPECT_EQ(L->Height(), 2 * T.cy);
  L->SetReflectionOffset(-12);
  EXPECT_EQ(L->Width(), T.cx);
  // A negative reflection offset of -12 reduces the height by 12, to 2 x th - 12.
  EXPECT_EQ(L->Height(), 2 * T.cy - 12);
  // Right-justified, a longer caption grows the label to the left.
  L->SetAlignment(taRightJustify);
  const int Right = L->Left() + L->Width();
  L->SetCaption("Longer mirror");
  // Right-justified, the longer caption must keep the right edge where it was.
  EXPECT_EQ(L->Left() + L->Width(), Right);
  EXPECT_EQ(L->Width(), MeasureText(L->Font(), "Longer mirror").cx);
}

// Where the text's stem is fully covered, its mirror row y shows the reflection colour with
// alpha trunc(255 x max(0, 0.7 - (th - y) / th)) over the white form.
TEST_F(Labels, ReflectionRowsFadeDownwards) {
  auto* L = Make<TlxReflectLabel>(20, 20);
  L->Font()->SetHeight(-40);
  L->Font()->SetStyle(fsBold);
  L->Font()->SetColor(clBlack);
  L->SetCaption("H");
  Application->ProcessMessages();
  // With no offset, the upper half is the text and the lower half its mirror, so th is the text
  // height.
  const int th = L->Height() / 2;
  const auto Area = ScreenArea(L);
  auto At = [&](int X, int Y) { return Area[static_cast<std::size_t>(Y * L->Width() + X)]; };
  int Stem = -1;
  for (int X = 0; X < L->Width() && Stem < 0; ++X)
    if (At(X, th / 2) == 0) Stem = X;
  ASSERT_GE(Stem, 0);
  int Checked = 0, Faded = 0;
  for (int Y = 0; Y < th; ++Y) {
    // Anti-aliased rows at the stem's ends are skipped, because the formula assumes full coverage.
    if (At(Stem, Y) != 0) continue;  // only rows the stem covers fully
    float F = static_cast<float>(0.7 - static_cast<double>(th - Y) / th);
    if (F < 0) F = 0;
    const TlxColor A = static_cast<TlxColor>(255.0 * static_cast<double>(F));
    // Text row Y is mirrored to row 2 x th - 1 - Y. Black at alpha A over white gives 255 - A in
    // each channel. For example, with th = 50 and Y = 49: F = 0.7 - 1/50 = 0.68, A = trunc(173.4)
    // = 173, and the row below the text is 82 (0x525252). Rows with (th - Y) / th >= 0.7 get A = 0
    // and stay white.
    EXPECT_EQ(At(Stem, 2 * th - 1 - Y), (255 - A) * 0x010101u) << "text row " << Y;
    ++Checked;
    if (A == 0) ++Faded;
  }
  EXPECT_GT(Checked, 10);
  EXPECT_GT(Faded, 0);  // the upper rows of the text leave no reflection
}

// ---- Accelerator and references ---------------------------------------------------------------

TEST_F(Labels, AcceleratorFocusesTheFocusControlWhenEnabledAndShown) {
  auto* Edit = new TEdit(Form.get());
  Edit->SetParent(Form.get());
  Edit->SetBounds(200, 150, 80, 24);
  auto* Other = new TEdit(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(200, 200, 80, 24);
  auto* L = Make<TlxXLabel>(10, 150);
  L->SetCaption("&Name");
  L->SetFocusControl(Edit);
  Application->ProcessMessages();
  struct TCase {
    const char* What;
    bool Enabled, ShowAccel;
    unsigned Key;
    bool Focuses;
  };
  const std::vector<TCase> Cases = {{"other key", true, true, 'x', false},
                                    {"disabled", false, true, 'n', false},
                                    {"no accelerators", true, false, 'n', false},
                                    {"accelerator", true, true, 'N', true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // Focus is moved back to the other edit before each case, so Edit->Focused reflects only this
    // case.
    Other->SetFocus();
    L->SetEnabled(C.Enabled);
    L->SetShowAccelChar(C.ShowAccel);
    // The dialog character goes to the form. A non-zero result means some control claimed it.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, C.Key, 0) != 0, C.Focuses);
    EXPECT_EQ(Edit->Focused(), C.Focuses);
  }
  // The loop ends with the label enabled and showing accelerators. After the edit is freed, the
  // label's focus control is cleared and the 'n' key is no longer claimed.
  delete Edit;
  EXPECT_EQ(L->FocusControl(), nullptr);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'n', 0), 0);
}

// An animation owned by another form goes away while labels play with it and refer to it.
TEST_F(Labels, AnimationFreedElsewhereLeavesTheLabelsSafe) {
  auto Other = std::make_unique<TForm>();
  auto* Shared = new TlxAnimation(Other.get());
  Shared->SetEffect("[ FADE ] - Fade");
  Shared->SetTime(200);
  auto* X = Make<TlxXLabel>(10, 10);
  auto* R = Make<TlxReflectLabel>(10, 60);
  auto* B = Make<TlxButtonLabel>(10, 130);
  X->SetCaption("x");
  R->SetCaption("r");
  B->SetCaption("b");
  for (TComponent* C : std::vector<TComponent*>{X, R}) {
    // This cast is only valid because both X and R derive from TlxCustomTextLabel.
    auto* T = static_cast<TlxCustomTextLabel*>(C);
    T->SetAnimation(Shared);
    T->ChangeText("changed");
    EXPECT_TRUE(IsMultiAnimationActive(T->AniIndex()));
  }
  B->SetAnimation(Shared);
  // Checked mode must be on for SetChecked to start the button label's animation.
  B->SetCheckedMode(true);
  B->SetChecked(true);
  EXPECT_TRUE(IsMultiAnimationActive(B->AniIndex()));
  // Stops 40 ms into the 200 ms fades, so all three slots are still playing when the animation is
  // freed.
  Pass(40);
  // Freeing the other form frees the shared animation. Every label must drop its pointer to it,
  // and every slot must stop.
  Other.reset();
  EXPECT_EQ(X->Animation(), nullptr);
  EXPECT_EQ(R->Animation(), nullptr);
  EXPECT_EQ(B->Animation(), nullptr);
  EXPECT_FALSE(AnyMultiAnimationActive());
  // Runs the clock past the fades' end, so any leftover tick would run now.
  Pass(200);
  // Without an animation, both the text change and the uncheck must happen at once without
  // starting a slot.
  X->ChangeText("plain");
  EXPECT_EQ(X->Caption(), "plain");
  B->SetChecked(false);
  EXPECT_FALSE(AnyMultiAnimationActive());
}

TEST_F(Labels, FreedLabelsGiveTheirSlotsBack) {
  // Each label takes a slot when it is created. MultiSlotCount bounds the slots, so 500
  // create-and-free rounds only work if each freed label returns its slot.
  for (int I = 0; I < 500; ++I) {
    auto L = std::make_unique<TlxXLabel>(nullptr);
    ASSERT_GE(L->AniIndex(), 0) << "label " << I;
  }
  auto* L = Make<TlxXLabel>(10, 10);
  L->SetCaption("Still animates");
  L->SetAnimation(Fade.get());
  L->ChangeText("Yes");
  EXPECT_TRUE(IsMultiAnimationActive(L->AniIndex()));
}

// ---- Button label ------------------------------------------------------------------------------

class ButtonLabels : public Labels {
 protected:
  void SetUp() override {
    Labels::SetUp();
    Button = Make<TlxButtonLabel>(40, 40);
    // Counts check-change events and checks that each one names the button.
    Button->OnCheckChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Button);
      ++Changes;
    };
    Application->ProcessMessages();
  }
  // (50, 25) is the centre of the default 100 x 50 button label.
  TPoint Inside() const { return Button->ClientToScreen({50, 25}); }
  TlxButtonLabel* Button = nullptr;
  int Changes = 0;
};

TEST_F(ButtonLabels, StartsWithItsDefaults) {
  EXPECT_EQ(Button->Width(), 100);
  EXPECT_EQ(Button->Height(), 50);
  EXPECT_EQ(Button->GlowColor(), clAqua);
  EXPECT_EQ(Button->GlowSize(), 7);
  EXPECT_EQ(Button->ActiveFontColor(), clBlue);
  EXPECT_EQ(Button->Margin(), -1);
  EXPECT_EQ(Button->Spacing(), 1);
  EXPECT_EQ(Button->Layout(), lxblGlyphLeft);
  EXPECT_EQ(Button->ImageIndex(), -1);
  EXPECT_EQ(Button->ActiveImageIndex(), -1);
  EXPECT_TRUE(Button->ShowCaptionUnderLine());
  EXPECT_GE(Button->AniIndex(), 0);
  // Margins below -1 are ignored, so -1 is the lowest value the setter keeps.
  Button->SetMargin(-2);
  EXPECT_EQ(Button->Margin(), -1);
}

TEST_F(ButtonLabels, ClickInCheckedModeTogglesOnce) {
  Button->SetCheckedMode(true);
  const TPoint P = Inside();
  // The pointer is moved over the button first, so it is hot before the click.
  headless::MouseMove(P.X, P.Y);
  Application->ProcessMessages();
  ASSERT_TRUE(Button->MouseIn());
  headless::Click(P.X, P.Y);
  Application->ProcessMessages();
  EXPECT_TRUE(Button->Checked());
  EXPECT_EQ(Changes, 1);
  // Pressed inside, released outside: nothing.
  headless::MouseDown(P.X, P.Y);
  Application->ProcessMessages();
  // The pointer leaves while the button is held, so the release outside must neither toggle nor
  // leave the button Down.
  headless::MouseMove(P.X + 200, P.Y);
  Application->ProcessMessages();
  EXPECT_FALSE(Button->MouseIn());
  headless::MouseUp(P.X + 200, P.Y);
  Application->ProcessMessages();
  EXPECT_TRUE(Button->Checked());
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(Button->Down());
}

TEST_F(ButtonLabels, CheckedOutsideCheckedModeOnlyStores) {
  // Outside checked mode, SetChecked only stores the value and fires no event.
  Button->SetChecked(true);
  EXPECT_TRUE(Button->Checked());
  EXPECT_EQ(Changes, 0);
  Button->SetCheckedMode(true);
  // In checked mode, setting the value it already has still fires OnCheckChange.
  Button->SetChecked(true);  // the same value still tells
  EXPECT_EQ(Changes, 1);
}

// The glyph shown in each state, read from the screen: entry i of the list is a solid square
// of its own colour.
TEST_F(ButtonLabels, GlyphFollowsCheckedAndHotStates) {
  TCustomImageList List(Form.get());
  List.SetSize(16, 16);
  const TColor Colors[8] = {0x000010, 0x000020, 0x000030, 0x000040,
                            0x000050, clRed,    clLime,   0x000080};
  for (TColor C : Colors) {
    TBitmap B(16, 16);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect({0, 0, 16, 16});
    List.Add(&B);
  }
  Button->SetImageList(&List);
  // Entry 6 (lime) is the normal glyph and entry 5 (red) the active one.
  Button->SetImageIndex(6);
  Button->SetActiveImageIndex(5);
  // Centred without caption: the glyph's centre is the label's.
  auto Glyph = [&] { return testing_support::ControlColor(Button, 50, 25); };
  struct TCase {
    bool CheckedMode, Checked, Hot;
    TColor Shown;
  };
  const std::vector<TCase> Cases = {
      {true, false, false, clLime}, {true, false, true, clLime},   {true, true, false, clRed},
      {true, true, true, clRed},    {false, false, false, clLime}, {false, false, true, clRed},
      {false, true, false, clLime},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "checked mode " << C.CheckedMode << ", checked " << C.Checked
                                    << ", hot " << C.Hot);
    if (C.Hot) {
      MouseTo(Button, 50, 25);
    } else {
      // (300, 200) on the form lies outside the button, which covers 40..140 by 40..90.
      MouseTo(Form.get(), 300, 200);
    }
    ASSERT_EQ(Button->MouseIn(), C.Hot);
    Button->SetCheckedMode(C.CheckedMode);
    Button->SetChecked(C.Checked);
    // A repaint makes the screen show the state just set before it is read.
    Button->Repaint();
    EXPECT_EQ(Glyph(), C.Shown);
  }
  // An active index outside the list falls back to the normal glyph; one outside too: none.
  Button->SetCheckedMode(true);
  // The list holds entries 0..7, so index 8 is outside it.
  Button->SetActiveImageIndex(8);
  Button->SetChecked(true);
  EXPECT_EQ(Glyph(), clLime);
  Button->SetImageIndex(-1);
  // Without a valid normal glyph nothing is drawn, and the white form shows through.
  EXPECT_EQ(Glyph(), clWhite);
  // The button is detached from the stack-allocated list so it holds no pointer to it once the
  // list goes out of scope.
  Button->SetImageList(nullptr);
}

TEST_F(ButtonLabels, DisabledCaptionIsGreyAndNotHot) {
  Button->Font()->SetHeight(-40);
  Button->Font()->SetStyle(fsBold);
  Button->SetCaption("HH");
  Button->SetEnabled(false);
  Application->ProcessMessages();
  const auto Area = ScreenArea(Button);
  // The darkest pixel of the bold caption gives the text colour: grey 0x808080 when the label is
  // disabled.
  const TlxColor Darkest = *std::min_element(Area.begin(), Area.end());
  EXPECT_EQ(Darkest, 0x808080u);
  MouseTo(Button, 50, 25);
  EXPECT_FALSE(Button->MouseIn());
}

// Hot, then disabled, then left: enabled again it is not hot.
TEST_F(ButtonLabels, LeftWhileDisabledIsNotHotWhenEnabledAgain) {
  int Leaves = 0;
  Button->OnMouseLeave = [&](TObject*) { ++Leaves; };
  MouseTo(Button, 50, 25);
  ASSERT_TRUE(Button->MouseIn());
  Button->SetEnabled(false);
  MouseTo(Form.get(), 300, 200);
  Button->SetEnabled(true);
  EXPECT_FALSE(Button->MouseIn());
  // The pointer left while the button was disabled, so re-enabling must not make it hot, and no
  // leave event fires.
  EXPECT_EQ(Leaves, 0);  // no event while disabled
}

TEST_F(ButtonLabels, HotChangePlaysInTheLabelsSlot) {
  Button->SetCaption("Hot");
  Button->SetAnimation(Fade.get());
  int Enters = 0;
  Button->OnMouseEnter = [&](TObject*) { ++Enters; };
  MouseTo(Button, 50, 25);
  EXPECT_EQ(Enters, 1);
  // The hover change plays in the button's own slot, the same slot index it got when created.
  EXPECT_TRUE(IsMultiAnimationActive(Button->AniIndex()));
  Pass(100);
  EXPECT_EQ(ScreenArea(Button), PictureRgb(*Button->DestImage()));
  // The hot caption is in ActiveFontColor: blue pixels show.
  const auto Area = ScreenArea(Button);
  EXPECT_NE(std::find_if(Area.begin(), Area.end(),
                         [](TlxColor C) { return (C & 0xFF) > 0x80 && (C >> 16) < 0x40; }),
            Area.end());
}

TEST_F(ButtonLabels, WebStyleUnderlinesOnlyWhileHot) {
  Button->SetWebStyle(true);
  Button->SetCaption("link");
  Button->Font()->SetHeight(-20);
  MouseTo(Form.get(), 300, 200);
  const auto Plain = ScreenArea(Button);
  MouseTo(Button, 50, 25);
  const auto Hot = ScreenArea(Button);
  // The underline: a row of the hot look dark in (almost) every column of the caption, which
  // the plain look does not have.
  auto RowsFullyInked = [&](const std::vector<TlxColor>& A) {
    int Rows = 0;
    for (int Y = 0; Y < Button->Height(); ++Y) {
      int Ink = 0;
      for (int X = 0; X < Button->Width(); ++X)
        if (A[static_cast<std::size_t>(Y * Button->Width() + X)] != 0xFFFFFF) ++Ink;
      // A row counts as inked when at least the caption's width minus 2 of its pixels are
      // non-white. An underline across the caption meets this, but the letters' own rows do not.
      if (Ink >= MeasureText(Button->Font(), "link").cx - 2) ++Rows;
    }
    return Rows;
  };
  EXPECT_EQ(RowsFullyInked(Plain), 0);
  EXPECT_GT(RowsFullyInked(Hot), 0);
  // A press does not move the content of a web-style label.
  const TPoint P = Inside();
  headless::MouseDown(P.X, P.Y);
  Application->ProcessMessages();
  // For a web-style label, the press must not shift the content. The repaint makes sure any shift
  // would show.
  Button->Repaint();
  EXPECT_EQ(ScreenArea(Button), Hot);
  headless::MouseUp(P.X, P.Y);
  Application->ProcessMessages();
}

// A press shows the content one pixel right and down until the release.
TEST_F(ButtonLabels, PressMovesTheContentByOnePixel) {
  Button->SetCaption("press");
  Button->Font()->SetHeight(-20);
  MouseTo(Button, 50, 25);
  const auto Up = ScreenArea(Button);
  const TPoint P = Inside();
  headless::MouseDown(P.X, P.Y);
  Application->ProcessMessages();
  EXPECT_TRUE(Button->Down());
  const auto Down = ScreenArea(Button);
  const int W = Button->Width();
  // Builds the expected pressed look: every pixel of Up moves one right and one down. The new top
  // row and left column are white, and the last row and column drop off.
  std::vector<TlxColor> Shifted(Up.size(), 0xFFFFFF);
  for (int Y = 0; Y + 1 < Button->Height(); ++Y)
    for (int X = 0; X + 1 < W; ++X)
      Shifted[static_cast<std::size_t>((Y + 1) * W + X + 1)] =
          Up[static_cast<std::size_t>(Y * W + X)];
  EXPECT_NE(Down, Up);
  EXPECT_EQ(Down, Shifted);
  headless::MouseUp(P.X, P.Y);
  Application->ProcessMessages();
  EXPECT_EQ(ScreenArea(Button), Up);
}

// ---- Form data ---------------------------------------------------------------------------------

TEST_F(Labels, FormDataWithTheThreeLabelsRoundTrips) {
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Caption = 'Labels'\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  ClientWidth = 300\n"
      "  ClientHeight = 200\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Label1: TlxXLabel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 120\n"
      "    Height = 30\n"
      "    Caption = 'Glow'\n"
      "    VistaGlowEffect = True\n"
      "    AutoSize = False\n"
      "    Alignment = taCenter\n"
      "    FocusControl = Edit1\n"
      "    DoubleBuffered = False\n"
      "    BlurSize = 3\n"
      "    BlurOffset = 0\n"
      "    BlurColor = clRed\n"
      "    Animation = lxAnimation1\n"
      "  end\n"
      "  object Label2: TlxReflectLabel\n"
      "    Left = 8\n"
      "    Top = 50\n"
      "    Width = 100\n"
      "    Height = 40\n"
      "    Caption = 'Mirror'\n"
      "    ReflectionOffset = -4\n"
      "    ReflectionColor = clGray\n"
      "    AutoSize = False\n"
      "    Layout = tlCenter\n"
      "    ShowAccelChar = False\n"
      "    DoubleBuffered = True\n"
      "    Animation = lxAnimation1\n"
      "  end\n"
      "  object Label3: TlxButtonLabel\n"
      "    Left = 8\n"
      "    Top = 100\n"
      "    Width = 100\n"
      "    Height = 50\n"
      "    Caption = 'Button'\n"
      "    CheckedMode = True\n"
      "    Checked = True\n"
      "    Animation = lxAnimation1\n"
      "    GlowColor = clAqua\n"
      "    GlowEffect = True\n"
      "    GlowSize = 5\n"
      "    DoubleBuffered = False\n"
      "    ImageIndex = 2\n"
      "    ActiveImageIndex = 3\n"
      "    ActiveFontColor = clBlue\n"
      "    WebStyle = True\n"
      "    Margin = 4\n"
      "    Spacing = 4\n"
      "    Layout = lxblGlyphTop\n"
      "    ShowCaptionUnderLine = False\n"
      "  end\n"
      "  object Edit1: TEdit\n"
      "    Left = 150\n"
      "    Top = 8\n"
      "    Width = 80\n"
      "    Height = 21\n"
      "    TabOrder = 0\n"
      "  end\n"
      "  object lxAnimationList1: TlxAnimationList\n"
      "    object lxAnimation1: TlxAnimation\n"
      "      Effect = '[ FADE ] - Fade'\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* F = dynamic_cast<TForm*>(Root.get());
  ASSERT_NE(F, nullptr);
  // Loading a checked, animated button label must not start any slot.
  EXPECT_FALSE(AnyMultiAnimationActive());
  auto* X = dynamic_cast<TlxXLabel*>(F->FindComponent("Label1"));
  auto* R = dynamic_cast<TlxReflectLabel*>(F->FindComponent("Label2"));
  auto* B = dynamic_cast<TlxButtonLabel*>(F->FindComponent("Label3"));
  ASSERT_TRUE(X && R && B);
  // VistaGlowEffect is read before BlurSize. Its radius is replaced by the stored 3.
  EXPECT_EQ(X->BlurSize(), 3);  // stored after VistaGlowEffect: the stored radius wins
  EXPECT_EQ(X->FocusControl(), F->FindComponent("Edit1"));
  EXPECT_EQ(X->Animation(), F->FindComponent("lxAnimation1"));
  EXPECT_EQ(R->ReflectionOffset(), -4);
  EXPECT_TRUE(B->Checked());
  EXPECT_EQ(B->Spacing(), 4);
  EXPECT_EQ(B->Layout(), lxblGlyphTop);
  // Writing must reproduce the text exactly, including property order and which values are stored.
  EXPECT_EQ(WriteComponentText(F), Text);
}

// The defaults are left out, and what is left out reads back as the same value.
TEST_F(Labels, FormDataOmitsDefaultsAndReadsThemBack) {
  auto* B = Make<TlxButtonLabel>(0, 0);
  B->SetName("Label1");
  auto* X = Make<TlxXLabel>(0, 40);
  X->SetName("Label2");
  const std::string Written = WriteComponentText(Form.get());
  for (const char* Omitted : {"Spacing", "Margin", "Layout", "WordWrap", "ShowAccelChar"})
    EXPECT_EQ(Written.find(std::string("    ") + Omitted + " ="), std::string::npos) << Omitted;
  for (const char* Kept : {"CheckedMode = False", "GlowSize = 7", "BlurSize = 2",
                           "VistaGlowEffect = False", "AutoSize = True"})
    EXPECT_NE(Written.find(Kept), std::string::npos) << Kept;
  std::unique_ptr<TComponent> Root(ReadComponentText(Written));
  auto* Read = dynamic_cast<TlxButtonLabel*>(Root->FindComponent("Label1"));
  ASSERT_NE(Read, nullptr);
  // Spacing was left out of the text and still reads back as 1.
  EXPECT_EQ(Read->Spacing(), 1);
  EXPECT_EQ(WriteComponentText(Root.get()), Written);
}

}  // namespace
}  // namespace lx
