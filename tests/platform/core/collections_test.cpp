/*
 * Tests TCollection through a subclass that logs every Update and Notify call as text, and an item
 * that records its own index inside its constructor. The tests cover Add, Insert, Delete and
 * SetIndex with their index bookkeeping, and items leaving a collection by delete or moving to
 * another. They check the order of notifications and how BeginUpdate and EndUpdate defer update
 * calls. They also check Assign, which copies items through the item's Assign override and raises
 * EConvertError for a source that is not a collection.
 */
#include "platform/core/collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lx {
namespace {

// An item that knows its index while its own constructor runs, as items named after their
// index at creation need.
class TCtItem : public TCollectionItem {
 public:
  LX_CLASS(TCtItem)
  explicit TCtItem(TCollection* C) : TCollectionItem(C), IndexAtCreation(Index()) {}
  void Assign(TPersistent* Source) override {
    // A TCtItem source copies only Value; any other source falls back to the base Assign.
    if (auto* Other = dynamic_cast<TCtItem*>(Source)) {
      Value = Other->Value;
      return;
    }
    TCollectionItem::Assign(Source);
  }
  void SetValue(int V) {
    Value = V;
    // Changed(false) reports this one item, logged as "update <index>", and is held back while an
    // update is in progress.
    Changed(false);
  }
  int IndexAtCreation;
  int Value = 0;
};

// Records what the collection reports.
class TCtCollection : public TCollection {
 public:
  explicit TCtCollection(TPersistent* AOwner = nullptr)
      : TCollection(ItemClassOf<TCtItem>(), AOwner) {}
  TCtItem* Item(int I) const { return static_cast<TCtItem*>(Items(I)); }
  std::vector<std::string> Events;

 protected:
  void Update(TCollectionItem* Item) override {
    // A null Item means the whole collection changed.
    Events.push_back(Item == nullptr ? "update all" : "update " + std::to_string(Item->Index()));
  }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // The array is indexed directly by Action, so its order must follow the enumerators' order.
    static const char* const Names[] = {"added", "extracting", "deleting"};
    // Logs the item's ID rather than its index, so a deleted item is still identifiable.
    Events.push_back(std::string(Names[Action]) + " " + std::to_string(Item->ID()));
  }
};

// Values in index order, used to compare whole collections after moves.
std::vector<int> Values(const TCtCollection& C) {
  std::vector<int> Result;
  for (int I = 0; I < C.Count(); ++I) Result.push_back(C.Item(I)->Value);
  return Result;
}

TEST(CollectionTest, AddInsertDeleteAndIndexes) {
  TPersistent Owner;
  TCtCollection C(&Owner);
  EXPECT_EQ(C.Owner(), &Owner);
  for (int I = 0; I < 3; ++I) static_cast<TCtItem*>(C.Add())->Value = I;
  EXPECT_EQ(C.Item(2)->IndexAtCreation, 2);
  auto* Inserted = static_cast<TCtItem*>(C.Insert(1));
  Inserted->Value = 9;
  EXPECT_EQ(Inserted->IndexAtCreation, 3);  // created at the end, then moved
  EXPECT_EQ(Values(C), (std::vector<int>{0, 9, 1, 2}));
  EXPECT_EQ(Inserted->Index(), 1);
  EXPECT_EQ(Inserted->Collection(), &C);
  EXPECT_EQ(C.FindItemID(Inserted->ID()), Inserted);

  C.Delete(0);
  EXPECT_EQ(Values(C), (std::vector<int>{9, 1, 2}));
  // -5 is clamped to 0, so [9, 1, 2] becomes [2, 9, 1] with the last item moved to the front.
  C.Item(2)->SetIndex(-5);  // clamped to the first place
  EXPECT_EQ(Values(C), (std::vector<int>{2, 9, 1}));
  // IDs stay unique after deletions.
  auto* Fresh = C.Add();
  // Compares against every earlier item, showing deleted IDs are not handed out again.
  for (int I = 0; I < C.Count() - 1; ++I) EXPECT_NE(C.Items(I)->ID(), Fresh->ID());

  // Items(Count) is one past the end and raises EListError, as does a negative index.
  EXPECT_THROW(C.Items(C.Count()), EListError);
  EXPECT_THROW(C.Delete(-1), EListError);
  C.Clear();
  EXPECT_EQ(C.Count(), 0);
}

TEST(CollectionTest, ItemsLeaveWhenDeletedOrMoved) {
  TCtCollection A;
  TCtCollection B;
  TCollectionItem* X = A.Add();
  TCollectionItem* Y = A.Add();
  // Freeing an item removes it from its collection; Y moves down to index 0.
  delete X;
  ASSERT_EQ(A.Count(), 1);
  EXPECT_EQ(A.Items(0), Y);
  // SetCollection moves the item out of A and appends it to B.
  Y->SetCollection(&B);
  EXPECT_EQ(A.Count(), 0);
  ASSERT_EQ(B.Count(), 1);
  EXPECT_EQ(Y->Collection(), &B);
  // An item made without a collection joins later.
  auto* Loose = new TCtItem(nullptr);
  EXPECT_EQ(Loose->Index(), -1);
  Loose->SetCollection(&B);
  // Joins after Y, which is already in B, so its index is 1.
  EXPECT_EQ(Loose->Index(), 1);
}

TEST(CollectionTest, NotificationsAndUpdates) {
  TCtCollection C;
  auto* First = static_cast<TCtItem*>(C.Add());
  // Add reports "added" with ID 0 first, then one whole-collection update.
  EXPECT_EQ(C.Events, (std::vector<std::string>{"added 0", "update all"}));
  C.Events.clear();
  First->SetValue(3);
  EXPECT_EQ(C.Events, (std::vector<std::string>{"update 0"}));
  // Changes inside an update are told once, at its end.
  C.Events.clear();
  C.BeginUpdate();
  C.Add();
  First->SetValue(4);
  C.Delete(1);
  // Notifications still arrive at once during an update, with "deleting" before "extracting"; only
  // the update from SetValue is held back.
  EXPECT_EQ(C.Events, (std::vector<std::string>{"added 1", "deleting 1", "extracting 1"}));
  C.EndUpdate();
  // EndUpdate brings the count back to zero and reports a single whole-collection update.
  EXPECT_EQ(C.Events.back(), "update all");
  EXPECT_EQ(C.UpdateCount(), 0);
}

TEST(CollectionTest, AssignCopiesTheItems) {
  TCtCollection Source;
  for (int V : {5, 6, 7}) static_cast<TCtItem*>(Source.Add())->Value = V;
  TCtCollection Dest;
  Dest.Add();
  Dest.Events.clear();
  Dest.Assign(&Source);
  EXPECT_EQ(Values(Dest), (std::vector<int>{5, 6, 7}));
  // One update at the end of the whole copy.
  EXPECT_EQ(std::count(Dest.Events.begin(), Dest.Events.end(), "update all"), 1);
  EXPECT_EQ(Dest.Events.back(), "update all");
  TPersistent Other;
  // Assigning from a plain TPersistent raises EConvertError.
  EXPECT_THROW(Dest.Assign(&Other), EConvertError);
}

}  // namespace
}  // namespace lx
