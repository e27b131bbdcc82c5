/*
 * Tests ShellExecute with process launching switched off by SetUp, so requests are only recorded.
 * Each accepted request returns a value above 32 and appears in ShellRequests(); a refused one
 * returns an SE_ERR code and is never recorded. The fixture clears the record before and after
 * each test so no test sees another's requests.
 */
#include "platform/ui/shell.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetShellLaunchEnabled(false);
    ClearShellRequests();
  }
  void TearDown() override { ClearShellRequests(); }
};

TEST_F(ShellTest, WithoutLaunchingARequestIsRecordedAndSucceeds) {
  // Results above 32 mean success, as with ShellExecute; an empty verb is accepted too, and its
  // working directory is kept as given.
  EXPECT_GT(ShellExecute(nullptr, "open", "https://example.org/lumivex", "", "", SW_SHOWNORMAL),
            32);
  EXPECT_GT(ShellExecute(nullptr, "", "mailto:support@example.org", "", "/tmp", SW_SHOW), 32);
  ASSERT_EQ(ShellRequests().size(), 2u);
  EXPECT_EQ(ShellRequests()[0].Operation, "open");
  EXPECT_EQ(ShellRequests()[0].File, "https://example.org/lumivex");
  EXPECT_EQ(ShellRequests()[0].ShowCmd, SW_SHOWNORMAL);
  EXPECT_EQ(ShellRequests()[1].File, "mailto:support@example.org");
  EXPECT_EQ(ShellRequests()[1].Directory, "/tmp");
}

TEST_F(ShellTest, RefusedRequestsAreNotRecordedEvenWhenLaunching) {
  struct TCase {
    const char* Verb;
    const char* File;
    int Result;
  };
  // Files that begin with a dash or are empty are refused as access denied, and the verb "print"
  // is refused as a DDE failure.
  const TCase Cases[] = {
      {"open", "--help", SE_ERR_ACCESSDENIED},
      {"open", "-x https://example.org", SE_ERR_ACCESSDENIED},
      {"open", "", SE_ERR_ACCESSDENIED},
      {"print", "https://example.org/lumivex", SE_ERR_DDEFAIL},
  };
  // Refusal comes before any process is started, so launching may be on here.
  SetShellLaunchEnabled(true);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    EXPECT_EQ(ShellExecute(nullptr, C.Verb, C.File, "", "", SW_SHOWNORMAL), C.Result);
  }
  // Launching is switched off again before the check, so nothing the loop might have allowed would
  // start.
  SetShellLaunchEnabled(false);
  EXPECT_TRUE(ShellRequests().empty());
}

}  // namespace
}  // namespace lx
