// The panel: background painting from both sources and every draw type, the background-change
// transition (and none while loading or while the animation is busy elsewhere), the form drag,
// mouse enter and leave, and references to components that are freed.
#include "controls/lx_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/headless/headless.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics_registrations.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/timer.h"
#include "raster/lx_utils.h"
#include "raster/ui/lx_controlutils.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

// A picture whose pixel (x, y) has red x, green y and blue 7.
std::unique_ptr<TBitmap> Gradient(int W, int H) {
  // Channel values equal the coordinates, so a sampled colour tells exactly which source pixel
  // landed there. The tests keep both sizes well under 256 so each coordinate fits one channel.
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) B->Canvas()->SetPixel(x, y, RGB(x, y, 7));
  return B;
}

// A W x H picture filled with one colour, for checks that only need to know which source was
// drawn.
std::unique_ptr<TBitmap> Solid(int W, int H, TColor C) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(C);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

// The panel's background painted into a 32-bit bitmap that first holds Under.
std::unique_ptr<TBitmap> Painted(TlxPanel& P, TColor Under = clBlack) {
  // Filling with Under before painting separates pixels PaintBackground leaves alone from pixels
  // it draws. The non-transparent collection case relies on this with clYellow.
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf32bit);
  B->SetSize(P.Width(), P.Height());
  B->Canvas()->Brush()->SetColor(Under);
  B->Canvas()->FillRect(Rect(0, 0, P.Width(), P.Height()));
  P.PaintBackground(B->Canvas());
  return B;
}

TColor PixelOf(TBitmap& B, int X, int Y) { return B.Canvas()->Pixel(X, Y); }

// Off-screen fixture: these tests paint through PaintBackground into a bitmap and need no form,
// screen or message loop.
class Panel : public ::testing::Test {
 protected:
};

TEST_F(Panel, ANewPanelPaintsItsColour) {
  TlxPanel P;
  EXPECT_EQ(P.Width(), 150);
  EXPECT_EQ(P.Height(), 150);
  EXPECT_EQ(P.BGImageIndex(), -1);
  EXPECT_EQ(P.BGDrawType(), lxBGTile);
  EXPECT_TRUE(P.BGImageCollectionTransparent());
  // Checked as one combined value, so adding or dropping any flag from the default style fails
  // here.
  EXPECT_EQ(P.ControlStyle(),
            static_cast<TControlStyle>(csAcceptsControls | csCaptureMouse | csClickEvents |
                                       csOpaque | csDoubleClicks | csReplicatable));
  // With no list or collection the background is the plain fill colour, corner to corner.
  P.SetColor(clTeal);
  auto B = Painted(P);
  EXPECT_EQ(PixelOf(*B, 0, 0), clTeal);
  EXPECT_EQ(PixelOf(*B, 149, 149), clTeal);
}

TEST_F(Panel, TilesAnImageListPictureFromTheCorner) {
  TlxImageList List;
  auto G = Gradient(100, 80);
  List.Images()->Add()->Picture()->SetGraphic(G.get());
  TlxPanel P;
  P.SetBounds(0, 0, 250, 170);
  P.SetBGImageList(&List);
  P.SetBGImageIndex(0);
  auto B = Painted(P);
  // Tiles start at (0, 0) and repeat every 100 x 80. So 249 mod 100 = 49 and 169 mod 80 = 9,
  // giving RGB(49, 9, 7) at the far corner.
  EXPECT_EQ(PixelOf(*B, 249, 169), RGB(49, 9, 7));
  EXPECT_EQ(PixelOf(*B, 0, 0), RGB(0, 0, 7));
  EXPECT_EQ(PixelOf(*B, 100, 80), RGB(0, 0, 7));
  // (199, 159) is the last pixel of the second tile in both directions, and (200, 160) the first
  // pixel of the third.
  EXPECT_EQ(PixelOf(*B, 199, 159), RGB(99, 79, 7));
  EXPECT_EQ(PixelOf(*B, 200, 160), RGB(0, 0, 7));

  // Out of range, an empty picture or no list: the fill colour.
  P.SetColor(clNavy);
  // Adds an item with no graphic, so index 1 covers the empty-picture case and index 2 the
  // past-the-end one.
  List.Images()->Add();
  for (int Index : {-1, 1, 2}) {
    P.SetBGImageIndex(Index);
    EXPECT_EQ(PixelOf(*Painted(P), 10, 10), clNavy) << Index;
  }
}

