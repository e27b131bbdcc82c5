/*
 * Defines the splash form, whose key-press and image-click handlers both close it and whose
 * animation start handler turns on control updating. RegisterSplashForm publishes the class and
 * its three handlers and links the prebuilt form data in as a resource named after the class.
 */
#include "demos/effectsdemo/unit2.h"

#include <cstddef>

#include "animation/lx_ani.h"
#include "platform/core/classes.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"

namespace lx::effectsdemo {

// The finished form data, written by effectsdemo-design at build time.
extern const char kSplashFormResource[];
extern const std::size_t kSplashFormResourceSize;

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(TComponent* AOwner) : TForm(AOwner) { InitForm(); }

void TSplashForm::FormKeyPress(TObject*, char&) { Close(); }

void TSplashForm::lxImage1Click(TObject*) { Close(); }

void TSplashForm::lxAnimation1Start(TObject*) {
  // The cast gives null when the form has no TlxAnimation named lxAnimation1, and then nothing is
  // changed.
  if (auto* A = dynamic_cast<TlxAnimation*>(FindComponent("lxAnimation1")))
    A->SetForceControlUpdate(true);
}

void RegisterSplashForm() {
  Published<TSplashForm>("TSplashForm")
      .Parent("TForm")
      .Method("FormKeyPress", &TSplashForm::FormKeyPress)
      .Method("lxImage1Click", &TSplashForm::lxImage1Click)
      .Method("lxAnimation1Start", &TSplashForm::lxAnimation1Start);
  RegisterClass<TSplashForm>("TSplashForm");
  RegisterResource(RT_RCDATA, "TSplashForm", kSplashFormResource, kSplashFormResourceSize);
}

}  // namespace lx::effectsdemo
