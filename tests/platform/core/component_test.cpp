#include "platform/core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/classes.h"

namespace lx {
namespace {

// Records what happens to it in a log shared by a test.
class TProbe : public TComponent {
 public:
  LX_CLASS(TProbe)
  TProbe(TComponent* AOwner, const std::string& AName, std::vector<std::string>* ALog)
      : TComponent(AOwner), Log(ALog) {
    SetName(AName);
  }
  ~TProbe() override {
    if (Log == nullptr) return;
    std::string Entry = "free " + Name();
    if (HasState(csDestroying)) Entry += " destroying";
    if (Owner() != nullptr && Owner()->HasState(csDestroying)) Entry += " owner-destroying";
    Log->push_back(Entry);
  }

  std::vector<std::string>* Log;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Log != nullptr) {
      Log->push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
    }
  }
};

// Holds a reference to another component and lets go of it when told.
class TReferrer : public TComponent {
 public:
  LX_CLASS(TReferrer)
  using TComponent::TComponent;
  ~TReferrer() override {
    // Reading the referred component here is a use after free unless the reference was
    // cleared when it died.
    if (Ref != nullptr) LastSeen = Ref->Name();
  }
  void SetRef(TComponent* Value) { SetComponentReference(Ref, Value); }
  void SetOther(TComponent* Value) { SetComponentReference(Other, Value); }

  TComponent* Ref = nullptr;
  TComponent* Other = nullptr;
  std::string LastSeen;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
    if (Operation == opRemove && AComponent == Other) Other = nullptr;
  }
};

TEST(ComponentOwnerTree, OwnerFreesItsComponentsLastFirst) {
  std::vector<std::string> Log;
  auto* Owner = new TProbe(nullptr, "Owner", nullptr);
  new TProbe(Owner, "A", &Log);
  auto* B = new TProbe(Owner, "B", &Log);
  new TProbe(Owner, "C", &Log);
  new TProbe(B, "B1", &Log);
  Log.clear();
  delete Owner;
  // Everyone is already marked as destroying when the first one goes, and has left the owner;
  // nobody is told about siblings dying in a bulk free.
  EXPECT_EQ(Log, (std::vector<std::string>{"free C destroying", "free B destroying",
                                           "free B1 destroying", "free A destroying"}));
}

TEST(ComponentOwnerTree, FreeingAChildLeavesTheOwnerAndTellsTheTree) {
  std::vector<std::string> Log;
  TProbe Owner(nullptr, "Owner", &Log);
  auto* A = new TProbe(&Owner, "A", &Log);
  auto* B = new TProbe(&Owner, "B", &Log);
  auto* C = new TProbe(&Owner, "C", &Log);
  EXPECT_EQ(B->ComponentIndex(), 1);
  Log.clear();
  delete B;
  ASSERT_EQ(Owner.ComponentCount(), 2);
  EXPECT_EQ(Owner.Components(0), A);
  EXPECT_EQ(Owner.Components(1), C);
  EXPECT_EQ(C->ComponentIndex(), 1);
  // The owned components are told last first, then the owner's own handler runs; the dying
  // component is only its base part by then and logs nothing.
  EXPECT_EQ(Log, (std::vector<std::string>{"free B", "C -B", "A -B", "Owner -B"}));
}

TEST(ComponentOwnerTree, InsertAndRemoveNotifyOwnerAndSiblings) {
  std::vector<std::string> Log;
  TProbe Owner(nullptr, "Owner", &Log);
  TProbe Other(nullptr, "Other", &Log);
  TProbe A(&Owner, "A", &Log);
  TProbe X(nullptr, "X", &Log);
  Log.clear();
  Owner.InsertComponent(&X);
  EXPECT_EQ(X.Owner(), &Owner);
  EXPECT_EQ(Log, (std::vector<std::string>{"X +X", "A +X", "Owner +X"}));
  Log.clear();
  // Moving to another owner leaves the first one.
  Other.InsertComponent(&X);
  EXPECT_EQ(X.Owner(), &Other);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"X -X", "A -X", "Owner -X", "X +X", "Other +X"}));
  Other.RemoveComponent(&X);
  EXPECT_EQ(X.Owner(), nullptr);
  EXPECT_EQ(Other.ComponentCount(), 0);
  Log.clear();
}

TEST(ComponentOwnerTree, ComponentsOutOfRangeRaisesListError) {
  TComponent Owner;
  new TComponent(&Owner);
  EXPECT_THROW(Owner.Components(1), EListError);
  EXPECT_THROW(Owner.Components(-1), EListError);
  EXPECT_NO_THROW(Owner.Components(0));
}