TEST_F(Panel, StretchTypesOfAnImageListPicture) {
  TlxImageList List;
  // Rows of different colours, the same along each row.
  auto Rows = std::make_unique<TBitmap>();
  Rows->SetPixelFormat(pf24bit);
  Rows->SetSize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) Rows->Canvas()->SetPixel(x, y, RGB(y * 8, 0, x < 32 ? 10 : 20));
  List.Images()->Add()->Picture()->SetGraphic(Rows.get());
  TlxPanel P;
  P.SetBounds(0, 0, 200, 100);
  P.SetBGImageList(&List);
  P.SetBGImageIndex(0);

  P.SetBGDrawType(lxBGVertStretch);  // 200 x 32, at y = 0, 32, 64, 96
  auto V = Painted(P);
  // y 99 is row 99 - 96 = 3 of the fourth copy, and x 199 is in the right half, giving RGB(24, 0,
  // 20).
  EXPECT_EQ(PixelOf(*V, 199, 99), RGB(3 * 8, 0, 20));
  EXPECT_EQ(PixelOf(*V, 0, 64), RGB(0, 0, 10));
  // x 99 and 100 straddle the stretched midpoint, where the source's left and right halves meet,
  // both on source row 31.
  EXPECT_EQ(PixelOf(*V, 99, 31), RGB(31 * 8, 0, 10));
  EXPECT_EQ(PixelOf(*V, 100, 31), RGB(31 * 8, 0, 20));

  P.SetBGDrawType(lxBGHorzStretch);  // 64 x 100, at x = 0, 64, 128, 192
  auto H = Painted(P);
  // x 192 starts the fourth copy at source column 0, in the left half.
  EXPECT_EQ(PixelOf(*H, 192, 0), RGB(0, 0, 10));
  // x 104 is column 40 of the copy at 64, in the right half. y 99, with 32 rows stretched over
  // 100, lands on the last source row, 31.
  EXPECT_EQ(PixelOf(*H, 64 + 40, 99), RGB(31 * 8, 0, 20));

  P.SetBGDrawType(lxBGStretch);
  auto S = Painted(P);
  // One copy stretched to 200 x 100, so opposite corners give the source's first row left half and
  // last row right half.
  EXPECT_EQ(PixelOf(*S, 0, 0), RGB(0, 0, 10));
  EXPECT_EQ(PixelOf(*S, 199, 99), RGB(31 * 8, 0, 20));
}

TEST_F(Panel, CollectionSourceCellsProportionAndTransparency) {
  TPictureCollection Collection;
  auto Wide = Solid(20, 10, clRed);
  Collection.Add("Wide", Wide.get());
  TlxImageList List;
  auto Blue = Solid(4, 4, clBlue);
  List.Images()->Add()->Picture()->SetGraphic(Blue.get());
  TlxPanel P;
  P.SetBounds(0, 0, 40, 40);
  P.SetColor(clLime);
  P.SetBGImageList(&List);
  P.SetBGImageCollection(&Collection);
  P.SetBGImageIndex(0);

  // No cell size with lxBGTile: one proportional picture over everything, whatever the flag.
  auto T = Painted(P);
  EXPECT_EQ(PixelOf(*T, 20, 5), clLime);  // above the 40 x 20 picture: the fill colour
  EXPECT_EQ(PixelOf(*T, 20, 20), clRed);
  // lxBGStretch follows the flag.
  P.SetBGDrawType(lxBGStretch);
  // Stretch without proportion covers the whole 40 x 40 with red, so even y 5 is red.
  EXPECT_EQ(PixelOf(*Painted(P), 20, 5), clRed);
  P.SetBGImageCollectionProportional(true);
  EXPECT_EQ(PixelOf(*Painted(P), 20, 5), clLime);

  // Cells of 10 x 10, proportional: each cell holds a 10 x 5 picture in its middle.
  P.SetBGDrawType(lxBGTile);
  P.SetBGImageCollectionWidth(10);
  P.SetBGImageCollectionHeight(10);
  // A negative cell width is ignored, and the earlier 10 stays.
  P.SetBGImageCollectionWidth(-5);
  EXPECT_EQ(P.BGImageCollectionWidth(), 10);
  auto C = Painted(P);
  // The cell from (30, 30) holds a centred 10 x 5 red picture. (35, 35) is inside it, while y 31
  // lies above it and gets the fill colour.
  EXPECT_EQ(PixelOf(*C, 35, 35), clRed);
  EXPECT_EQ(PixelOf(*C, 35, 31), clLime);
  // Not transparent: what the canvas held stays where the picture leaves room.
  P.SetBGImageCollectionTransparent(false);
  auto K = Painted(P, clYellow);
  EXPECT_EQ(PixelOf(*K, 35, 31), clYellow);
  EXPECT_EQ(PixelOf(*K, 35, 35), clRed);

  // An index the collection does not have falls through to the image list.
  Collection.Add("Empty", nullptr);
  // The collection has an index 1, but that item holds no picture.
  P.SetBGImageIndex(1);
  EXPECT_EQ(PixelOf(*Painted(P), 0, 0), clLime);  // list has no picture 1 either
  // With no collection, index 0 resolves to the list's 4 x 4 blue picture, tiled over the panel.
  P.SetBGImageCollection(nullptr);
  P.SetBGImageIndex(0);
  EXPECT_EQ(PixelOf(*Painted(P), 0, 0), clBlue);
}

