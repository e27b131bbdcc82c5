// effectsdemo's splash: a borderless 447 x 298 form in the shape of its 1-bit mask, showing one
// picture. It plays lxAnimation1 when shown and lxAnimation2 when it closes (its
// TlxAnimationForm), and closes on any key or a click on the picture. TForm1.FormCreate shows it
// modally before the main window appears.
#pragma once

#include "platform/ui/forms.h"

namespace lx::effectsdemo {

class TSplashForm : public TForm {
 public:
  LX_CLASS(TSplashForm)
  // Reads the form's data (the resource "TSplashForm").
  explicit TSplashForm(TComponent* AOwner = nullptr);

  void FormKeyPress(TObject* Sender, char& Key);
  void lxImage1Click(TObject* Sender);
  void lxAnimation1Start(TObject* Sender);
};

// Publishes TSplashForm and its handlers for form data, and links its form data as the
// resource "TSplashForm".
void RegisterSplashForm();

// The splash while it is shown (null otherwise), so that a script can see it.
extern TSplashForm* SplashForm;

}  // namespace lx::effectsdemo
