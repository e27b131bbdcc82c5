/*
 * Holds the handlers of TForm1 and builds the form data it loads from. Each handler looks its
 * controls up by name with Find and does nothing when one is missing. Several handlers play a
 * change through a TlxAnimation in a fixed order: freeze a picture of the area, change the
 * controls, Execute, then Restore. RegisterForm1 publishes the handlers under the names the form
 * data uses. RegisterForm1Resource turns kForm1Data into the resource "TForm1" by replacing its
 * markers with generated pictures, and main calls both before CreateForm.
 */
#include "demos/effectsdemo/unit1.h"

#include <sstream>

#include "animation/lx_ani.h"
#include "controls/lx_image.h"
#include "controls/lx_labels.h"
#include "controls/lx_pageviewer.h"
#include "controls/lx_panel.h"
#include "controls/lx_pngimagepanel.h"
#include "controls/lx_pngimageview.h"
#include "controls/lx_toolbar.h"
#include "demos/effectsdemo/design.h"
#include "demos/effectsdemo/unit1_form.h"
#include "demos/effectsdemo/unit34.h"
#include "platform/core/classes.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/shell.h"
#include "platform/ui/stdctrls.h"

namespace lx::effectsdemo {

// Stays null until Application->CreateForm(Form1) creates the window; main then reaches its
// controls through it.
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { InitForm(); }

void TForm1::FormCreate(TObject*) {
  // The modal splash (TSplashForm) joins here once the image control it is built on is part
  // of the library.
}

void TForm1::lxPngXButton1Click(TObject*) { Close(); }

// Toolbar entry N selects page N directly, so the toolbar order and the page order must stay the
// same.
void TForm1::lxToolBarEx1Change(TObject*) {
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* Bar = Find<TlxToolBarEx>("lxToolBarEx1");
  if (Viewer != nullptr && Bar != nullptr) Viewer->SetPageIndex(Bar->ItemIndex());
}

// Steps through three list entries, 0 to 1 to 2 and back to 0. Any other index also goes to 0, so
// 5 becomes 0.
void TForm1::lxPngXButton2Click(TObject*) {
  if (auto* Image = Find<TlxImage>("lxImage1")) {
    const int I = Image->ImageIndex();
    Image->SetImageIndex(I == 0 ? 1 : I == 1 ? 2 : 0);
  }
}

// Only this handler names "TestAnimation"; every other animated handler uses TestAnimation2 or
// lxAnimation3.
void TForm1::lxPngXButton3Click(TObject*) {
  if (auto* A = Find<TlxAnimation>("TestAnimation")) A->ShowDesigner();
}

// Flips between backgrounds 0 and 1. Any index other than 0 turns into 0.
void TForm1::lxPngXButton5Click(TObject*) {
  if (auto* Panel = Find<TlxPanel>("lxPanel2"))
    Panel->SetBGImageIndex(Panel->BGImageIndex() == 0 ? 1 : 0);
}

// The reflection follows the check state after each change, so the label and the view stay in
// step.
void TForm1::lxButtonLabel4CheckChanged(TObject*) {
  auto* View = Find<TlxPngImageView>("lxPngImageView1");
  auto* Check = Find<TlxButtonLabel>("lxButtonLabel4");
  if (View != nullptr && Check != nullptr) View->SetReflectionEffect(Check->Checked());
}

// Positions 8 and 9 of the storage list that Form1Data builds hold ViewImageHex(0) and
// ViewImageHex(1). Any index other than 9 becomes 9, and 9 becomes 8.
void TForm1::lxPngXButton6Click(TObject*) {
  if (auto* View = Find<TlxPngImageView>("lxPngImageView1"))
    View->SetImageIndex(View->ImageIndex() != 9 ? 9 : 8);
}

// Position 12 of that storage list is AboutFaceHex(true), the hovered face. The leave handler puts
// back position 11, AboutFaceHex(false).
void TForm1::lxPngImagePanel1MouseEnter(TObject*) {
  if (auto* Panel = Find<TlxPngImagePanel>("lxPngImagePanel1")) Panel->SetImageIndex(12);
}

void TForm1::lxPngImagePanel1MouseLeave(TObject*) {
  if (auto* Panel = Find<TlxPngImagePanel>("lxPngImagePanel1")) Panel->SetImageIndex(11);
}

// Plays the change that Change makes to the controls under a frozen picture of Target's client
// part R with TestAnimation2; the overlay goes also when the change or the animation fails.
namespace {

// The freeze must come before Change so the overlay holds the old look while Execute animates to
// the new one. Restore runs on both the normal path and the failing path, and the failure is then
// thrown on.
template <class F>
void AnimatedChange(TlxAnimation* A, TControl* Target, const TRect& R, F&& Change) {
  A->SetForceControlUpdate(true);
  A->FreezeControlClient(Target, R);
  try {
    Change();
    A->Execute();
  } catch (...) {
    A->Restore();
    throw;
  }
  A->Restore();
}

// Uses the control's Left and Top, so the rectangle is in the coordinates those are given in, not
// in the control's own client coordinates.
TRect BoundsOf(const TControl* C) {
  return TRect{C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()};
}

}  // namespace

void TForm1::CheckBox1Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Panel = Find<TPanel>("Panel1");
  auto* Check = Find<TCheckBox>("CheckBox1");
  // A missing animation, panel or check box turns the click into nothing at all.
  if (A == nullptr || Panel == nullptr || Check == nullptr) return;
  AnimatedChange(A, Panel, Panel->ClientRect(),
                 [&] { Panel->SetParentBackground(Check->Checked()); });
}