TEST_F(Panel, ScalingScalesTheCellSizeRoundingHalvesAway) {
  TlxPanel P;
  P.SetBGImageCollectionWidth(10);
  P.SetBGImageCollectionHeight(15);
  // ChangeScale(3, 2) multiplies by 3 / 2: cell width 10 becomes 15, cell height 15 becomes 22.5
  // rounded up to 23, and width 150 becomes 225.
  P.ChangeScale(3, 2);
  EXPECT_EQ(P.BGImageCollectionWidth(), 15);
  EXPECT_EQ(P.BGImageCollectionHeight(), 23);  // 22.5
  EXPECT_EQ(P.Width(), 225);
}

TEST_F(Panel, ReferencesAreClearedWhenTheirComponentsGo) {
  // Other owns all three components. Resetting it frees them, and the panel must clear every
  // pointer it held to them.
  auto Other = std::make_unique<TComponent>();
  auto* List = new TlxImageList(Other.get());
  auto* Ani = new TlxAnimation(Other.get());
  auto* Collection = new TPictureCollection(Other.get());
  TlxPanel P;
  P.SetBGImageList(List);
  P.SetAnimation(Ani);
  P.SetBGChangeAnimation(Ani);
  P.SetBGImageCollection(Collection);
  Other.reset();
  EXPECT_EQ(P.BGImageList(), nullptr);
  EXPECT_EQ(P.Animation(), nullptr);
  EXPECT_EQ(P.BGChangeAnimation(), nullptr);
  EXPECT_EQ(P.BGImageCollection(), nullptr);
  // With every reference gone, index 0 and ExecuteAnimation must have nothing to draw or run,
  // leaving the fill colour.
  P.SetColor(clOlive);
  P.SetBGImageIndex(0);
  P.ExecuteAnimation();
  EXPECT_EQ(PixelOf(*Painted(P), 0, 0), clOlive);
}

// A form on the headless screen holding one panel.
class PanelOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 640 x 480 headless screen that the form, mouse input and ControlColor work against.
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    // Without a border the form's client area starts at its corner, so screen points from At()
    // follow directly from the bounds.
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    // Owned by the form, which frees it in TearDown.
    P = new TlxPanel(Form.get());
    P->SetParent(Form.get());
    P->SetBounds(20, 10, 250, 170);
    P->SetColor(clWhite);
    Form->Show();
    // Pumps messages so the form is laid out and painted before any test reads pixels or sends
    // input.
    Application->ProcessMessages();
  }
  void TearDown() override {
    // Freed in reverse order of creation: the form, whose window lives on the session's screen,
    // goes before the session.
    Form.reset();
    Session.reset();
  }
  TPoint At(int X, int Y) const { return P->ClientToScreen({X, Y}); }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxPanel* P = nullptr;
};

