#include "platform/ui/listctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/formdata.h"
#include "support/form_fixture.h"

namespace lx {
namespace {

using ListBoxes = testing_support::TFormFixture;
using ComboBoxes = testing_support::TFormFixture;

std::vector<std::string> Letters(int N) {
  std::vector<std::string> R;
  for (int I = 0; I < N; ++I) R.push_back(std::string(1, static_cast<char>('a' + I)));
  return R;
}

TEST_F(ListBoxes, MouseKeysAndWheelMoveTheSelectionAndTheView) {
  auto* L = Make<TListBox>(10, 10, 120, 82);  // 80 pixels inside the border: 5 rows of 16
  L->Items()->SetItems(Letters(12));
  int Clicks = 0;
  L->OnClick = [&](TObject*) { ++Clicks; };
  ShowForm();
  EXPECT_EQ(L->ClientHeight(), 80);
  EXPECT_EQ(L->VisibleItems(), 5);

  ClickAt(L, 20, 2 * 16 + 5);
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_TRUE(L->Focused());
  EXPECT_EQ(Clicks, 1);
  ClickAt(L, 20, 2 * 16 + 5);  // the same item: no change, no event
  EXPECT_EQ(Clicks, 1);
  // The selected row is painted in the highlight colour.
  EXPECT_EQ(ControlPixel(L, 100, 2 * 16 + 8), ColorToRGB(clHighlight));
  EXPECT_EQ(ControlPixel(L, 100, 1 * 16 + 8), ColorToRGB(clWindow));

  const struct {
    UINT Key;
    int Index, Top;
  } Steps[] = {
      {VK_DOWN, 3, 0}, {VK_END, 11, 7}, {VK_UP, 10, 7}, {VK_HOME, 0, 0}, {VK_NEXT, 4, 0},
  };
  for (const auto& S : Steps) {
    Key(S.Key);
    EXPECT_EQ(L->ItemIndex(), S.Index) << S.Key;
    EXPECT_EQ(L->TopIndex(), S.Top) << S.Key;
  }
  EXPECT_EQ(Clicks, 6);

  // A notch down scrolls three rows, never past the last page; the selection stays.
  const TPoint P = L->ClientToScreen({20, 20});
  headless::Wheel(P.X, P.Y, -120);
  Pump();
  EXPECT_EQ(L->TopIndex(), 3);
  headless::Wheel(P.X, P.Y, -360);
  Pump();
  EXPECT_EQ(L->TopIndex(), 7);
  EXPECT_EQ(L->ItemIndex(), 4);
  EXPECT_EQ(L->ItemAtPos({20, 5}, true), 7);
  EXPECT_EQ(L->ItemAtPos({20, 200}, true), -1);
  EXPECT_EQ(L->ItemAtPos({20, 200}, false), 12);

  // Two presses on one item in quick succession are a double click.
  int Doubles = 0;
  L->OnDblClick = [&](TObject*) { ++Doubles; };
  ClickAt(L, 20, 5);
  AdvanceVirtualClockMs(600);
  ClickAt(L, 20, 5);   // too late: a new first press
  ClickAt(L, 20, 21);  // another item
  ClickAt(L, 20, 21);
  EXPECT_EQ(Doubles, 1);
  EXPECT_EQ(L->ItemIndex(), 8);
}

TEST_F(ListBoxes, BorderStyleAndItemChangesKeepTheStateConsistent) {
  auto* L = Make<TListBox>(10, 10, 100, 60);
  L->Items()->SetItems(Letters(3));
  ShowForm();
  EXPECT_EQ(L->ClientWidth(), 98);
  L->SetBorderStyle(bsNone);
  EXPECT_EQ(L->ClientWidth(), 100);
  L->SetItemIndex(2);
  EXPECT_EQ(L->ItemIndex(), 2);
  L->SetItemIndex(7);  // outside the list: nothing selected
  EXPECT_EQ(L->ItemIndex(), -1);
  L->SetItemIndex(2);
  L->Items()->Delete(2);
  EXPECT_EQ(L->ItemIndex(), -1);
}

TEST_F(ComboBoxes, TheDropDownListPicksAnItemAndClosesOnEscapeOrAClickOutside) {
  auto* C = Make<TComboBox>(10, 10, 150, 21);
  C->SetStyle(csDropDownList);
  C->Items()->SetItems({"red", "green", "blue", "cyan"});
  C->SetDropDownCount(3);
  std::vector<std::string> Log;
  C->OnChange = [&](TObject*) { Log.push_back("change " + C->Text()); };
  C->OnSelect = [&](TObject*) { Log.push_back("select " + std::to_string(C->ItemIndex())); };
  ShowForm();

  ClickAt(C, 30, 10);
  ASSERT_TRUE(C->DroppedDown());
  TCustomListBox* List = C->DropList();
  ASSERT_NE(List, nullptr);
  EXPECT_TRUE(IsWindowVisible(List->Handle()));
  // Right below the combo box, as wide, three rows high (plus the border).
  EXPECT_EQ(List->BoundsRect(), Bounds(110, 131, 150, 3 * 16 + 2));
  EXPECT_EQ(C->ItemIndex(), -1);

  // The mouse follows the items; releasing on one picks it.
  const TPoint Item2 = List->ClientToScreen({40, 2 * 16 + 4});
  headless::MouseMove(Item2.X, Item2.Y);
  Pump();
  EXPECT_EQ(List->ItemIndex(), 2);
  headless::Click(Item2.X, Item2.Y);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->ItemIndex(), 2);
  EXPECT_EQ(C->Text(), "blue");
  EXPECT_EQ(Log, (std::vector<std::string>{"change blue", "select 2"}));
  EXPECT_TRUE(C->Focused());

