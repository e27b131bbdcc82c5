#include "platform/ui/comctrls.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/core/formdata.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/window.h"
#include "support/form_fixture.h"

namespace lx {
namespace {

class PageControls : public testing_support::TFormFixture {
 protected:
  void Build() {
    Pages = Make<TPageControl>(20, 20, 240, 150);
    for (int I = 0; I < 3; ++I) {
      auto* S = new TTabSheet(Form.get());
      S->SetName("TabSheet" + std::to_string(I + 1));
      S->SetCaption("TabSheet" + std::to_string(I + 1));
      S->SetPageControl(Pages);
      Sheets.push_back(S);
    }
    Pages->OnChanging = [this](TObject*, bool& Allow) {
      Log.push_back("changing " + Pages->ActivePage()->Caption());
      Allow = !Refuse;
    };
    Pages->OnChange = [this](TObject*) {
      Log.push_back("change " + Pages->ActivePage()->Caption());
    };
  }
  // Clicks the middle of a visible tab.
  void ClickTab(int TabIndex) {
    const TRect R = Pages->TabRect(TabIndex);
    ClickAt(Pages, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> L;
    L.swap(Log);
    return L;
  }

  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  std::vector<std::string> Log;
  bool Refuse = false;
};

TEST_F(PageControls, ClickingATabAsksThenSwitchesAndOnChangingCanRefuse) {
  Build();
  ShowForm();
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_EQ(Sheets[0]->BoundsRect(), Pages->DisplayRect());
  EXPECT_TRUE(IsWindowVisible(Sheets[0]->Handle()));

  ClickTab(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing TabSheet1", "change TabSheet2"}));
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_TRUE(Sheets[1]->Visible());
  EXPECT_FALSE(Sheets[0]->Visible());
  EXPECT_TRUE(Pages->Focused());

  Refuse = true;
  ClickTab(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing TabSheet2"}));
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  Refuse = false;

  // Keys move along the tabs, wrapping around; clicking the active tab does nothing.
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing TabSheet2", "change TabSheet3",
                                              "changing TabSheet3", "change TabSheet1"}));
  ClickTab(0);
  EXPECT_TRUE(Take().empty());

  // Code chooses pages without events.
  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Take().empty());
}

// A handler that runs messages while the tab changes (an animated change does) sees the
// button's release during the press; the control must not keep the mouse afterwards, so that
// the next click reaches the control under it.
TEST_F(PageControls, AHandlerThatPumpsLeavesNoMouseCaptureBehind) {
  Build();
  auto* Other = Make<TButton>(280, 20, 80, 25);
  int OtherClicks = 0;
  Other->OnClick = [&](TObject*) { ++OtherClicks; };
  Pages->OnChange = [](TObject*) { Application->ProcessMessages(); };
  ShowForm();
  const TRect R = Pages->TabRect(1);
  const TPoint P = Pages->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
  headless::Click(P.X, P.Y);
  Pump();
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  ClickAt(Other, 40, 12);
  EXPECT_EQ(OtherClicks, 1);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from a control inside a page (one that takes Tab
// as well), and from the page control itself; outside the page control they turn nothing.
TEST_F(PageControls, CtrlTabTurnsThePagesWhereverTheFocusIsInside) {
  Build();
  auto* Memo = Make<TMemo>(10, 10, 120, 60, Sheets[0]);
  Memo->SetWantTabs(true);
  auto* Outside = Make<TEdit>(20, 200, 100, 21);
  ShowForm();
  auto Press = [](std::initializer_list<UINT> Keys) {
    for (UINT K : Keys) headless::KeyDown(K);
    Pump();
    for (auto It = std::rbegin(Keys); It != std::rend(Keys); ++It) headless::KeyUp(*It);
    Pump();
  };
  Memo->SetFocus();
  Pump();
  Press({VK_CONTROL, VK_TAB});
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing TabSheet1", "change TabSheet2"}));
  EXPECT_EQ(Memo->Text(), "");    // no tab typed into the memo
  EXPECT_TRUE(Pages->Focused());  // the focus left the hidden page
  Press({VK_CONTROL, VK_SHIFT, VK_TAB});
  Press({VK_CONTROL, VK_SHIFT, VK_TAB});
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing TabSheet2", "change TabSheet1",
                                              "changing TabSheet1", "change TabSheet3"}));
  Outside->SetFocus();
  Pump();
  Press({VK_CONTROL, VK_TAB});
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Outside->Focused());
}