// Who owns the referrer and the referred, and which of them dies first.
struct FreeNotificationCase {
  const char* Label;
  int ReferrerOwner;  // 0: none, 1: first owner, 2: second owner
  int ReferredOwner;
  bool ReferredDiesFirst;
  bool FreeByOwner;  // free the dying one by freeing its owner
};

class ComponentFreeNotification : public testing::TestWithParam<FreeNotificationCase> {};

TEST_P(ComponentFreeNotification, ReferencesAreClearedAndListsCleanedBothWays) {
  const FreeNotificationCase& C = GetParam();
  auto* Owner1 = new TComponent;
  auto* Owner2 = new TComponent;
  TComponent* Owners[] = {nullptr, Owner1, Owner2};
  // The referrer comes first, so that a bulk free of a shared owner frees the referred first.
  auto* Referrer = new TReferrer(Owners[C.ReferrerOwner]);
  auto* Referred = new TComponent(Owners[C.ReferredOwner]);
  Referred->SetName("Target");
  Referrer->SetRef(Referred);

  auto Free = [&](TComponent* Victim, int OwnerIndex) {
    if (C.FreeByOwner && OwnerIndex != 0) {
      delete Owners[OwnerIndex];
      Owners[OwnerIndex] = nullptr;
    } else {
      delete Victim;
    }
  };
  if (C.ReferredDiesFirst) {
    Free(Referred, C.ReferredOwner);
    if (Owners[C.ReferrerOwner] != nullptr || C.ReferrerOwner == 0) {
      EXPECT_EQ(Referrer->Ref, nullptr);
      Free(Referrer, C.ReferrerOwner);
    }
  } else {
    Free(Referrer, C.ReferrerOwner);
    // The referred one must not tell the referrer, which is gone (AddressSanitizer checks).
    if (Owners[C.ReferredOwner] != nullptr || C.ReferredOwner == 0) Free(Referred, C.ReferredOwner);
  }
  delete Owners[1];
  delete Owners[2];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentFreeNotification,
    testing::Values(FreeNotificationCase{"OtherOwnersReferredFirst", 1, 2, true, false},
                    FreeNotificationCase{"OtherOwnersReferrerFirst", 1, 2, false, false},
                    FreeNotificationCase{"OtherOwnersFreedByOwner", 1, 2, true, true},
                    FreeNotificationCase{"OtherOwnersReferrersOwnerFreed", 1, 2, false, true},
                    FreeNotificationCase{"SameOwnerReferredFirst", 1, 1, true, false},
                    FreeNotificationCase{"SameOwnerReferrerFirst", 1, 1, false, false},
                    FreeNotificationCase{"SameOwnerBulkFree", 1, 1, true, true},
                    FreeNotificationCase{"NoOwners", 0, 0, true, false},
                    FreeNotificationCase{"NoOwnersReferrerFirst", 0, 0, false, false}),
    [](const testing::TestParamInfo<FreeNotificationCase>& Info) { return Info.param.Label; });

TEST(ComponentFreeNotification, ReferrerIsToldBeforeItsReferenceGoes) {
  TComponent Owner;
  TReferrer Referrer(&Owner);
  auto* Referred = new TComponent;
  Referrer.SetRef(Referred);
  delete Referred;
  EXPECT_EQ(Referrer.Ref, nullptr);
  EXPECT_TRUE(Referrer.LastSeen.empty());
}

TEST(ComponentFreeNotification, RemovedNotificationIsNotSent) {
  TReferrer Referrer;
  auto* Referred = new TComponent;
  Referrer.SetRef(Referred);
  Referred->RemoveFreeNotification(&Referrer);
  TComponent* Kept = Referrer.Ref;
  delete Referred;
  EXPECT_EQ(Referrer.Ref, Kept);  // not told any more
  Referrer.Ref = nullptr;
}

