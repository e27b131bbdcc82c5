#include "demos/effectsdemo/unit1.h"

#include <cstddef>
#include <memory>

#include "animation/lx_ani.h"
#include "controls/lx_image.h"
#include "controls/lx_labels.h"
#include "controls/lx_pageviewer.h"
#include "controls/lx_panel.h"
#include "controls/lx_pngimagepanel.h"
#include "controls/lx_pngimageview.h"
#include "controls/lx_toolbar.h"
#include "demos/effectsdemo/unit2.h"
#include "demos/effectsdemo/unit34.h"
#include "platform/core/classes.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"
#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/shell.h"
#include "platform/ui/stdctrls.h"

namespace lx::effectsdemo {

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { InitForm(); }

void TForm1::FormCreate(TObject*) {
  // The splash, shown modally before the main window; it is freed when it has closed.
  std::unique_ptr<TSplashForm> Splash = std::make_unique<TSplashForm>(Application);
  SplashForm = Splash.get();
  try {
    Splash->ShowModal();
  } catch (...) {
    SplashForm = nullptr;
    throw;
  }
  SplashForm = nullptr;
}

void TForm1::lxPngXButton1Click(TObject*) { Close(); }

void TForm1::lxToolBarEx1Change(TObject*) {
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* Bar = Find<TlxToolBarEx>("lxToolBarEx1");
  if (Viewer != nullptr && Bar != nullptr) Viewer->SetPageIndex(Bar->ItemIndex());
}

void TForm1::lxPngXButton2Click(TObject*) {
  if (auto* Image = Find<TlxImage>("lxImage1")) {
    const int I = Image->ImageIndex();
    Image->SetImageIndex(I == 0 ? 1 : I == 1 ? 2 : 0);
  }
}

void TForm1::lxPngXButton3Click(TObject*) {
  if (auto* A = Find<TlxAnimation>("TestAnimation")) A->ShowDesigner();
}

void TForm1::lxPngXButton5Click(TObject*) {
  if (auto* Panel = Find<TlxPanel>("lxPanel2"))
    Panel->SetBGImageIndex(Panel->BGImageIndex() == 0 ? 1 : 0);
}

void TForm1::lxButtonLabel4CheckChanged(TObject*) {
  auto* View = Find<TlxPngImageView>("lxPngImageView1");
  auto* Check = Find<TlxButtonLabel>("lxButtonLabel4");
  if (View != nullptr && Check != nullptr) View->SetReflectionEffect(Check->Checked());
}

void TForm1::lxPngXButton6Click(TObject*) {
  if (auto* View = Find<TlxPngImageView>("lxPngImageView1"))
    View->SetImageIndex(View->ImageIndex() != 9 ? 9 : 8);
}

void TForm1::lxPngImagePanel1MouseEnter(TObject*) {
  if (auto* Panel = Find<TlxPngImagePanel>("lxPngImagePanel1")) Panel->SetImageIndex(12);
}

void TForm1::lxPngImagePanel1MouseLeave(TObject*) {
  if (auto* Panel = Find<TlxPngImagePanel>("lxPngImagePanel1")) Panel->SetImageIndex(11);
}

// Plays the change that Change makes to the controls under a frozen picture of Target's client
// part R with TestAnimation2; the overlay goes also when the change or the animation fails.
namespace {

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

TRect BoundsOf(const TControl* C) {
  return TRect{C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()};
}

}  // namespace

void TForm1::CheckBox1Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Panel = Find<TPanel>("Panel1");
  auto* Check = Find<TCheckBox>("CheckBox1");
  if (A == nullptr || Panel == nullptr || Check == nullptr) return;
  AnimatedChange(A, Panel, Panel->ClientRect(),
                 [&] { Panel->SetParentBackground(Check->Checked()); });
}

void TForm1::lxPngXButton8Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Panel = Find<TPanel>("Panel1");
  auto* Button = Find<TControl>("Button4");
  if (A == nullptr || Panel == nullptr || Button == nullptr) return;
  if (A->State() == asExecuting) return;
  AnimatedChange(A, Panel, Panel->ClientRect(), [&] {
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

void TForm1::lxPngXButton10Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* F3 = Find<TControl>("Frame31");
  auto* F4 = Find<TControl>("Frame41");
  if (A == nullptr || Viewer == nullptr || F3 == nullptr || F4 == nullptr) return;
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

void TForm1::Frame31CheckBox1Click(TObject*) {
  auto* A = Find<TlxAnimation>("TestAnimation2");
  auto* Viewer = Find<TlxPageViewer>("lxPageViewer1");
  auto* F3 = Find<TWinControl>("Frame31");
  auto* F4 = Find<TWinControl>("Frame41");
  if (A == nullptr || Viewer == nullptr || F3 == nullptr || F4 == nullptr) return;
  auto* Check = dynamic_cast<TCheckBox*>(F3->FindComponent("CheckBox1"));
  if (Check == nullptr || Viewer->ActivePage() == nullptr) return;
  AnimatedChange(A, Viewer->ActivePage(), BoundsOf(F3), [&] {
    F3->SetParentBackground(Check->Checked());
    F4->SetParentBackground(Check->Checked());
  });
}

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
  ShellExecute(Handle(), "open", std::string("mailto:") + kMakerMail, "", "", SW_SHOWNORMAL);
}

void TForm1::lxPngXButton7Click(TObject*) {
  auto* Label = Find<TlxXLabel>("lxXLabel10");
  auto* Edit = Find<TEdit>("Edit1");
  if (Label != nullptr && Edit != nullptr) Label->ChangeText(Edit->Text());
}

void RegisterForm1() {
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

// The finished form data, written by effectsdemo-design at build time.
extern const char kForm1Resource[];
extern const std::size_t kForm1ResourceSize;

std::string Form1Data() { return std::string(kForm1Resource, kForm1ResourceSize); }

void RegisterForm1Resource() {
  RegisterFrames();
  RegisterSplashForm();
  RegisterResource(RT_RCDATA, "TForm1", kForm1Resource, kForm1ResourceSize);
}

}  // namespace lx::effectsdemo
