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

class TCustomListBox : public TCustomControl {
 public:
  LX_CLASS(TCustomListBox)
  explicit TCustomListBox(TComponent* AOwner = nullptr);
  ~TCustomListBox() override;

  TStringList* Items() const { return FItems.get(); }
  void SetItems(TStringList* Value) { FItems->Assign(Value); }
  int Count() const { return FItems->Count(); }
  void Clear() { FItems->Clear(); }
  // -1: nothing selected. Setting it scrolls the item into view and raises no event.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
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
  void Loaded() override;
  // The user moved the selection (mouse or keys).
  virtual void SelectionChanged() { Click(); }
  // Moves the selection on behalf of the user; raises SelectionChanged when it changes.
  void UserSelect(int Index);
  void MakeVisible(int Index);
  int ScrollBarWidth() const;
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

class TListBox : public TCustomListBox {
 public:
  LX_CLASS(TListBox)
  explicit TListBox(TComponent* AOwner = nullptr) : TCustomListBox(AOwner) {}
};

// The values of Style keep the platform's order: 0 a drop-down with an editable field, 1 a
// simple (always open) list, 2 a drop-down list, 3 and 4 owner-drawn lists.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBoxDropList;

class TCustomComboBox : public TCustomControl {
 public:
  LX_CLASS(TCustomComboBox)
  explicit TCustomComboBox(TComponent* AOwner = nullptr);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStringList* Items() const { return FItems.get(); }
  void SetItems(TStringList* Value) { FItems->Assign(Value); }
  // Setting it (or Text) raises no event; Text follows the selected item.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value < 1 ? 1 : Value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // The popup list while dropped down (null otherwise).
  TCustomListBox* DropList() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool WantsKey(WORD Key) const override;
  void Loaded() override;
  virtual void Change();
  virtual void Select();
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

class TComboBox : public TCustomComboBox {
 public:
  LX_CLASS(TComboBox)
  explicit TComboBox(TComponent* AOwner = nullptr) : TCustomComboBox(AOwner) {}
};

}  // namespace lx
