// List boxes and combo boxes: a scrolling list of strings with one selected item, and a field
// that shows one of its items and drops its list down in a popup window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/strings_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace lx {

// Publishes the list and combo boxes for form data and registers their classes (part of the
// library's start-up).
void RegisterListControlClasses();

// A scrolling list of strings with one selected item; arrows, paging, wheel and mouse select.
class TCustomListBox : public TCustomControl {
 public:
  LX_CLASS(TCustomListBox)
  // Makes an empty list box with a single-line border; AOwner (if any) frees it.
  explicit TCustomListBox(TComponent* AOwner = nullptr);
  ~TCustomListBox() override;

  // The list's strings; owned by the list box, changes repaint it.
  TStringList* Items() const { return FItems.get(); }
  // Copies Value's strings into the list.
  void SetItems(TStringList* Value) { FItems->Assign(Value); }
  // The number of items.
  int Count() const { return FItems->Count(); }
  // Removes every item (the selection goes with them).
  void Clear() { FItems->Clear(); }
  // -1: nothing selected. Setting it scrolls the item into view and raises no event.
  int ItemIndex() const { return FItemIndex; }
  // Selects an item; out-of-range values select nothing (-1). While loading it waits for the items.
  void SetItemIndex(int Value);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  // Scrolls so that item Value is the first shown, clamped so the list stays filled.
  void SetTopIndex(int Value);
  // Height of one item in pixels.
  int ItemHeight() const { return FItemHeight; }
  // Sets the item height in pixels; values below 1 are ignored.
  void SetItemHeight(int Value);
  // Whether the list has a single-line frame (bsSingle) or none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // Sets the frame; any style but bsSingle means none.
  void SetBorderStyle(TBorderStyle Value);

  // The item under a client point; -1 (Existing) or the item after the last one when none.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  // The rectangle of an item in client coordinates (it may lie outside the client area).
  TRect ItemRect(int Index) const;
  // How many whole items fit.
  int VisibleItems() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD Key) const override;
  // Applies the selection that form data set before the items were read.
  void Loaded() override;
  // The user moved the selection (mouse or keys).
  virtual void SelectionChanged() { Click(); }
  // Moves the selection on behalf of the user; raises SelectionChanged when it changes.
  void UserSelect(int Index);
  // Scrolls just far enough that item Index is shown; nothing for -1.
  void MakeVisible(int Index);
  // Width of the scroll bar in pixels, 0 when every item fits.
  int ScrollBarWidth() const;
  // Keeps the selection and scroll position valid after the items changed, and repaints.
  virtual void ItemsChanged();

  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  int FPendingIndex = -1;
  int FTopIndex = 0;
  int FItemHeight = 16;
  TBorderStyle FBorderStyle = bsSingle;
  // The last press, to tell a double click (a second press on the same item soon after).
  int FLastDownItem = -1;
  std::uint64_t FLastDownTick = 0;
};

// The list box that form data creates by name.
class TListBox : public TCustomListBox {
 public:
  LX_CLASS(TListBox)
  // Makes an empty list box; AOwner (if any) frees it.
  explicit TListBox(TComponent* AOwner = nullptr) : TCustomListBox(AOwner) {}
};

// The values of Style keep the platform's order: 0 a drop-down with an editable field, 1 a
// simple (always open) list, 2 a drop-down list, 3 and 4 owner-drawn lists.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBoxDropList;

// A field that shows one item and drops its list down in a popup; editable in csDropDown.
class TCustomComboBox : public TCustomControl {
 public:
  LX_CLASS(TCustomComboBox)
  // Makes an empty drop-down combo box showing 8 rows; AOwner (if any) frees it.
  explicit TCustomComboBox(TComponent* AOwner = nullptr);
  ~TCustomComboBox() override;

  // Whether the field is editable and how the list opens.
  TComboBoxStyle Style() const { return FStyle; }
  // Sets the style and repaints; a drop-down list clears text that names no item.
  void SetStyle(TComboBoxStyle Value);
  // The items to choose from; owned by the combo box.
  TStringList* Items() const { return FItems.get(); }
  // Copies Value's strings into the items.
  void SetItems(TStringList* Value) { FItems->Assign(Value); }
  // Setting it (or Text) raises no event; Text follows the selected item.
  int ItemIndex() const { return FItemIndex; }
  // Selects an item and shows its text; out-of-range values select nothing. Raises no event.
  void SetItemIndex(int Value);
  // How many rows the dropped-down list shows at most.
  int DropDownCount() const { return FDropDownCount; }
  // Sets the number of rows shown when dropped down; values below 1 count as 1.
  void SetDropDownCount(int Value) { FDropDownCount = Value < 1 ? 1 : Value; }
  // Height of one item in pixels.
  int ItemHeight() const { return FItemHeight; }
  // Sets the item height in pixels; values below 1 are ignored.
  void SetItemHeight(int Value);
  // Whether the list is dropped down now.
  bool DroppedDown() const;
  // Opens the list below the field (above when there is no room) or closes it without choosing.
  void SetDroppedDown(bool Value);
  // The popup list while dropped down (null otherwise).
  TCustomListBox* DropList() const;

  // Raised when the user changes the text or the selected item.
  TNotifyEvent OnChange;
  // Raised when the user picks an item from the list or with the keys.
  TNotifyEvent OnSelect;
  // Raised just before the list drops down.
  TNotifyEvent OnDropDown;
  // Raised after the list closed, chosen or not.
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool WantsKey(WORD Key) const override;
  // Applies the item index or text that form data set before the items were read.
  void Loaded() override;
  // Raises OnChange.
  virtual void Change();
  // Raises OnSelect.
  virtual void Select();
  // The drop-down button's rectangle at the right of the client area.
  TRect ButtonRect() const;

 private:
  friend class TComboBoxDropList;
  void ItemsChanged();
  void TextChanged();
  // The user picked Index (from the list or with the keys): selection, then OnChange and
  // OnSelect when it differs.
  void UserSelect(int Index);
  void CloseUp(bool Accept);

  TComboBoxStyle FStyle = csDropDown;
  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  int FPendingIndex = -1;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  bool FSettingText = false;
  unsigned FTypedChar = 0;      // the whole character of the WM_CHAR being handled
  unsigned FHighSurrogate = 0;  // the first half of a character beyond U+FFFF, while typed
  std::unique_ptr<TComboBoxDropList> FDropList;
};

// The combo box that form data creates by name.
class TComboBox : public TCustomComboBox {
 public:
  LX_CLASS(TComboBox)
  // Makes an empty combo box; AOwner (if any) frees it.
  explicit TComboBox(TComponent* AOwner = nullptr) : TCustomComboBox(AOwner) {}
};

}  // namespace lx