void TForm1::lxPngXButton8Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Panel = Find<TPanel>("Panel1");
  auto* Button = Find<TControl>("Button4");
  if (A == nullptr || Panel == nullptr || Button == nullptr) return;
  // A click while TestAnimation2 is still playing is ignored, so no second freeze starts over a
  // running animation.
  if (A->State() == asExecuting) return;
  AnimatedChange(A, Panel, Panel->ClientRect(), [&] {
    // The button gets a random place, and the panel gets a random colour from Random(0xFFFFFF).
    Button->SetLeft(Random(80));
    Button->SetTop(Random(80));
    Panel->SetColor(static_cast<TColor>(Random(0xFFFFFF)));
  });
}

void TForm1::lxPngXButton9Click(TObject*) {
  // The editor would otherwise open on an animation that is playing.
  auto* A = Find<TlxAnimation>("TestAnimation2");
  if (A != nullptr && A->State() != asExecuting) A->ShowDesigner();
}

// Swaps which of the two frames is shown. It freezes the area Frame31 covers on the active page,
// then plays the swap.
void TForm1::lxPngXButton10Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* F3 = Find<TControl>("Frame31");
  auto* F4 = Find<TControl>("Frame41");
  if (A == nullptr || Viewer == nullptr || F3 == nullptr || F4 == nullptr) return;
  // Without an active page there is nothing to freeze, so the handler stops here.
  if (A->State() == asExecuting || Viewer->ActivePage() == nullptr) return;
  A->SetForceControlUpdate(true);
  A->FreezeControlClient(Viewer->ActivePage(), BoundsOf(F3));
  F3->SetVisible(!F3->Visible());
  F4->SetVisible(!F4->Visible());
  try {
    A->Execute();
  } catch (...) {
    A->Restore();
    throw;
  }
  A->Restore();
}

// The frame has its own child named CheckBox1, apart from the form's CheckBox1, so it is found
// through Frame31's FindComponent.
void TForm1::Frame31CheckBox1Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* F3 = Find<TWinControl>("Frame31");
  auto* F4 = Find<TWinControl>("Frame41");
  if (A == nullptr || Viewer == nullptr || F3 == nullptr || F4 == nullptr) return;
  auto* Check = dynamic_cast<TCheckBox*>(F3->FindComponent("CheckBox1"));
  if (Check == nullptr || Viewer->ActivePage() == nullptr) return;
  // Both frames take the new ParentBackground together under one frozen picture of Frame31's area.
  AnimatedChange(A, Viewer->ActivePage(), BoundsOf(F3), [&] {
    F3->SetParentBackground(Check->Checked());
    F4->SetParentBackground(Check->Checked());
  });
}

// Freezes the page control before the page switches. PageControl1Change then plays lxAnimation3
// and removes the overlay, so the two handlers work as a pair.
void TForm1::PageControl1Changing(TObject*, bool&) {
  auto* A = Find<TlxAnimation>("lxAnimation3");
  auto* Pages = Find<TControl>("PageControl1");
  if (A != nullptr && Pages != nullptr) A->FreezeControlClient(Pages, Pages->ClientRect());
}

void TForm1::PageControl1Change(TObject*) {
  auto* A = Find<TlxAnimation>("lxAnimation3");
  if (A == nullptr) return;
  A->SetForceControlUpdate(true);
  try {
    A->Execute();
  } catch (...) {
    A->Restore();
    throw;
  }
  A->Restore();
}

