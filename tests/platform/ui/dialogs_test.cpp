#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace lx {
namespace {

namespace fs = std::filesystem;

class OpenDialogs : public testing_support::TFormFixture {
 protected:
  void SetUp() override {
    TFormFixture::SetUp();
    // A folder of its own: tests run in parallel processes, and under the address sanitizer
    // those processes place their objects at the same addresses, so no name derived from one
    // is unique (two runs shared a folder and deleted each other's files).
    std::string Template = (fs::temp_directory_path() / "lx_open_dialog_XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Dir = Template;
    fs::create_directories(Dir / "sub");
    for (const char* N : {"b.JPG", "a.png", "notes.txt", "sub/d.png", ".hidden.png"})
      std::ofstream(Dir / N) << "x";
    Dialog.SetFilter("Pictures|*.png;*.jpg|All files|*.*");
    Dialog.SetInitialDir(Dir.string());
  }
  void TearDown() override {
    fs::remove_all(Dir);
    TFormFixture::TearDown();
  }
  // Runs the dialog with keys typed once it shows (0 stands for a pause in which the queued
  // keys are handled).
  bool Run(const std::vector<UINT>& Keys) {
    Dialog.OnShow = [Keys](TObject*) {
      for (UINT K : Keys) {
        headless::KeyDown(K);
        headless::KeyUp(K);
      }
    };
    return Dialog.Execute();
  }

  fs::path Dir;
  TOpenDialog Dialog;
};

TEST_F(OpenDialogs, FiltersAndMasks) {
  const auto F = Dialog.Filters();
  ASSERT_EQ(F.size(), 2u);
  EXPECT_EQ(F[0].first, "Pictures");
  EXPECT_EQ(F[0].second, (std::vector<std::string>{"*.png", "*.jpg"}));
  EXPECT_EQ(F[1].second, (std::vector<std::string>{"*.*"}));
  const struct {
    const char* Name;
    std::vector<std::string> Masks;
    bool Want;
  } Cases[] = {
      {"photo.PNG", {"*.png"}, true}, {"photo.png.txt", {"*.png"}, false},
      {"README", {"*.*"}, true},      {"a1.bmp", {"a?.bmp"}, true},
      {"ab1.bmp", {"a?.bmp"}, false}, {"x.jpg", {"*.png", "*.jpg"}, true},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TOpenDialog::MatchesMask(C.Name, C.Masks), C.Want) << C.Name;
  TOpenDialog Empty;
  Empty.SetFilter("Bitmaps|");
  ASSERT_EQ(Empty.Filters().size(), 1u);
  EXPECT_EQ(Empty.Filters()[0].second, std::vector<std::string>{"*"});
}

TEST_F(OpenDialogs, ListsFoldersThenMatchingFilesAndAnswersTheChosenOne) {
  // "../", "sub/", "a.png", "b.JPG": the fourth entry.
  Dialog.SetFileName("unchanged");
  EXPECT_FALSE(Run({VK_DOWN, VK_DOWN, VK_ESCAPE}));
  EXPECT_EQ(Dialog.FileName(), "unchanged");

  EXPECT_TRUE(Run({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
  EXPECT_EQ(Dialog.FileName(), (Dir / "b.JPG").string());
  EXPECT_EQ(Dialog.FilterIndex(), 1);

  // The file chosen before is selected when the dialog opens again.
  EXPECT_TRUE(Run({VK_UP, VK_RETURN}));
  EXPECT_EQ(Dialog.FileName(), (Dir / "a.png").string());
  // Return on a folder opens it; there the way up comes first.
  Dialog.SetFileName("");
  EXPECT_TRUE(Run({VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}));
  EXPECT_EQ(Dialog.FileName(), (Dir / "sub" / "d.png").string());

  // With the mouse: a double click opens the folder, a click and "Open" take the file.
  Dialog.SetFileName("");
  Dialog.OnShow = [](TObject*) {
    const TWinControl* List = Screen->ActiveControl();
    auto At = [List](int Row) { return List->ClientToScreen({30, Row * 16 + 8}); };
    headless::Click(At(1).X, At(1).Y);
    headless::Click(At(1).X, At(1).Y);
    headless::Click(At(1).X, At(1).Y);
    // "Open" sits right of the name field, below the list (the list's client area starts at
    // (9, 31) of the form's, the button at (350, 234)).
    const TPoint Open = List->ClientToScreen({350 - 9 + 40, 234 - 31 + 12});
    headless::Click(Open.X, Open.Y);
  };
  EXPECT_TRUE(Dialog.Execute());
  EXPECT_EQ(Dialog.FileName(), (Dir / "sub" / "d.png").string());
}

TEST_F(OpenDialogs, TheFileTypeListChangesTheFilesAndDefaultExtCompletesNames) {
  std::ofstream(Dir / "zz") << "x";
  Dialog.SetFilterIndex(2);  // all files: "../", "sub/", "a.png", "b.JPG", "notes.txt", "zz"
  Dialog.SetDefaultExt(".dat");
  EXPECT_TRUE(Run({VK_END, VK_RETURN}));
  EXPECT_EQ(Dialog.FileName(), (Dir / "zz.dat").string());
  EXPECT_EQ(Dialog.FilterIndex(), 2);
  // Starting from the chosen file's folder, with it selected.
  Dialog.SetInitialDir("");
  Dialog.SetFileName((Dir / "notes.txt").string());
  EXPECT_TRUE(Run({VK_RETURN}));
  EXPECT_EQ(Dialog.FileName(), (Dir / "notes.txt").string());
}

TEST_F(OpenDialogs, ANameTypedIntoTheFieldIsChosenOrOpened) {
  Dialog.SetDefaultExt("png");
  const struct {
    const char* Typed;
    fs::path Want;
  } Cases[] = {
      {"new", Dir / "new.png"},  // a new name gets the default extension
      {"sub/d.png", Dir / "sub" / "d.png"},
      {"sub", Dir / "sub" / "x.png"},  // a folder opens; then "x" is taken there
  };
  for (const auto& C : Cases) {
    // Keys go to the window that has the focus when they are posted: the queue runs between.
    Dialog.OnShow = [&](TObject*) {
      headless::KeyDown(VK_TAB);  // from the list to the name field
      headless::KeyUp(VK_TAB);
      Application->ProcessMessages();
      for (const char* P = C.Typed; *P != 0; ++P) headless::Char(static_cast<unsigned char>(*P));
      headless::KeyDown(VK_RETURN);
      headless::KeyUp(VK_RETURN);
      if (std::string(C.Typed) == "sub") {
        Application->ProcessMessages();
        headless::Char('x');
        headless::KeyDown(VK_RETURN);
        headless::KeyUp(VK_RETURN);
      }
    };
    EXPECT_TRUE(Dialog.Execute()) << C.Typed;
    EXPECT_EQ(Dialog.FileName(), C.Want.string()) << C.Typed;
    Dialog.SetInitialDir(Dir.string());
  }
}

}  // namespace
}  // namespace lx