TEST_F(PanelOnScreen, TiledBackgroundOnScreen) {
  TlxImageList List;
  auto G = Gradient(100, 80);
  List.Images()->Add()->Picture()->SetGraphic(G.get());
  P->SetBGImageList(&List);
  P->SetBGImageIndex(0);
  Application->ProcessMessages();
  EXPECT_EQ(testing_support::ControlColor(P, 249, 169), RGB(49, 9, 7));
  // (150, 100) maps to (50, 20) of the second tile in both directions.
  EXPECT_EQ(testing_support::ControlColor(P, 150, 100), RGB(50, 20, 7));
  // A screenshot is saved only when LX_SHOT_DIR names a directory.
  if (const char* Dir = std::getenv("LX_SHOT_DIR"))
    headless::SaveScreenShot(std::string(Dir) + "/panel_tiled.png");
}

// A graphic child that shows what lies beneath it.
class TSeeThrough : public TGraphicControl {
 public:
  // Adds nothing to TGraphicControl. It serves as a non-windowed child whose parent's background
  // PaintParentBackground can copy.
  explicit TSeeThrough(TComponent* AOwner) : TGraphicControl(AOwner) {}
};

TEST_F(PanelOnScreen, ChildrenGetThePanelsBackground) {
  TlxImageList List;
  auto G = Gradient(100, 80);
  List.Images()->Add()->Picture()->SetGraphic(G.get());
  P->SetBGImageList(&List);
  P->SetBGImageIndex(0);
  auto* Child = new TSeeThrough(Form.get());
  Child->SetParent(P);
  Child->SetBounds(130, 90, 20, 10);
  TBitmap Under;
  Under.SetPixelFormat(pf32bit);
  Under.SetSize(20, 10);
  // The child sits at (130, 90) in the panel. Its pixel (0, 0) maps to tile pixel (30, 10), and
  // its pixel (19, 9) to (49, 19).
  PaintParentBackground(Child, Under.Canvas());
  EXPECT_EQ(Under.Canvas()->Pixel(0, 0), RGB(30, 10, 7));
  EXPECT_EQ(Under.Canvas()->Pixel(19, 9), RGB(49, 19, 7));
}