TEST_F(PageControls, HiddenTabsOrderAndRemovalKeepTheIndexesInStep) {
  Build();
  ShowForm();
  Sheets[1]->SetTabVisible(false);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  EXPECT_EQ(Sheets[2]->PageIndex(), 2);
  ClickTab(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Pages->TabIndex(), 1);
  EXPECT_TRUE(Pages->TabRect(2).IsEmpty());

  Sheets[2]->SetPageIndex(0);
  EXPECT_EQ(Pages->Pages(0), Sheets[2]);
  EXPECT_EQ(Sheets[0]->PageIndex(), 1);
  // Freeing the active page shows the next page with a visible tab.
  delete Sheets[2];
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_TRUE(Sheets[0]->Visible());
  // A sheet moved elsewhere leaves the page control.
  Sheets[0]->SetParent(Form.get());
  EXPECT_EQ(Sheets[0]->PageControl(), nullptr);
  EXPECT_EQ(Pages->PageCount(), 1);
  // The page left has no tab to show: none is active until code asks for it.
  EXPECT_EQ(Pages->ActivePage(), nullptr);
  EXPECT_FALSE(Sheets[1]->Visible());
  Pages->SetActivePage(Sheets[1]);
  EXPECT_TRUE(Sheets[1]->Visible());
}

TEST_F(PageControls, TheActiveTabIsDrawnOpenIntoItsPage) {
  Build();
  ShowForm();
  const TRect Active = Pages->TabRect(0);
  const TRect Idle = Pages->TabRect(1);
  const int Line = Pages->TabHeight();  // the body's top line
  const TColor Face = ColorToRGB(Pages->Color());
  const struct {
    int X, Y;
    TColor Want;
  } Cases[] = {
      {Active.Left + 3, Line, Face},                // no line under the active tab
      {Idle.Left + 3, Line, 0xA0A0A0},              // the line under an idle tab
      {Idle.Left + 3, Idle.Top + 4, 0xE6E6E6},      // an idle tab's face
      {Active.Left + 3, Active.Top + 4, Face},      // the active tab's face
      {Active.Left - 2, Active.Top + 4, 0xA0A0A0},  // its left edge
  };
  for (const auto& C : Cases) EXPECT_EQ(ControlPixel(Pages, C.X, C.Y), C.Want) << C.X << "," << C.Y;
}

TEST_F(PageControls, FormDataNestsThePagesAndNamesTheActiveOne) {
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  ClientWidth = 300\n"
      "  ClientHeight = 200\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object PageControl1: TPageControl\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 225\n"
      "    Height = 129\n"
      "    TabOrder = 0\n"
      "    ActivePage = TabSheet2\n"
      "    object TabSheet1: TTabSheet\n"
      "      Caption = 'TabSheet1'\n"
      "    end\n"
      "    object TabSheet2: TTabSheet\n"
      "      Caption = 'TabSheet2'\n"
      "      TabVisible = False\n"
      "      object ListBox1: TListBox\n"
      "        Left = 4\n"
      "        Top = 4\n"
      "        Width = 100\n"
      "        Height = 60\n"
      "        TabOrder = 0\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  TPageControl Probe;  // publishes the classes
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* P = dynamic_cast<TPageControl*>(Root->FindComponent("PageControl1"));
  ASSERT_NE(P, nullptr);
  ASSERT_EQ(P->PageCount(), 2);
  EXPECT_EQ(P->Pages(0)->Name(), "TabSheet1");
  EXPECT_EQ(P->ActivePage()->Name(), "TabSheet2");
  EXPECT_FALSE(P->Pages(0)->Visible());
  EXPECT_FALSE(P->Pages(1)->TabVisible());
  EXPECT_EQ(P->Pages(1)->BoundsRect(), P->DisplayRect());
  ASSERT_NE(Root->FindComponent("ListBox1"), nullptr);
  EXPECT_EQ(dynamic_cast<TControl*>(Root->FindComponent("ListBox1"))->Parent(), P->Pages(1));
  EXPECT_EQ(WriteComponentText(Root.get()), Text);
}

}  // namespace
}  // namespace lx