// A failed request (no browser or mail program) is ignored.
void TForm1::lxButtonLabel1Click(TObject*) {
  ShellExecute(Handle(), "open", kMakerWeb, "", "", SW_SHOWNORMAL);
}

void TForm1::lxButtonLabel2Click(TObject*) {
  // Adds the mailto: scheme to the address, so the shell opens the mail program and not the
  // browser.
  ShellExecute(Handle(), "open", std::string("mailto:") + kMakerMail, "", "", SW_SHOWNORMAL);
}

// Hands the edit's text to ChangeText, which makes the label take it on.
void TForm1::lxPngXButton7Click(TObject*) {
  auto* Label = Find<TlxXLabel>("lxXLabel10");
  auto* Edit = Find<TEdit>("Edit1");
  if (Label != nullptr && Edit != nullptr) Label->ChangeText(Edit->Text());
}

void RegisterForm1() {
  // The strings are the names the form data uses to bind its events. A handler only reaches the
  // form if it appears in this list.
  Published<TForm1>("TForm1")
      .Parent("TForm")
      .Method("FormCreate", &TForm1::FormCreate)
      .Method("lxPngXButton1Click", &TForm1::lxPngXButton1Click)
      .Method("lxToolBarEx1Change", &TForm1::lxToolBarEx1Change)
      .Method("lxPngXButton2Click", &TForm1::lxPngXButton2Click)
      .Method("lxPngXButton3Click", &TForm1::lxPngXButton3Click)
      .Method("lxPngXButton5Click", &TForm1::lxPngXButton5Click)
      .Method("lxButtonLabel4CheckChanged", &TForm1::lxButtonLabel4CheckChanged)
      .Method("lxPngXButton6Click", &TForm1::lxPngXButton6Click)
      .Method("lxPngXButton7Click", &TForm1::lxPngXButton7Click)
      .Method("lxPngImagePanel1MouseEnter", &TForm1::lxPngImagePanel1MouseEnter)
      .Method("lxPngImagePanel1MouseLeave", &TForm1::lxPngImagePanel1MouseLeave)
      .Method("CheckBox1Click", &TForm1::CheckBox1Click)
      .Method("lxPngXButton8Click", &TForm1::lxPngXButton8Click)
      .Method("lxPngXButton9Click", &TForm1::lxPngXButton9Click)
      .Method("lxPngXButton10Click", &TForm1::lxPngXButton10Click)
      .Method("Frame31CheckBox1Click", &TForm1::Frame31CheckBox1Click)
      .Method("PageControl1Changing", &TForm1::PageControl1Changing)
      .Method("PageControl1Change", &TForm1::PageControl1Change)
      .Method("lxButtonLabel1Click", &TForm1::lxButtonLabel1Click)
      .Method("lxButtonLabel2Click", &TForm1::lxButtonLabel2Click);
  RegisterClass<TForm1>("TForm1");
}

namespace {

// Binary data as the designer writes it: braces, 64 digits to a line.
std::string Block(const std::string& Hex, const std::string& Indent) {
  // Example: 130 digits become lines of 64, 64 and 2 digits, each on its own line after Indent
  // plus two spaces. An empty Hex gives "{}".
  std::string Out = "{";
  for (std::size_t I = 0; I < Hex.size(); I += 64) Out += "\n" + Indent + "  " + Hex.substr(I, 64);
  return Out + "}";
}

void ReplaceAll(std::string& Text, const std::string& Marker, const std::string& By) {
  // The search resumes after the inserted text, so a replacement that contains the marker is not
  // replaced again.
  for (std::size_t At = Text.find(Marker); At != std::string::npos;
       At = Text.find(Marker, At + By.size()))
    Text.replace(At, Marker.size(), By);
}

// The indentation of the line that holds position At.
std::string IndentAt(const std::string& Text, std::size_t At) {
  // When no newline comes before At, rfind returns npos and the +1 wraps to 0, the start of the
  // text. Only spaces count as indentation.
  const std::size_t Start = Text.rfind('\n', At) + 1;
  std::size_t End = Start;
  while (End < Text.size() && Text[End] == ' ') ++End;
  return Text.substr(Start, End - Start);
}

// Each line of Lines with Indent before it.
std::string Indented(const std::string& Lines, const std::string& Indent) {
  std::istringstream In(Lines);
  std::string Line, Out;
  while (std::getline(In, Line)) Out += Indent + Line + "\n";
  return Out;
}

std::string PngItems(const std::vector<std::string>& Hexes, const std::string& Indent) {
  std::string Out;
  for (std::size_t I = 0; I < Hexes.size(); ++I) {
    // Items are named by position, so an entry's index in Hexes is its image index. An empty
    // string gives an item with no PngImage.Data.
    Out += "\n" + Indent + "  item\n" + Indent + "    Name = 'PngImage" + std::to_string(I) + "'\n";
    if (!Hexes[I].empty())
      Out += Indent + "    PngImage.Data = " + Block(Hexes[I], Indent + "    ") + "\n";
    Out += Indent + "  end";
  }
  return Out;
}

}  // namespace

