// effectsdemo's main window: a borderless 650 x 470 form with a picture background, a glowing
// toolbar of five entries and a page viewer of five pages. Its components and their settings
// come from the form data in unit1_form.h; the handlers below are wired to them by name.
#pragma once

#include <string>

#include "platform/ui/forms.h"

namespace lx::effectsdemo {

// The maker's addresses shown on the About page; the links open them.
inline constexpr const char* kMakerWeb = "https://example.org/lumivex";
inline constexpr const char* kMakerMail = "support@example.org";

class TForm1 : public TForm {
 public:
  LX_CLASS(TForm1)
  // Reads the form's data (the resource "TForm1", see RegisterForm1Resource).
  explicit TForm1(TComponent* AOwner = nullptr);

  void FormCreate(TObject* Sender);
  void lxPngXButton1Click(TObject* Sender);
  void lxToolBarEx1Change(TObject* Sender);
  void lxPngXButton2Click(TObject* Sender);
  void lxPngXButton3Click(TObject* Sender);
  void lxPngXButton5Click(TObject* Sender);
  void lxButtonLabel4CheckChanged(TObject* Sender);
  void lxPngXButton6Click(TObject* Sender);
  void lxPngXButton7Click(TObject* Sender);
  void lxPngImagePanel1MouseEnter(TObject* Sender);
  void lxPngImagePanel1MouseLeave(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void lxPngXButton8Click(TObject* Sender);
  void lxPngXButton9Click(TObject* Sender);
  void lxPngXButton10Click(TObject* Sender);
  void Frame31CheckBox1Click(TObject* Sender);
  void PageControl1Changing(TObject* Sender, bool& AllowChange);
  void PageControl1Change(TObject* Sender);
  void lxButtonLabel1Click(TObject* Sender);
  void lxButtonLabel2Click(TObject* Sender);

  // The numbers of "<< Execute animation": a fixed sequence, so every run looks the same.
  unsigned FRandom = 20261213u;
  int Random(int Range) {
    FRandom = FRandom * 1103515245u + 12345u;
    return static_cast<int>((FRandom >> 8) % static_cast<unsigned>(Range));
  }

  // A component of the form by name and class (null when the form has none of that name).
  template <class T>
  T* Find(const std::string& Name) {
    return dynamic_cast<T*>(FindComponent(Name));
  }
};

// Publishes TForm1 and its handlers for form data.
void RegisterForm1();
// The form data of TForm1 with the design material in place of its markers.
std::string Form1Data();
// Links Form1Data into the program as the resource the form reads.
void RegisterForm1Resource();

extern TForm1* Form1;

}  // namespace lx::effectsdemo
