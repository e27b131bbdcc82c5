/*
 * Drives the animation designer dialog in a headless 800 by 600 session with simulated clicks and
 * keys, and checks what the dialog shows on opening and what it writes into the TlxAnimation it
 * edits. SetUp makes the session and the animation. Open builds the dialog and shows it without a
 * modal loop. Choose and ClickOn turn a wanted list item or control into a screen click. Most
 * tests keep the dialog in Editor, but one runs the modal ShowDesigner itself and steers it from a
 * timer, because that call does not return until the dialog closes.
 */
#include "animation/lx_anidesignerform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backends/headless/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

namespace fs = std::filesystem;

class AnimationEditor : public testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(800, 600);
    Ani = std::make_unique<TlxAnimation>();
  }
  // Frees in reverse order of creation: the editor was handed Ani as a raw pointer in Open, and
  // the session goes last, after every form built on it.
  void TearDown() override {
    Editor.reset();
    Ani.reset();
    Session.reset();
  }
  // The dialog as ShowDesigner prepares it, shown without its modal loop.
  void Open() {
    Editor.reset(TlxAnimationDesignerForm::CreateDesigner(GetApplication()));
    Editor->SetAnimationItem(Ani.get());
    Editor->SetCaption("Animation editor");
    // The effect list is filled before FillControls copies the animation's values into the boxes,
    // and ProcessMessages then lets the shown dialog paint before any pixel is read.
    Editor->FillAniList();
    Editor->FillControls();
    Editor->Show();
    Application->ProcessMessages();
  }
  // Picks Text from a drop-down list with the mouse, as a user does.
  static void Choose(TComboBox* C, const std::string& Text) {
    // A failed ASSERT here returns from this helper only; the test that called it keeps running,
    // with the failure recorded.
    const int Index = C->Items()->IndexOf(Text);
    ASSERT_GE(Index, 0) << Text;
    C->SetDroppedDown(true);
    TCustomListBox* L = C->DropList();
    ASSERT_NE(L, nullptr);
    L->SetItemIndex(Index);  // scrolled into view
    // ItemRect is read after the selection has moved, so it gives the row where it now sits. The
    // click lands 4 pixels in from the row's left edge and halfway down, so a row from Top 32 to
    // Bottom 48 is hit at y 40.
    const TRect R = L->ItemRect(Index);
    const TPoint P = L->ClientToScreen({R.Left + 4, (R.Top + R.Bottom) / 2});
    headless::Click(P.X, P.Y);
    Application->ProcessMessages();
    // Checking the box text makes a click that missed the row, or closed the list on another
    // choice, fail here.
    ASSERT_EQ(C->Text(), Text);
  }
  static void ClickOn(TControl* C) {
    // Clicks the centre by integer halves, so a 75 by 25 button is hit at client point (37, 12).
    // No messages are pumped here, so callers run ProcessMessages or sit inside a modal loop.
    const TPoint P = C->ClientToScreen({C->Width() / 2, C->Height() / 2});
    headless::Click(P.X, P.Y);
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TlxAnimation> Ani;
  std::unique_ptr<TlxAnimationDesignerForm> Editor;
};

