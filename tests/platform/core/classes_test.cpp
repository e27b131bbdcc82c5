/*
 * Checks the class registry end to end. Two trivial component classes are registered under names
 * and looked up with FindClass, which returns null for an unknown name, or with GetClass, which
 * throws EClassNotFound instead. Instances are then created through the returned info with an
 * owner. The tests also check listing order, exact-case lookup, that the first registration of a
 * name wins, and that info pointers stay stable.
 */
#include "platform/core/classes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lx {
namespace {

class TClassesTestWidget : public TComponent {
 public:
  LX_CLASS(TClassesTestWidget)
  using TComponent::TComponent;
};

class TClassesTestGadget : public TComponent {
 public:
  LX_CLASS(TClassesTestGadget)
  using TComponent::TComponent;
};

TEST(ClassRegistry, RegisteredClassesAreCreatedByName) {
  RegisterClass<TClassesTestWidget>("TClassesTestWidget");
  RegisterClass<TClassesTestGadget>("TClassesTestGadget");
  const TClassInfo* Info = FindClass("TClassesTestWidget");
  ASSERT_NE(Info, nullptr);
  TComponent Owner;
  TComponent* Made = Info->Create(&Owner);
  EXPECT_EQ(Made->ClassName(), "TClassesTestWidget");
  EXPECT_EQ(Made->Owner(), &Owner);
  EXPECT_EQ(GetClass("TClassesTestGadget").Create(&Owner)->ClassName(), "TClassesTestGadget");

  const std::vector<std::string> Names = RegisteredClassNames();
  auto Widget = std::find(Names.begin(), Names.end(), "TClassesTestWidget");
  auto Gadget = std::find(Names.begin(), Names.end(), "TClassesTestGadget");
  ASSERT_NE(Widget, Names.end());
  ASSERT_NE(Gadget, Names.end());
  // RegisteredClassNames keeps registration order, so Widget, registered first, sits before
  // Gadget.
  EXPECT_LT(Widget, Gadget);
}

TEST(ClassRegistry, ExactSpellingAndFirstRegistrationWins) {
  RegisterClass<TClassesTestWidget>("TClassesTestFirst");
  const TClassInfo* Before = FindClass("TClassesTestFirst");
  // This second registration under the same name is ignored; the next lines show there is still
  // one entry and it still makes a Widget.
  RegisterClass<TClassesTestGadget>("TClassesTestFirst");
  const std::vector<std::string> Names = RegisteredClassNames();
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "TClassesTestFirst"), 1);
  // Handed-out entries stay valid while others register.
  for (int I = 0; I < 100; ++I) RegisterClass<TComponent>("TClassesTestFill" + std::to_string(I));
  // Pointer equality proves the entry was not moved while 100 further registrations grew the
  // registry.
  ASSERT_EQ(FindClass("TClassesTestFirst"), Before);
  TComponent Owner;
  // ClassName comes from the class itself, not from the name it was registered under.
  EXPECT_EQ(Before->Create(&Owner)->ClassName(), "TClassesTestWidget");
  // Lookup is case-sensitive: the lower-case spelling finds nothing.
  EXPECT_EQ(FindClass("tclassestestfirst"), nullptr);
}

TEST(ClassRegistry, UnknownClassRaisesClassNotFound) {
  EXPECT_EQ(FindClass("TClassesTestNowhere"), nullptr);
  try {
    GetClass("TClassesTestNowhere");
    ADD_FAILURE() << "no error";
  } catch (const EClassNotFound& E) {
    // The message embeds the requested name verbatim.
    EXPECT_EQ(E.Message(), "Class TClassesTestNowhere not found");
  }
}

}  // namespace
}  // namespace lx