  // Escape closes without a change; so does a press outside.
  ClickAt(C, 30, 10);
  ASSERT_TRUE(C->DroppedDown());
  Key(VK_DOWN);
  EXPECT_EQ(C->DropList()->ItemIndex(), 3);
  Key(VK_ESCAPE);
  EXPECT_FALSE(C->DroppedDown());
  ClickAt(C, 30, 10);
  ASSERT_TRUE(C->DroppedDown());
  headless::Click(500, 400);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->ItemIndex(), 2);
  EXPECT_EQ(Log.size(), 2u);

  // Keys: arrows select directly, F4 opens, Return takes the highlighted item.
  Key(VK_UP);
  EXPECT_EQ(C->Text(), "green");
  Key(0x73);
  ASSERT_TRUE(C->DroppedDown());
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), "red");
  EXPECT_EQ(Log, (std::vector<std::string>{"change blue", "select 2", "change green", "select 1",
                                           "change red", "select 0"}));
}

TEST_F(ComboBoxes, TextSelectsTheMatchingItemOrNone) {
  auto* C = Make<TComboBox>(10, 10, 150, 21);
  C->Items()->SetItems({"150", "200", "400"});
  int Changes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  const struct {
    TComboBoxStyle Style;
    const char* Text;
    int Index;
    const char* Shown;
  } Cases[] = {
      {csDropDownList, "400", 2, "400"},
      {csDropDownList, "401", -1, ""},
      {csDropDown, "200", 1, "200"},
      {csDropDown, "201", -1, "201"},
  };
  for (const auto& T : Cases) {
    C->SetStyle(T.Style);
    C->SetItemIndex(0);
    C->SetText(T.Text);
    EXPECT_EQ(C->ItemIndex(), T.Index) << T.Text;
    EXPECT_EQ(C->Text(), T.Shown) << T.Text;
  }
  // The selection follows its item when the list changes, and goes with it.
  C->SetStyle(csDropDownList);
  C->SetItemIndex(2);
  C->Items()->Insert(0, "100");
  EXPECT_EQ(C->ItemIndex(), 3);
  C->Items()->Delete(3);
  EXPECT_EQ(C->ItemIndex(), -1);
  EXPECT_EQ(C->Text(), "");
  EXPECT_EQ(Changes, 0);  // code changes raise no event

  // Typing into the editable kind changes the text and follows the items.
  C->SetStyle(csDropDown);
  C->SetText("");
  ShowForm();
  C->SetFocus();
  for (char Ch : std::string("40\b20")) headless::Char(static_cast<unsigned char>(Ch));
  Pump();
  EXPECT_EQ(C->Text(), "420");
  EXPECT_EQ(C->ItemIndex(), -1);
  headless::Char('\b');
  headless::Char('0');
  headless::Char('\b');
  Pump();
  EXPECT_EQ(C->Text(), "42");
  EXPECT_EQ(Changes, 8);
  // Characters above ASCII arrive whole, also when their low byte is a backspace (U+0108)
  // or another control code (U+0105); backspace takes one whole character away.
  for (unsigned Ch : {0x108u, 0x105u, 0x416u, 0x20ACu, 0x05u}) headless::Char(Ch);
  headless::Char('\b');
  Pump();
  EXPECT_EQ(C->Text(), "42\u0108\u0105\u0416");
}

