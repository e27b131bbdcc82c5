/*
 * Tests TPersistent::Assign, where the destination's Assign hands the work to the source's
 * AssignTo. A pair that no AssignTo handles raises EConvertError, whose message names the source
 * class, or "nil" for a null source, and then the destination class.
 */
#include "platform/core/object.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

class TAlpha : public TPersistent {
 public:
  LX_CLASS(TAlpha)
  int Value = 0;
};

class TBeta : public TPersistent {
 public:
  LX_CLASS(TBeta)
  int Value = 0;

 protected:
  // A TBeta knows how to copy itself into a TAlpha, but into nothing else.
  void AssignTo(TPersistent* Dest) override {
    if (auto* A = dynamic_cast<TAlpha*>(Dest)) {
      A->Value = Value;
      return;
    }
    // Any destination other than a TAlpha falls back to the base, which raises the EConvertError
    // that the second test expects for a TBeta copied into a plain TPersistent.
    TPersistent::AssignTo(Dest);
  }
};

TEST(PersistentAssign, DelegatesToTheSourcesAssignTo) {
  TAlpha A;
  TBeta B;
  B.Value = 42;
  A.Assign(&B);
  EXPECT_EQ(A.Value, 42);
}

TEST(PersistentAssign, UnsupportedPairsRaiseTheConvertErrorText) {
  TAlpha A;
  TBeta B;
  TPersistent P;
  struct Case {
    TPersistent* Dest;
    TPersistent* Source;
    const char* Text;
  };
  const Case Cases[] = {
      {&B, &A, "Cannot assign a TAlpha to a TBeta"},
      {&A, &A, "Cannot assign a TAlpha to a TAlpha"},
      {&P, &B, "Cannot assign a TBeta to a TPersistent"},
      {&A, nullptr, "Cannot assign a nil to a TAlpha"},
  };
  for (const Case& C : Cases) {
    try {
      C.Dest->Assign(C.Source);
      // ADD_FAILURE records the miss without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << C.Text;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Text);
    }
  }
}

}  // namespace
}  // namespace lx