TEST_F(PanelOnScreen, IndexChangePlaysATransitionUnlessTheAnimationIsBusy) {
  TlxImageList List;
  auto Red = Solid(10, 10, clRed);
  auto Blue = Solid(10, 10, clBlue);
  List.Images()->Add()->Picture()->SetGraphic(Red.get());
  List.Images()->Add()->Picture()->SetGraphic(Blue.get());
  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetTime(200);
  int Starts = 0;
  Ani.OnStart = [&](TObject*) { ++Starts; };
  P->SetBGImageList(&List);
  P->SetBGChangeAnimation(&Ani);
  // With a change animation set and the panel shown, setting the index plays one transition, and
  // the new picture shows once it ends.
  P->SetBGImageIndex(0);
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(testing_support::ControlColor(P, 5, 5), clRed);
  P->SetBGImageIndex(0);  // the same value plays again
  EXPECT_EQ(Starts, 2);
  // Once the transition has run, nothing is left frozen.
  EXPECT_FALSE(Ani.IsControlFrozen(nullptr));

  // The animation is shared and freezes another control: the change happens without a
  // transition and leaves the other control's cycle alone.
  auto* Other = new TlxPanel(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(0, 0, 10, 10);
  // Ani now freezes Other, so IsControlFrozen(nullptr) reports the animation busy.
  Ani.FreezeControl(Other, Rect(0, 0, 10, 10));
  ASSERT_TRUE(Ani.IsControlFrozen(nullptr));
  // The index still changes and P repaints blue. No transition starts, and Ani keeps Other frozen.
  P->SetBGImageIndex(1);
  EXPECT_EQ(Starts, 2);
  EXPECT_EQ(P->BGImageIndex(), 1);
  EXPECT_EQ(Ani.FreezedControl(), Other);
  EXPECT_EQ(testing_support::ControlColor(P, 50, 50), clBlue);
  // ColorChange follows the same rule while the animation is busy.
  P->ColorChange(clGreen);
  EXPECT_EQ(Starts, 2);
  EXPECT_EQ(P->Color(), clGreen);
  // Restore releases Other, so the next changes can play.
  Ani.Restore();

  // ColorChange with the animation free plays.
  P->SetBGImageIndex(-1);
  EXPECT_EQ(Starts, 3);
  P->ColorChange(clMaroon);
  EXPECT_EQ(Starts, 4);
  EXPECT_EQ(testing_support::ControlColor(P, 50, 50), clMaroon);
}

TEST_F(PanelOnScreen, ExecuteAnimationRunsThePreparationUnderTheOverlay) {
  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetTime(200);
  int Prepared = 0, Starts = 0;
  TColor Seen = clNone;
  Ani.OnStart = [&](TObject*) { ++Starts; };
  // The handler runs after the overlay showing the old look is up and before the transition. What
  // it changes underneath stays hidden until the animation ends.
  P->OnPrepareAnimation = [&](TObject* Sender) {
    EXPECT_EQ(Sender, P);
    ++Prepared;
    P->SetColor(clPurple);
    Application->ProcessMessages();
    Seen = testing_support::ControlColor(P, 40, 40);  // the overlay still shows the old look
  };
  P->ExecuteAnimation();  // no animation: nothing
  EXPECT_EQ(Prepared, 0);
  P->SetAnimation(&Ani);
  P->ExecuteAnimation();
  EXPECT_EQ(Prepared, 1);
  EXPECT_EQ(Starts, 1);
  // The overlay kept the old white look while the handler had already switched the colour to
  // purple.
  EXPECT_EQ(Seen, clWhite);
  EXPECT_EQ(testing_support::ControlColor(P, 40, 40), clPurple);
  EXPECT_FALSE(Ani.IsControlFrozen(nullptr));
}

TEST_F(PanelOnScreen, FormDragMovesTheFormByTheMouseOffset) {
  struct Case {
    bool FormDrag;
    int DX, DY;
  };
  for (const Case& C : {Case{true, 30, 10}, Case{false, 30, 10}, Case{true, -17, 23}}) {
    // Reset before each case, since a dragging case leaves the form moved.
    Form->SetBounds(100, 100, 300, 200);
    Application->ProcessMessages();
    P->SetFormDrag(C.FormDrag);
    const TPoint S = At(50, 50);
    headless::MouseMove(S.X, S.Y);
    headless::MouseDown(S.X, S.Y);
    Application->ProcessMessages();
    // Two moves: the form must follow the total offset from the press point (DX, DY), not the step
    // sizes.
    headless::MouseMove(S.X + C.DX / 2, S.Y + C.DY / 2);
    Application->ProcessMessages();
    headless::MouseMove(S.X + C.DX, S.Y + C.DY);
    Application->ProcessMessages();
    headless::MouseUp(S.X + C.DX, S.Y + C.DY);
    Application->ProcessMessages();
    // For case {true, -17, 23} the form should end at (83, 123). With FormDrag false it stays at
    // (100, 100).
    const int WantX = 100 + (C.FormDrag ? C.DX : 0), WantY = 100 + (C.FormDrag ? C.DY : 0);
    EXPECT_EQ(Form->Left(), WantX) << C.FormDrag << " " << C.DX;
    EXPECT_EQ(Form->Top(), WantY) << C.FormDrag << " " << C.DY;
    EXPECT_FALSE(P->InDrag());
  }
}

TEST_F(PanelOnScreen, ARightButtonReleasedOutsideEndsTheDragOnTheNextMove) {
  P->SetFormDrag(true);
  const TPoint S = At(50, 50);
  headless::MouseMove(S.X, S.Y);
  headless::MouseDown(S.X, S.Y, headless::mbRight);
  Application->ProcessMessages();
  // A right press starts a form drag as well.
  ASSERT_TRUE(P->InDrag());
  // Released far outside the form: the panel does not see the button go up.
  headless::MouseMove(600, 450);
  headless::MouseUp(600, 450, headless::mbRight);
  Application->ProcessMessages();
  // Hovering over the panel again must not move the form.
  headless::MouseMove(S.X + 5, S.Y + 5);
  Application->ProcessMessages();
  headless::MouseMove(S.X + 25, S.Y + 15);
  Application->ProcessMessages();
  // The form staying at (100, 100) shows the drag ended on the first move back over the panel.
  EXPECT_EQ(Form->Left(), 100);
  EXPECT_EQ(Form->Top(), 100);
  EXPECT_FALSE(P->InDrag());
}

TEST_F(PanelOnScreen, MouseEnterAndLeaveOnlyWhileEnabled) {
  int Enter = 0, Leave = 0;
  P->OnMouseEnter = [&](TObject* S) {
    EXPECT_EQ(S, P);
    ++Enter;
  };
  P->OnMouseLeave = [&](TObject*) { ++Leave; };
  const TPoint In = At(30, 30);
  headless::MouseMove(In.X, In.Y);
  Application->ProcessMessages();
  // (630, 470) lies outside the form, which covers 100 to 400 by 100 to 300, so the mouse leaves
  // the panel.
  headless::MouseMove(630, 470);
  Application->ProcessMessages();
  EXPECT_EQ(Enter, 1);
  EXPECT_EQ(Leave, 1);
  // Disabled, the panel fires neither event, so both counts stay at 1.
  P->SetEnabled(false);
  headless::MouseMove(In.X, In.Y);
  Application->ProcessMessages();
  headless::MouseMove(630, 470);
  Application->ProcessMessages();
  EXPECT_EQ(Enter, 1);
  EXPECT_EQ(Leave, 1);
}

// Counts OnStart calls that reach TPanelForm::Started through streamed form data. It is a global
// because the handler is bound by name while reading.
int GFormStarts = 0;

class TPanelForm : public TForm {
 public:
  LX_CLASS(TPanelForm)
  explicit TPanelForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
  void Started(TObject*) { ++GFormStarts; }
};

TEST_F(PanelOnScreen, AnIndexFromFormDataPlaysNoTransition) {
  // Publishes Started so the text's OnStart = Started can be resolved, and registers the class so
  // ReadComponentText can create it by name.
  Published<TPanelForm>("TPanelForm").Parent("TForm").Method("Started", &TPanelForm::Started);
  RegisterClass<TPanelForm>("TPanelForm");
  const std::string Text =
      "object PanelForm1: TPanelForm\n"
      "  ClientWidth = 200\n"
      "  ClientHeight = 100\n"
      "  object Fade: TlxAnimation\n"
      "    Effect = '[ FADE ] - Fade'\n"
      "    Time = 200\n"
      "    OnStart = Started\n"
      "  end\n"
      "  object lxPanel1: TlxPanel\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 200\n"
      "    Height = 100\n"
      "    BGImageIndex = 3\n"
      "    BGDrawType = lxBGHorzStretch\n"
      "    BGChangeAnimation = Fade\n"
      "    BGImageCollecitonWidth = 12\n"
      "    BGImageCollecitonHeight = 0\n"
      "    BGImageCollecitonProportional = True\n"
      "    BGImageCollectionTransparent = False\n"
      "    FormDrag = True\n"
      "  end\n"
      "end\n";
  // Reset because the count is global.
  GFormStarts = 0;
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* Read = dynamic_cast<TlxPanel*>(Root->FindComponent("lxPanel1"));
  ASSERT_NE(Read, nullptr);
  auto* Fade = dynamic_cast<TlxAnimation*>(Root->FindComponent("Fade"));
  ASSERT_NE(Fade, nullptr);
  EXPECT_EQ(Read->BGImageIndex(), 3);
  EXPECT_EQ(Read->BGDrawType(), lxBGHorzStretch);
  EXPECT_EQ(Read->BGChangeAnimation(), Fade);
  EXPECT_EQ(Read->BGImageCollectionWidth(), 12);
  EXPECT_TRUE(Read->BGImageCollectionProportional());
  EXPECT_TRUE(Read->FormDrag());
  EXPECT_FALSE(Read->BGImageCollectionTransparent());
  // BGImageIndex = 3 read while loading plays no transition, even with BGChangeAnimation = Fade.
  EXPECT_EQ(GFormStarts, 0);

  const std::string Written = WriteComponentText(Root.get());
  EXPECT_NE(Written.find("BGImageCollecitonHeight = 0"), std::string::npos);  // always stored
  EXPECT_NE(Written.find("BGImageCollectionTransparent = False"), std::string::npos);
  std::unique_ptr<TComponent> Again(ReadComponentText(Written));
  // Reading and writing again gives identical text, so the stream stays stable across a round
  // trip. Again is never shown, so it plays nothing either.
  EXPECT_EQ(WriteComponentText(Again.get()), Written);
  EXPECT_EQ(GFormStarts, 0);

  // At run time the same property plays.
  auto* Shown = dynamic_cast<TCustomForm*>(Root.get());
  ASSERT_NE(Shown, nullptr);
  Shown->Show();
  Application->ProcessMessages();
  // Once shown and past loading, an index change starts Fade, reaching Started once.
  Read->SetBGImageIndex(0);
  EXPECT_EQ(GFormStarts, 1);
}

}  // namespace
}  // namespace lx
