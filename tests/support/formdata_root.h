// Form-data round trips of non-visual components: a plain component registered for reading
// that stands for the form, named Form1, and owns what a test writes.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/typinfo.h"

namespace lx::testing_support {

class TFormDataRoot : public TComponent {
 public:
  LX_CLASS(TFormDataRoot)
  explicit TFormDataRoot(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

class TFormDataFixture : public testing::Test {
 protected:
  void SetUp() override {
    Published<TFormDataRoot>("TFormDataRoot").Parent("TComponent");
    RegisterClass<TFormDataRoot>("TFormDataRoot");
    Root.SetName("Form1");
  }

  TFormDataRoot Root;
};

}  // namespace lx::testing_support