// Moving one reference away must not cost another reference to the same component its
// notification: neither a second property of the referrer nor the referred component's own
// reference back to the referrer.
TEST(ComponentReference, MovingAwayKeepsTheNotificationOthersNeed) {
  TReferrer A;
  auto* Shared = new TComponent;
  A.SetRef(Shared);
  A.SetOther(Shared);
  auto* Elsewhere = new TComponent;
  EXPECT_FALSE(A.SetComponentReference(A.Ref, Shared));
  EXPECT_TRUE(A.SetComponentReference(A.Ref, Elsewhere));
  delete Shared;
  EXPECT_EQ(A.Other, nullptr);
  EXPECT_EQ(A.Ref, Elsewhere);
  delete Elsewhere;
  EXPECT_EQ(A.Ref, nullptr);

  auto* B = new TReferrer;
  auto* C = new TReferrer;
  B->SetRef(C);
  C->SetRef(B);
  B->SetRef(nullptr);
  delete B;
  EXPECT_EQ(C->Ref, nullptr);
  delete C;
}

TEST(ComponentName, ValidAndInvalidNames) {
  struct Case {
    const char* Name;
    bool Valid;
  };
  const Case Cases[] = {{"Button1", true}, {"_x", true},    {"a_B_9", true}, {"", true},
                        {"1abc", false},   {"a b", false},  {"a-b", false},  {"Ä", false},
                        {"x.y", false},    {" lead", false}};
  for (const Case& C : Cases) {
    TComponent Comp;
    if (C.Valid) {
      EXPECT_NO_THROW(Comp.SetName(C.Name)) << C.Name;
      EXPECT_EQ(Comp.Name(), C.Name);
    } else {
      try {
        Comp.SetName(C.Name);
        ADD_FAILURE() << "accepted: " << C.Name;
      } catch (const EComponentError& E) {
        EXPECT_EQ(E.Message(), std::string("'") + C.Name + "' is not a valid component name");
      }
      EXPECT_EQ(Comp.Name(), "");
    }
  }
}

TEST(ComponentName, DuplicatesWithinAnOwnerAreRejectedIgnoringCase) {
  TComponent Owner;
  TComponent Other;
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  A->SetName("Panel1");
  try {
    B->SetName("PANEL1");
    ADD_FAILURE() << "duplicate accepted";
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), "A component named PANEL1 already exists");
  }
  EXPECT_EQ(B->Name(), "");
  // Another owner may have the name; a component may change the case of its own name.
  auto* C = new TComponent(&Other);
  EXPECT_NO_THROW(C->SetName("Panel1"));
  EXPECT_NO_THROW(A->SetName("PANEL1"));
  EXPECT_EQ(Owner.FindComponent("panel1"), A);
  EXPECT_EQ(Owner.FindComponent(""), nullptr);
  // Moving a component into an owner that has its name fails and leaves it where it was.
  EXPECT_THROW(Owner.InsertComponent(C), EComponentError);
  EXPECT_EQ(C->Owner(), &Other);
  EXPECT_EQ(Owner.ComponentCount(), 2);
  // Unnamed components never clash.
  EXPECT_NO_THROW(Owner.InsertComponent(new TComponent));
}

TEST(ComponentState, DesigningSpreadsToOwnedAndInsertedComponents) {
  TComponent Owner;
  auto* A = new TComponent(&Owner);
  auto* A1 = new TComponent(A);
  Owner.SetDesigning(true, false);
  EXPECT_TRUE(Owner.HasState(csDesigning));
  EXPECT_FALSE(A->HasState(csDesigning));
  Owner.SetDesigning(true);
  EXPECT_TRUE(A->HasState(csDesigning));
  EXPECT_TRUE(A1->HasState(csDesigning));
  auto* Late = new TComponent(&Owner);
  EXPECT_TRUE(Late->HasState(csDesigning));
  Owner.SetDesigning(false);
  EXPECT_FALSE(A1->HasState(csDesigning));
  EXPECT_FALSE(Late->HasState(csDesigning));
}

TEST(ComponentState, LoadedEndsLoading) {
  TComponent C;
  C.SetComponentState(csLoading | csReading);
  EXPECT_TRUE(C.HasState(csLoading));
  C.ClearComponentState(csReading);
  EXPECT_FALSE(C.HasState(csReading));
  C.Loaded();
  EXPECT_FALSE(C.HasState(csLoading));
  EXPECT_EQ(C.ComponentState(), 0u);
}

TEST(ComponentState, BaseHasNoParentAndNoChildren) {
  TComponent Owner;
  auto* C = new TComponent(&Owner);
  std::vector<TComponent*> Children;
  Owner.GetChildren(Children, &Owner);
  C->SetParentComponent(&Owner);
  EXPECT_TRUE(Children.empty());
  EXPECT_FALSE(C->HasParent());
  EXPECT_EQ(C->GetParentComponent(), nullptr);
}

