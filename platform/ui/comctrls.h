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

// Handler asked before the user changes the page; clearing AllowChange keeps the old page.
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// One page of a page control; its Caption is the text of its tab.
class TTabSheet : public TCustomControl {
 public:
  LX_CLASS(TTabSheet)
  // Makes a 100 x 100 sheet with no page control yet; AOwner (if any) frees it.
  explicit TTabSheet(TComponent* AOwner = nullptr);
  ~TTabSheet() override;

  // The page control the sheet is a page of, or null.
  TPageControl* PageControl() const { return FPageControl; }
  // Makes the sheet a page of Value (also its parent), or of none.
  void SetPageControl(TPageControl* Value);
  // The position among the page control's pages (-1 without one).
  int PageIndex() const;
  // Moves the sheet to position Value among the pages (clamped); nothing without a page control.
  void SetPageIndex(int Value);
  // Hidden tabs take no room in the tab row; the page can still be made active in code.
  bool TabVisible() const { return FTabVisible; }
  // Shows or hides the sheet's tab and repaints the tab row.
  void SetTabVisible(bool Value);
  // The position among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;

  // Moves the sheet to a new parent; a page control parent makes it one of its pages.
  void SetParent(TWinControl* AParent) override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

// A set of tab sheets, one shown at a time below a row of tabs; keys and clicks switch pages.
class TPageControl : public TCustomControl {
 public:
  LX_CLASS(TPageControl)
  // Makes an empty 289 x 193 page control with a tab stop; AOwner (if any) frees it.
  explicit TPageControl(TComponent* AOwner = nullptr);
  ~TPageControl() override;

  // The number of pages, visible tabs or not.
  int PageCount() const { return static_cast<int>(FPages.size()); }
  // The page at Index; raises EListError out of range.
  TTabSheet* Pages(int Index) const;
  // The page shown, or null.
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows the page without asking OnChanging or raising OnChange (code decides).
  void SetActivePage(TTabSheet* Page);
  // Position of the shown page among the pages, or -1.
  int ActivePageIndex() const;
  // Shows the page at Value (out of range: none); as SetActivePage, no events.
  void SetActivePageIndex(int Value);
  // The active page's position among the visible tabs (-1: none).
  int TabIndex() const;
  // Shows the page of visible tab Value; out of range changes nothing. No events.
  void SetTabIndex(int Value);
  // Height of the tab row in pixels, from the font.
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

  // The pages in their order, then the other children, as form data writes them.
  void GetChildren(std::vector<TComponent*>& Children, TComponent* Root) const override;

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD Key) const override;
  void AlignControls(TControl* AControl) override;
  // Shows the first page when form data named none as active.
  void Loaded() override;
  // Asks OnChanging whether the user may leave the page; true without a handler.
  virtual bool CanChange();
  // Raises OnChange.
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
