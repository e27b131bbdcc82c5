// The splash demonstration's form: a borderless form that a TlxLayeredSplashForm turns into a
// per-pixel-alpha window of the badge picture. A click, Escape or Enter closes it.
#pragma once

#include <string>

#include "platform/ui/forms.h"

namespace lx::splashdemo {

class TForm1 : public TForm {
 public:
  LX_CLASS(TForm1)
  // Reads the form's data (the resource "TForm1", see RegisterForm1Resource).
  explicit TForm1(TComponent* AOwner = nullptr);

  void FormClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
};

// Publishes TForm1 and its handlers for form data.
void RegisterForm1();
// The form data of TForm1 with the badge picture in place of its marker.
std::string Form1Data();
// Links Form1Data into the program as the resource the form reads.
void RegisterForm1Resource();

extern TForm1* Form1;

}  // namespace lx::splashdemo