TEST_F(ComboBoxes, FormDataAppliesTheIndexOnceTheItemsAreRead) {
  const std::string Text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  ClientWidth = 200\n"
      "  ClientHeight = 100\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object ComboBox1: TComboBox\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 145\n"
      "    Height = 21\n"
      "    Style = csDropDownList\n"
      "    DropDownCount = 14\n"
      "    ItemHeight = 13\n"
      "    ItemIndex = 1\n"
      "    TabOrder = 0\n"
      "    Items.Strings = (\n"
      "      'Default'\n"
      "      'Rotate 90')\n"
      "  end\n"
      "  object ListBox1: TListBox\n"
      "    Left = 8\n"
      "    Top = 40\n"
      "    Width = 121\n"
      "    Height = 50\n"
      "    BorderStyle = bsNone\n"
      "    ItemIndex = 0\n"
      "    TabOrder = 1\n"
      "    Items.Strings = (\n"
      "      'one')\n"
      "  end\n"
      "end\n";
  TComboBox Probe;  // publishes the classes
  std::unique_ptr<TComponent> Root(ReadComponentText(Text));
  auto* C = dynamic_cast<TComboBox*>(Root->FindComponent("ComboBox1"));
  auto* L = dynamic_cast<TListBox*>(Root->FindComponent("ListBox1"));
  ASSERT_NE(C, nullptr);
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(C->ItemIndex(), 1);
  EXPECT_EQ(C->Text(), "Rotate 90");
  EXPECT_EQ(C->DropDownCount(), 14);
  EXPECT_EQ(L->ItemIndex(), 0);
  EXPECT_EQ(L->BorderStyle(), bsNone);
  // Written back in the properties' own order, the text of the list included.
  const std::string Want =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  ClientWidth = 200\n"
      "  ClientHeight = 100\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object ComboBox1: TComboBox\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 145\n"
      "    Height = 21\n"
      "    TabOrder = 0\n"
      "    Style = csDropDownList\n"
      "    DropDownCount = 14\n"
      "    ItemHeight = 13\n"
      "    ItemIndex = 1\n"
      "    Text = 'Rotate 90'\n"
      "    Items.Strings = (\n"
      "      'Default'\n"
      "      'Rotate 90')\n"
      "  end\n"
      "  object ListBox1: TListBox\n"
      "    Left = 8\n"
      "    Top = 40\n"
      "    Width = 121\n"
      "    Height = 50\n"
      "    TabOrder = 1\n"
      "    BorderStyle = bsNone\n"
      "    Items.Strings = (\n"
      "      'one')\n"
      "    ItemIndex = 0\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(WriteComponentText(Root.get()), Want);
}

}  // namespace
}  // namespace lx
