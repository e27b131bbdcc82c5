// Page controls: a set of tab sheets, one shown at a time, chosen by clicking its tab.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace lx {

// Publishes the page controls and their tab sheets for form data and registers their classes (part
// of the library's start-up).
void RegisterPageControlClasses();

class TPageControl;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// One page of a page control; its Caption is the text of its tab.
class TTabSheet : public TCustomControl {
 public:
  LX_CLASS(TTabSheet)
  explicit TTabSheet(TComponent* AOwner = nullptr);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  // Makes the sheet a page of Value (also its parent), or of none.
  void SetPageControl(TPageControl* Value);
  // The position among the page control's pages (-1 without one).
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Hidden tabs take no room in the tab row; the page can still be made active in code.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  // The position among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;

  void SetParent(TWinControl* AParent) override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

class TPageControl : public TCustomControl {
 public:
  LX_CLASS(TPageControl)
  explicit TPageControl(TComponent* AOwner = nullptr);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows the page without asking OnChanging or raising OnChange (code decides).
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The active page's position among the visible tabs (-1: none).
  int TabIndex() const;
  void SetTabIndex(int Value);
  int TabHeight() const;
  // The tab rectangle of a visible tab, in client coordinates.
  TRect TabRect(int TabIndex);
  // The visible tab at a client point, or -1.
  int IndexOfTabAt(int X, int Y);
  // Where the pages lie, in client coordinates.
  TRect DisplayRect() const;
  // The next (or previous) page after Current with a visible tab, wrapping around.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
  // Moves to the next visible tab as the user would: OnChanging may refuse, then OnChange.
  void SelectNextPage(bool GoForward);

  // Asked before the user changes the page; clearing AllowChange keeps the old one.
  TTabChangingEvent OnChanging;
  // The user changed the page.
  TNotifyEvent OnChange;

  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD Key) const override;
  void AlignControls(TControl* AControl) override;
  void Loaded() override;
  virtual bool CanChange();
  virtual void Change();
  // The user picked a page: ask, show, tell.
  bool UserSelect(TTabSheet* Page);

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void ShowActivePage();
  std::vector<TTabSheet*> VisibleTabs() const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

}  // namespace lx