TEST_F(AnimationEditor, OpensOnANewAnimationWithItsSettings) {
  Open();
  EXPECT_EQ(Editor->Caption(), "Animation editor");
  EXPECT_EQ(Editor->Width(), 400);
  EXPECT_EQ(Editor->Height(), 360);
  TStringList* Effects = Editor->AniCombo()->Items();
  ASSERT_EQ(Effects->Count(), 62);
  EXPECT_EQ((*Effects)[1], "[ BITMAP ] - Bitmap Animation");
  // After the fixed bitmap entry, the list carries the ProcList names; only the first of them, at
  // index 2, is checked.
  EXPECT_EQ((*Effects)[2], ProcList()->Items(0)->Name());
  EXPECT_EQ(Editor->AniCombo()->Text(), "[ RANDOM ] - Random selection");
  EXPECT_EQ(Editor->TimeEdit()->Text(), "400");
  EXPECT_EQ(Editor->DirectionCombo()->Text(), "Default");
  EXPECT_EQ(Editor->ResEdit()->Text(), "1");
  EXPECT_EQ(Editor->TileEdit()->Text(), "1");
  EXPECT_EQ(Editor->TimeEdit()->Items()->Count(), 98);
  EXPECT_EQ((*Editor->TimeEdit()->Items())[97], "5000");
  // A new animation has no bitmap, and the image may show that either as no graphic or as an empty
  // one.
  EXPECT_TRUE(Editor->BitmapImage()->Picture()->Graphic() == nullptr ||
              Editor->BitmapImage()->Picture()->Graphic()->Empty());
  // The sample pictures: white with a blue "A", blue with a yellow "B", over the preview area.
  TlxBitmap* S = Editor->SourceImage();
  TlxBitmap* D = Editor->DestImage();
  ASSERT_NE(S, nullptr);
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(S->Width(), 165);
  EXPECT_EQ(S->Height(), 145);
  EXPECT_EQ(S->GetPixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(D->GetPixel(5, 5), 0xFF0000FFu);
  // Counts the blue pixels of the source picture, leaving out its first and last columns, and
  // records the highest and lowest rows they reach.
  int Top = 1000, Bottom = -1, Ink = 0;
  for (int Y = 0; Y < S->Height(); ++Y)
    for (int X = 1; X < S->Width() - 1; ++X)
      if (S->GetPixel(X, Y) == 0xFF0000FFu) {
        ++Ink;
        Top = std::min(Top, Y);
        Bottom = std::max(Bottom, Y);
      }
  EXPECT_GT(Ink, 500);
  // A bold capital of a 100-pixel font, centred.
  EXPECT_GT(Bottom - Top, 60);
  // A Top + Bottom near the 145 rows puts the letter's middle near row 72; for example, ink from
  // row 40 to row 105 sums to 145.
  EXPECT_NEAR(Top + Bottom, 145, 12);
  // The preview area shows the source picture.
  EXPECT_EQ(testing_support::ControlColor(Editor->PreviewPaint(), 5, 5), clWhite);
}

TEST_F(AnimationEditor, EveryChangeIsStoredAtOnce) {
  Open();
  // Each case names a box by member-function pointer, the item to pick and a check on the
  // animation. Checking straight after each pick, with no other step between, shows the value
  // reached Ani at once.
  const struct {
    TComboBox* (TlxAnimationDesignerForm::*Box)() const;
    const char* Text;
    std::function<bool(const TlxAnimation&)> Stored;
  } Cases[] = {
      {&TlxAnimationDesignerForm::DirectionCombo, "Rotate 180",
       [](const TlxAnimation& A) { return A.Rotation() == krRotate180; }},
      {&TlxAnimationDesignerForm::ResEdit, "15",
       [](const TlxAnimation& A) { return A.Resolution() == 10; }},
      {&TlxAnimationDesignerForm::TileEdit, "7",
       [](const TlxAnimation& A) { return A.TileCount() == 7; }},
      {&TlxAnimationDesignerForm::TimeEdit, "1250",
       [](const TlxAnimation& A) { return A.Time() == 1250; }},
      {&TlxAnimationDesignerForm::AniCombo, "[ FADE ] - Fade",
       [](const TlxAnimation& A) { return A.Effect() == "[ FADE ] - Fade"; }},
  };
  for (const auto& C : Cases) {
    Choose((Editor.get()->*C.Box)(), C.Text);
    EXPECT_TRUE(C.Stored(*Ani)) << C.Text;
  }
  // Nothing else moved meanwhile.
  EXPECT_EQ(Ani->Rotation(), krRotate180);
  EXPECT_EQ(Ani->TileCount(), 7);
  EXPECT_EQ(Ani->Time(), 1250);
}

TEST_F(AnimationEditor, ABoxWithNothingSelectedKeepsTheAnimationsValue) {
  Ani->SetEffect("Fade");  // a bare name: not in the list
  Ani->SetTime(333);       // not a listed time
  Open();
  // Values that are not among the items leave both boxes with no selection, index -1.
  EXPECT_EQ(Editor->AniCombo()->ItemIndex(), -1);
  EXPECT_EQ(Editor->TimeEdit()->ItemIndex(), -1);
  std::string Error;
  // Exceptions raised while the clicks are handled come here, so any error from changing the other
  // boxes shows up as a non-empty message.
  Application->OnException = [&Error](const std::exception& E) { Error = E.what(); };
  Choose(Editor->DirectionCombo(), "Rotate 90");
  Choose(Editor->TileEdit(), "3");
  Application->OnException = nullptr;
  EXPECT_EQ(Error, "");
  EXPECT_EQ(Ani->Rotation(), krRotate90);
  EXPECT_EQ(Ani->TileCount(), 3);
  // The effect and time boxes, left unselected, must not have overwritten the animation's own
  // values.
  EXPECT_EQ(Ani->Effect(), "Fade");
  EXPECT_EQ(Ani->Time(), 333);
}

TEST_F(AnimationEditor, ExecuteTwiceThenCloseThroughShowDesigner) {
  Ani->SetEffect("[ FADE ] - Fade");
  int Played = 0;
  Ani->OnStart = [&Played](TObject*) { ++Played; };
  // A script run by a timer while the modal dialog is up.
  int Step = 0;
  TlxColor AfterFirst = 0;
  bool CloseWasDisabled = false;
  // The timer has no owner; it lives on the stack and is destroyed when the test ends.
  TTimer Script(nullptr);
  Script.SetInterval(1000);
  // Each one-second tick does one step on the active designer and does nothing while no designer
  // is active, so the steps start only once ShowDesigner has put the dialog up.
  Script.SetOnTimer([&](TObject*) {
    auto* D = dynamic_cast<TlxAnimationDesignerForm*>(Screen->ActiveForm());
    if (D == nullptr) return;
    switch (Step++) {
      case 0: ClickOn(D->PreviewButton()); break;
      case 1: {
        const TPoint P = D->PreviewPaint()->ClientToScreen({5, 5});
        AfterFirst = testing_support::ScreenRgb(P.X, P.Y);
        ClickOn(D->PreviewButton());
        // While the preview plays the dialog cannot be closed by its button.
        Ani->OnFinish = [&CloseWasDisabled, D](TObject*) {
          CloseWasDisabled = !D->CloseButton()->Enabled() && !D->PreviewButton()->Enabled();
        };
        break;
      }
      default:
        ClickOn(D->CloseButton());
        // Stops the script so no further tick runs after the dialog has gone, which leaves Step at
        // 3.
        Script.SetEnabled(false);
        break;
    }
  });
  Ani->ShowDesigner();
  EXPECT_EQ(Step, 3);
  EXPECT_EQ(Played, 2);
  EXPECT_EQ(AfterFirst, 0x0000FFu);  // the "B" picture is left drawn
  EXPECT_TRUE(CloseWasDisabled);
  // The copies the dialog handed over were taken back.
  EXPECT_EQ(Ani->SourceImage(), nullptr);
  EXPECT_EQ(Ani->DestImage(), nullptr);
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

TEST_F(AnimationEditor, PreviewAndCloseWaitWhileTheAnimationIsFrozen) {
  TForm Other;
  Other.SetBorderStyle(bsNone);
  Other.SetBounds(500, 400, 100, 80);
  Other.Show();
  Open();
  // Freezing the other form gives Ani a captured source picture that the dialog must leave alone.
  Ani->FreezeControl(&Other, Rect(0, 0, 100, 80));
  ASSERT_TRUE(Ani->IsControlFrozen(nullptr));
  TlxBitmap* Frozen = Ani->SourceImage();
  // Moves the virtual clock on and pumps messages, so timed updates of the dialog run before its
  // buttons are checked.
  AdvanceVirtualClockMs(200);
  Application->ProcessMessages();
  EXPECT_FALSE(Editor->PreviewButton()->Enabled());
  EXPECT_FALSE(Editor->CloseButton()->Enabled());
  ClickOn(Editor->PreviewButton());
  Application->ProcessMessages();
  EXPECT_EQ(Ani->SourceImage(), Frozen);  // untouched
  EXPECT_FALSE(Editor->CloseQuery());
  Editor.reset();  // leaves the frozen pictures alone
  EXPECT_EQ(Ani->SourceImage(), Frozen);
  // Only Restore releases the frozen picture.
  Ani->Restore();
  EXPECT_EQ(Ani->SourceImage(), nullptr);
}

TEST_F(AnimationEditor, LoadsTheMapAndKeepsItWhenAFileIsBad) {
  // Building the folder name from the fixture's address keeps it apart from other fixtures running
  // in the same process.
  const fs::path Dir = fs::temp_directory_path() /
                       ("lx_editor_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  {
    TBitmap Map;
    Map.SetPixelFormat(pf24bit);
    Map.SetSize(12, 8);
    Map.Canvas()->Brush()->SetColor(clGray);
    Map.Canvas()->FillRect(Rect(0, 0, 12, 8));
    Map.SaveToFile((Dir / "map.bmp").string());
  }
  // This file starts like a bitmap but holds only text, so loading it fails.
  std::ofstream(Dir / "bad.bmp") << "BM this is no bitmap";
  Open();
  Editor->BitmapDialog()->SetInitialDir(Dir.string());
  auto Pick = [&](const std::string& Name) {
    // Runs whenever the file dialog appears. Name is captured by copy because the handler stays on
    // the dialog after Pick returns.
    Editor->BitmapDialog()->OnShow = [Name](TObject*) {
      headless::KeyDown(VK_TAB);  // from the list to the name field
      headless::KeyUp(VK_TAB);
      Application->ProcessMessages();
      for (char Ch : Name) headless::Char(static_cast<unsigned char>(Ch));
      headless::KeyDown(VK_RETURN);
      headless::KeyUp(VK_RETURN);
    };
    ClickOn(Editor->LoadButton());
    Application->ProcessMessages();
  };
  Pick("map.bmp");
  EXPECT_EQ(Ani->Bitmap()->Width(), 12);
  EXPECT_EQ(Ani->Bitmap()->Height(), 8);
  std::string Error;
  Application->OnException = [&Error](const std::exception& E) { Error = E.what(); };
  Pick("bad.bmp");
  Application->OnException = nullptr;
  // The bad file raised an error, yet the image and the animation keep the 12 by 8 map loaded
  // before it.
  EXPECT_NE(Error, "");
  EXPECT_EQ(Editor->BitmapImage()->Picture()->Width(), 12);
  EXPECT_EQ(Ani->Bitmap()->Width(), 12);
  EXPECT_EQ(Ani->Bitmap()->Height(), 8);
  // The dialog is freed before its initial folder is removed.
  Editor.reset();
  fs::remove_all(Dir);
}

}  // namespace
}  // namespace lx