TEST(ComponentText, SameTextAndIdentifiers) {
  EXPECT_TRUE(SameText("Timer1", "tIMER1"));
  EXPECT_FALSE(SameText("Timer1", "Timer12"));
  EXPECT_FALSE(SameText("a", "b"));
  EXPECT_TRUE(IsValidIdent("_"));
  EXPECT_FALSE(IsValidIdent(""));
}

// Names are found through an index per owner, which follows renames, moves and frees.
TEST(ComponentNames, FindComponentFollowsRenamesMovesAndFrees) {
  TComponent Owner, Other;
  auto* A = new TComponent(&Owner);
  A->SetName("Alpha");
  auto* B = new TComponent(&Owner);
  B->SetName("Beta");
  EXPECT_EQ(Owner.FindComponent("ALPHA"), A);
  EXPECT_EQ(Owner.FindComponent("beta"), B);
  EXPECT_EQ(Owner.FindComponent(""), nullptr);
  A->SetName("Gamma");
  EXPECT_EQ(Owner.FindComponent("Alpha"), nullptr);
  EXPECT_EQ(Owner.FindComponent("gamma"), A);
  EXPECT_THROW(B->SetName("GAMMA"), EComponentError);
  EXPECT_EQ(Owner.FindComponent("Beta"), B);
  A->SetName("");
  EXPECT_EQ(Owner.FindComponent("Gamma"), nullptr);
  B->SetName("bETA");  // only the case changes
  EXPECT_EQ(Owner.FindComponent("Beta"), B);
  Other.InsertComponent(B);
  EXPECT_EQ(Owner.FindComponent("Beta"), nullptr);
  EXPECT_EQ(Other.FindComponent("beta"), B);
  auto* C = new TComponent(&Owner);
  C->SetName("Beta");  // free again in the first owner
  EXPECT_EQ(Owner.FindComponent("BETA"), C);
  delete B;
  EXPECT_EQ(Other.FindComponent("Beta"), nullptr);
  // A name taken while unowned is checked and indexed when the component joins.
  TComponent Loose;
  Loose.SetName("Beta");
  EXPECT_THROW(Owner.InsertComponent(&Loose), EComponentError);
  Loose.SetName("Delta");
  Owner.InsertComponent(&Loose);
  EXPECT_EQ(Owner.FindComponent("delta"), &Loose);
  Owner.RemoveComponent(&Loose);
}

// A class that keeps the base Notification, made by its class factory.
class TPlainPart : public TComponent {
 public:
  LX_CLASS(TPlainPart)
  using TComponent::TComponent;
};

// Components made by a class factory whose class keeps the base Notification are not called
// for every sibling's notification; everything that reacts still hears, in the same order.
TEST(ComponentOwnerTree, FactoryMadeComponentsPassOnWhatTheirOwnComponentsNeed) {
  RegisterClass<TPlainPart>("TPlainPart");
  static_assert(TPlainNotification<TPlainPart>::Value);
  static_assert(!TPlainNotification<TProbe>::Value);
  std::vector<std::string> Log;
  TProbe Owner(nullptr, "Owner", &Log);
  TComponent* Plain1 = GetClass("TPlainPart").Create(&Owner);
  new TProbe(&Owner, "A", &Log);
  TComponent* Plain2 = GetClass("TPlainPart").Create(&Owner);
  new TProbe(&Owner, "B", &Log);
  // A plain component that comes to own a component passes notifications on to it.
  new TProbe(Plain2, "Inner", &Log);
  Log.clear();
  TProbe X(nullptr, "X", &Log);
  Owner.InsertComponent(&X);
  EXPECT_EQ(Log, (std::vector<std::string>{"X +X", "B +X", "Inner +X", "A +X", "Owner +X"}));
  Log.clear();
  Owner.RemoveComponent(&X);
  EXPECT_EQ(Log, (std::vector<std::string>{"X -X", "B -X", "Inner -X", "A -X", "Owner -X"}));

  // A reference between a plain component and a sibling that moves away and dies is let go
  // of on both sides (the sanitizer build sees any dangling entry).
  TReferrer Ref(&Owner);
  auto* Moving = GetClass("TPlainPart").Create(&Owner);
  Ref.SetRef(Moving);
  Plain1->FreeNotification(Moving);
  TComponent Elsewhere;
  Elsewhere.InsertComponent(Moving);
  delete Moving;
  EXPECT_EQ(Ref.Ref, nullptr);
  delete Plain1;
}

}  // namespace
}  // namespace lx