std::string Form1Data() {
  std::string Text = kForm1Data;
  // Page titles: "@TITLE:Left:Caption@" on a line of its own.
  for (std::size_t At = Text.find("@TITLE:"); At != std::string::npos; At = Text.find("@TITLE:")) {
    const std::size_t End = Text.find("@\n", At);
    const std::string Title = Text.substr(At + 7, End - At - 7);
    const std::size_t Colon = Title.find(':');
    const std::string Indent = IndentAt(Text, At - 1) + "  ";
    const std::string Lines = "Left = " + Title.substr(0, Colon) + "\nCaption = '" +
                              Title.substr(Colon + 1) + "'\n" + kTitleLook;
    const std::size_t LineStart = Text.rfind('\n', At) + 1;
    Text.replace(LineStart, End + 2 - LineStart, Indented(Lines, Indent));
  }
  for (std::size_t At = Text.find("@PUSH@"); At != std::string::npos; At = Text.find("@PUSH@"))
    Text.replace(At, 6, Indented(kPushLook, "          ").substr(10));
  // The block indentations are fixed, so they match only markers placed at these depths in
  // kForm1Data.
  const std::string Ind = "      ";
  ReplaceAll(Text, "@JPEG0@", Block(JpegPictureHex(0, 539, 87), Ind + "  "));
  ReplaceAll(Text, "@JPEG1@", Block(JpegPictureHex(1, 541, 348), Ind + "  "));
  ReplaceAll(Text, "@JPEG2@", Block(JpegPictureHex(2, 650, 470), Ind + "  "));
  ReplaceAll(Text, "@BMP0@", Block(PanelBitmapHex(0), Ind + "  "));
  ReplaceAll(Text, "@BMP1@", Block(PanelBitmapHex(1), Ind + "  "));
  ReplaceAll(Text, "@BMP2@", Block(PanelBitmapHex(2), Ind + "  "));
  ReplaceAll(Text, "@MAP0@", Block(GreyMapHex(0, 300, 214), Ind));
  ReplaceAll(Text, "@MAP1@", Block(GreyMapHex(1, 300, 300), Ind));
  ReplaceAll(Text, "@MAP2@", Block(GreyMapHex(0, 300, 300), Ind));
  ReplaceAll(Text, "@PICTURE@", Block(PanelPictureHex24(0), "          "));
  ReplaceAll(Text, "@SMALL@", Block(SmallGlyphHex(), Ind + "  "));
  std::vector<std::string> Glyphs;
  // Seven glyphs, indices 0 to 6, the range ToolbarGlyphHex accepts.
  for (int I = 0; I < 7; ++I) Glyphs.push_back(ToolbarGlyphHex(I));
  ReplaceAll(Text, "@GLYPHS@", PngItems(Glyphs, "    "));
  // This order fixes the storage indices the handlers use. Positions 8 and 9 are the view images,
  // 10 is an item with no picture, and 11 and 12 are the About faces.
  const std::vector<std::string> Storage = {
      CloseFaceHex(false), CloseFaceHex(true),  PushFaceHex(0),    PushFaceHex(1),  PushFaceHex(2),
      LargeFaceHex(0),     LargeFaceHex(1),     LargeFaceHex(2),   ViewImageHex(0), ViewImageHex(1),
      std::string(),       AboutFaceHex(false), AboutFaceHex(true)};
  ReplaceAll(Text, "@STORAGE@", PngItems(Storage, "    "));
  return Text;
}

void RegisterForm1Resource() {
  // The frames are registered first, then the expanded text is stored as RCDATA under the class
  // name "TForm1".
  RegisterFrames();
  const std::string Text = Form1Data();
  RegisterResource(RT_RCDATA, "TForm1", Text.data(), Text.size());
}

}  // namespace lx::effectsdemo
