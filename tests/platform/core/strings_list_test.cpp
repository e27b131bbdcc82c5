/*
 * Tests that SetText splits on CR LF, CR and LF alike with one OnChange, that edits between
 * BeginUpdate and EndUpdate fire one more, that Text ends every line with LF, and that bad indexes
 * raise EListError.
 */
#include "platform/core/strings_list.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

TEST(StringList, EditsSplitAndNotifyOncePerUpdate) {
  TStringList L;
  int Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  L.SetText("one\r\ntwo\rthree\nfour");
  EXPECT_EQ(L.Items(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(Changes, 1);
  L.BeginUpdate();
  L.Delete(0);
  L.Insert(1, "x");
  L.SetStrings(0, "TWO");
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(L.Text(), "TWO\nx\nthree\nfour\n");
  EXPECT_EQ(L.IndexOf("three"), 2);
  EXPECT_EQ(L.IndexOf("none"), -1);
  EXPECT_THROW(L[4], EListError);
  EXPECT_THROW(L.Insert(5, "y"), EListError);
  TStringList Copy;
  Copy.Assign(&L);
  EXPECT_EQ(Copy.Items(), L.Items());
}

}  // namespace
}  // namespace lx
