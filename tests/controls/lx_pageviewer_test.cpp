// The page viewer: page changes with their transition and event, page creation and naming,
// freeing and deleting pages, inserting before the shown page, loading from form data, and
// references that survive the components they point to.
#include "controls/lx_pageviewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx_panel.h"
#include "imagelists/lx_pngimagelist.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics_registrations.h"
#include "platform/graphics/jpeg.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/timer.h"
#include "support/headless_screen.h"

namespace lx {
namespace {

std::unique_ptr<TBitmap> Solid(int W, int H, TColor C) {
  // A 24-bit bitmap filled with a single colour, used as a page picture.
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(C);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

void SaveShot(const std::string& Name) {
  // Does nothing unless LX_SHOT_DIR is set. When it is set, the screen is saved there under Name.
  if (const char* Dir = std::getenv("LX_SHOT_DIR"))
    headless::SaveScreenShot(std::string(Dir) + "/" + Name);
}

// A form on the headless screen with a 200 x 150 viewer whose pages take red, green and blue
// pictures from an image list.
class PageViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    Session = std::make_unique<testing_support::THeadlessSession>(640, 480);
    Form = std::make_unique<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(50, 40, 260, 200);
    Form->SetColor(clWhite);
    Images = new TlxImageList(Form.get());
    // Pictures 0..3 are red, lime, blue and yellow. Shown() can then tell which page is on screen
    // by its colour.
    for (TColor C : {clRed, clLime, clBlue, clYellow}) {
      auto B = Solid(20, 20, C);
      Images->Images()->Add()->Picture()->SetGraphic(B.get());
    }
    V = new TlxPageViewer(Form.get());
    V->SetParent(Form.get());
    V->SetBounds(10, 10, 200, 150);
    // Fuchsia is what the viewer shows when no page is visible.
    V->SetColor(clFuchsia);
    V->SetBGImages(Images);
    V->OnChangePage = [this](TObject* Sender) {
      EXPECT_EQ(Sender, V);
      // Records the page index as it is when the event fires.
      Events.push_back("change " + std::to_string(V->PageIndex()));
    };
    Form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    Session.reset();
  }

  // N pages at run time, page i with picture i.
  std::vector<TlxPageViewerPage*> AddPages(int N) {
    std::vector<TlxPageViewerPage*> Pages;
    for (int I = 0; I < N; ++I) {
      TlxPageViewerPage* P = V->Pages()->Add()->Page();
      P->SetBGImageIndex(I);
      Pages.push_back(P);
    }
    Application->ProcessMessages();
    // Clears the events from adding the pages, so tests only see the events they cause.
    Events.clear();
    return Pages;
  }
  // The default point is the centre of the 200 x 150 viewer.
  TColor Shown(int X = 100, int Y = 75) { return testing_support::ControlColor(V, X, Y); }
  // The pages of Pages that are visible.
  std::vector<TlxPageViewerPage*> Visible() const {
    std::vector<TlxPageViewerPage*> Out;
    for (int I = 0; I < V->Pages()->Count(); ++I) {
      TlxPageViewerPage* P = V->Pages()->Items(I)->Page();
      if (P != nullptr && P->Visible()) Out.push_back(P);
    }
    return Out;
  }

  std::unique_ptr<testing_support::THeadlessSession> Session;
  std::unique_ptr<TForm> Form;
  TlxImageList* Images = nullptr;
  TlxPageViewer* V = nullptr;
  std::vector<std::string> Events;
};

TEST_F(PageViewer, ANewViewerShowsItsColour) {
  EXPECT_EQ(V->PageIndex(), -1);
  EXPECT_EQ(V->Pages()->Count(), 0);
  EXPECT_EQ(V->ActivePage(), nullptr);
  EXPECT_FALSE(V->TabStop());
  EXPECT_EQ(Shown(), clFuchsia);
  TlxPageViewer Fresh;
  EXPECT_EQ(Fresh.Width(), 300);
  EXPECT_EQ(Fresh.Height(), 300);
}

TEST_F(PageViewer, AddingPagesNamesAndShowsThem) {
  TlxPageViewerPage* First = V->Pages()->Add()->Page();
  ASSERT_NE(First, nullptr);
  // Pages are numbered in the order they are made. The form owns them, not the viewer.
  EXPECT_EQ(First->Name(), "lxPageViewerPage1");
  EXPECT_EQ(First->Owner(), Form.get());
  EXPECT_EQ(First->PageViewer(), V);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->ActivePage(), First);
  TlxPageViewerPage* Second = V->Pages()->Add()->Page();
  EXPECT_EQ(Second->Name(), "lxPageViewerPage2");
  // Each Add makes the new page the shown one and hides the previous page.
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_FALSE(First->Visible());
  EXPECT_TRUE(Second->Visible());
  EXPECT_EQ(Second->BoundsRect(), Rect(0, 0, 200, 150));

  // CreatePage alone: a named, visible child outside Pages that page changes leave alone.
  TlxPageViewerPage* Loose = V->CreatePage();
  // The loose page takes the next number but stays out of Pages. Selecting it or deleting it
  // leaves Pages and PageIndex unchanged.
  EXPECT_EQ(Loose->Name(), "lxPageViewerPage3");
  EXPECT_EQ(Loose->Parent(), V);
  EXPECT_TRUE(Loose->Visible());
  EXPECT_EQ(V->Pages()->Count(), 2);
  EXPECT_EQ(V->ActivePage(), Second);
  V->SetPageIndex(0);
  EXPECT_TRUE(Loose->Visible());
  V->SetActivePage(Loose);  // not in Pages: nothing
  EXPECT_EQ(V->PageIndex(), 0);
  delete Loose;
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->Pages()->Count(), 2);
}

TEST_F(PageViewer, PageChangePlaysItsTransitionAfterTheEvent) {
  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetTime(400);
  std::vector<TlxPageViewerPage*> P = AddPages(3);
  V->SetPageIndex(1);
  Application->ProcessMessages();
  Events.clear();
  EXPECT_EQ(Shown(), clLime);
  V->SetAnimation(&Ani);

  int Starts = 0;
  Ani.OnStart = [&](TObject*) { ++Starts; };
  // 3 equals Count, one past the last page. All three indices are ignored, with no event and no
  // transition.
  for (int Bad : {5, -1, 3}) V->SetPageIndex(Bad);
  EXPECT_EQ(V->PageIndex(), 1);
  EXPECT_EQ(Starts, 0);
  EXPECT_TRUE(Events.empty());

  TColor AtStart = clNone, Middle = clNone;
  TTimer Probe(nullptr);
  Probe.SetEnabled(false);
  // 200 ms is half of the 400 ms fade. The probe is enabled from OnStart, so it samples the middle
  // of the transition.
  Probe.SetInterval(200);
  Probe.SetOnTimer([&](TObject*) {
    Probe.SetEnabled(false);
    Middle = Shown();
    SaveShot("pageviewer_50.png");
  });
  Ani.OnStart = [&](TObject*) {
    ++Starts;
    Events.push_back("start");
    // Only the first transition arms the probe and records the start colour.
    if (Starts > 1) return;
    AtStart = Shown();
    SaveShot("pageviewer_0.png");
    Probe.SetEnabled(true);
  };
  // The call returns only after the transition has played. The probe fires during it, and the
  // screen already shows blue right after.
  V->SetPageIndex(2);
  SaveShot("pageviewer_100.png");
  EXPECT_EQ(Events, (std::vector<std::string>{"change 2", "start"}));
  EXPECT_EQ(AtStart, clLime);  // 0 percent: the old page
  // 50 percent: halfway from green to blue.
  const int Green = (Middle >> 8) & 0xFF, Blue = (Middle >> 16) & 0xFF;
  EXPECT_GT(Green, 90) << std::hex << Middle;
  EXPECT_LT(Green, 166) << std::hex << Middle;
  EXPECT_GT(Blue, 90) << std::hex << Middle;
  EXPECT_LT(Blue, 166) << std::hex << Middle;
  EXPECT_EQ(Shown(), clBlue);  // 100 percent
  EXPECT_FALSE(P[1]->Visible());
  EXPECT_TRUE(P[2]->Visible());
  EXPECT_EQ(V->ActivePage(), P[2]);
  // Passing nullptr asks whether any control is still frozen.
  EXPECT_FALSE(Ani.IsControlFrozen(nullptr));

  // The same index again: a transition, no event.
  Events.clear();
  V->SetPageIndex(2);
  EXPECT_EQ(Events, (std::vector<std::string>{"start"}));
  EXPECT_EQ(Starts, 2);

  // The animation is shared and busy with another control: no transition, the change happens.
  auto* Other = new TlxPanel(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(220, 10, 20, 20);
  // Freezing another control makes the shared animation busy. The page change then happens without
  // a transition, and the freeze stays on the other control.
  Ani.FreezeControl(Other, Rect(0, 0, 20, 20));
  Events.clear();
  V->SetPageIndex(0);
  EXPECT_EQ(Events, (std::vector<std::string>{"change 0"}));
  EXPECT_EQ(Ani.FreezedControl(), Other);
  Application->ProcessMessages();
  EXPECT_EQ(Shown(), clRed);
  // Releases the freeze before the panel and animation go away.
  Ani.Restore();
}

TEST_F(PageViewer, PagesLeavingKeepTheSelectionConsistent) {
  struct Case {
    const char* What;
    int Pages, ShownBefore, Removed;
    bool ByDelete;
    int WantIndex;  // -1: none shown
    int WantPage;   // the original number of the page shown, -1: none
    int WantEvents;
  };
  // Example: freeing the shown middle page of three leaves index 1, which now holds original page
  // 2, with one change event. Freeing an earlier page shifts the index from 2 to 1 on the same
  // page, with no event.
  const Case Cases[] = {
      {"free the shown middle page", 3, 1, 1, false, 1, 2, 1},
      {"free the shown last page", 3, 2, 2, false, 1, 1, 1},
      {"free an earlier page", 3, 2, 0, false, 1, 2, 0},
      {"free a later page", 3, 0, 2, false, 0, 0, 0},
      {"free the only page", 1, 0, 0, false, -1, -1, 0},
      {"delete the shown middle page", 3, 1, 1, true, 1, 2, 1},
      {"delete the shown last page", 3, 2, 2, true, 1, 1, 1},
      {"delete an earlier page", 3, 2, 0, true, 1, 2, 0},
      {"delete the only page", 1, 0, 0, true, -1, -1, 0},
  };
  TlxAnimation Ani;
  Ani.SetEffect("[ FADE ] - Fade");
  Ani.SetTime(100);
  int Starts = 0;
  Ani.OnStart = [&](TObject*) { ++Starts; };
  // Every case runs twice, the second time with a transition. A start is then expected exactly
  // when a change event is.
  for (bool Animated : {false, true})
    for (const Case& C : Cases) {
      SCOPED_TRACE(C.What + std::string(Animated ? " with a transition" : ""));
      // The animation is removed before the leftover pages are cleared, so clearing them plays
      // nothing.
      V->SetAnimation(nullptr);
      while (V->Pages()->Count() > 0) V->Pages()->Delete(0);
      std::vector<TlxPageViewerPage*> P = AddPages(C.Pages);
      V->SetPageIndex(C.ShownBefore);
      // The animation is attached only after the starting page is chosen, so only the removal can
      // start a transition.
      if (Animated) V->SetAnimation(&Ani);
      Events.clear();
      Starts = 0;
      if (C.ByDelete)
        V->Pages()->Delete(C.Removed);
      else
        delete P[static_cast<std::size_t>(C.Removed)];
      Application->ProcessMessages();
      EXPECT_EQ(V->Pages()->Count(), C.Pages - 1);
      EXPECT_EQ(V->PageIndex(), C.WantIndex);
      EXPECT_EQ(static_cast<int>(Events.size()), C.WantEvents);
      EXPECT_EQ(Starts, Animated ? C.WantEvents : 0);
      EXPECT_FALSE(Ani.IsControlFrozen(nullptr));
      if (C.WantPage < 0) {
        EXPECT_EQ(V->ActivePage(), nullptr);
        EXPECT_TRUE(Visible().empty());
        EXPECT_EQ(Shown(), clFuchsia);
      } else {
        TlxPageViewerPage* Want = P[static_cast<std::size_t>(C.WantPage)];
        EXPECT_EQ(V->ActivePage(), Want);
        EXPECT_EQ(V->Pages()->Items(C.WantIndex)->Page(), Want);
        EXPECT_EQ(Visible(), (std::vector<TlxPageViewerPage*>{Want}));
        // The expected colour is picked by the page's original number.
        EXPECT_EQ(Shown(), (std::vector<TColor>{clRed, clLime, clBlue})[C.WantPage]);
      }
    }
}

TEST_F(PageViewer, InsertingBeforeTheShownPageShowsTheNewOne) {
  std::vector<TlxPageViewerPage*> P = AddPages(2);
  V->SetPageIndex(1);
  Events.clear();
  // Inserting before the shown page shows the new page at index 0 and fires one change event.
  TlxPageViewerItem* Item = V->Pages()->Insert(0);
  TlxPageViewerPage* New = Item->Page();
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(V->Pages()->Items(0), Item);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->ActivePage(), New);
  EXPECT_EQ(Visible(), (std::vector<TlxPageViewerPage*>{New}));
  EXPECT_EQ(Events, (std::vector<std::string>{"change 0"}));
  // Inserting at the shown place itself.
  V->SetPageIndex(2);
  // Pages are now [New, P0, P1] with P1 shown at index 2. Inserting at 2 shows the new page and
  // pushes P1 to index 3.
  TlxPageViewerPage* AtShown = V->Pages()->Insert(2)->Page();
  EXPECT_EQ(V->PageIndex(), 2);
  EXPECT_EQ(V->ActivePage(), AtShown);
  EXPECT_EQ(Visible(), (std::vector<TlxPageViewerPage*>{AtShown}));
  EXPECT_EQ(V->Pages()->Items(3)->Page(), P[1]);
}

TEST_F(PageViewer, PagesKeepTheViewersFullAreaAndPaintTheirSource) {
  std::vector<TlxPageViewerPage*> P = AddPages(1);
  TlxPageViewerPage* Page = P[0];
  Page->SetAlign(alNone);
  Page->SetBounds(5, 5, 50, 50);
  // A page ignores alNone and its own bounds, and keeps the viewer's whole client area.
  EXPECT_EQ(Page->BoundsRect(), Rect(0, 0, 200, 150));
  V->SetBounds(10, 10, 180, 140);
  Application->ProcessMessages();
  EXPECT_EQ(Page->BoundsRect(), Rect(0, 0, 180, 140));
  EXPECT_EQ(Shown(), clRed);
  Page->SetColor(clTeal);
  // Without the viewer's image list, the page paints its own colour.
  V->SetBGImages(nullptr);
  Page->Invalidate();
  Application->ProcessMessages();
  EXPECT_EQ(Shown(), clTeal);
  // A page detached from its viewer no longer uses the viewer's images, even after they are set
  // again.
  Page->SetPageViewer(nullptr);
  V->SetBGImages(Images);
  Page->Invalidate();
  Application->ProcessMessages();
  EXPECT_EQ(Shown(), clTeal);  // without a viewer: the page's colour
}

TEST_F(PageViewer, ReferencesSurviveTheirTargets) {
  // A list and an animation owned by another form, freed while a panel and the viewer use them.
  auto Other = std::make_unique<TForm>();
  auto* List = new TlxImageList(Other.get());
  auto B = Solid(10, 10, clGreen);
  List->Images()->Add()->Picture()->SetGraphic(B.get());
  auto* Ani = new TlxAnimation(Other.get());
  Ani->SetEffect("[ FADE ] - Fade");
  auto* Collection = new TPictureCollection(Other.get());
  auto* Panel = new TlxPanel(Form.get());
  Panel->SetParent(Form.get());
  Panel->SetBounds(215, 10, 40, 40);
  Panel->SetBGImageList(List);
  Panel->SetBGImageIndex(0);
  Panel->SetBGChangeAnimation(Ani);
  std::vector<TlxPageViewerPage*> P = AddPages(2);
  V->SetBGImages(List);
  V->SetAnimation(Ani);
  V->SetBGImageCollection(Collection);
  Application->ProcessMessages();
  // Freeing the other form frees the list, the animation and the collection. Every reference to
  // them must be cleared.
  Other.reset();
  EXPECT_EQ(V->BGImages(), nullptr);
  EXPECT_EQ(V->Animation(), nullptr);
  EXPECT_EQ(V->BGImageCollection(), nullptr);
  EXPECT_EQ(Panel->BGImageList(), nullptr);
  EXPECT_EQ(Panel->BGChangeAnimation(), nullptr);
  // Page and picture changes must still run with the freed references cleared.
  V->SetPageIndex(0);
  Panel->SetBGImageIndex(0);
  Application->ProcessMessages();

  // A page that lives on after its viewer (moved onto the form) forgets it.
  TlxPageViewerPage* Moved = P[1];
  Moved->SetParent(Form.get());
  delete V;
  // V is cleared so nothing later reaches the freed viewer.
  V = nullptr;
  EXPECT_EQ(Moved->PageViewer(), nullptr);
  Moved->Invalidate();
  Application->ProcessMessages();
  // The moved page must still paint after its viewer is gone before it is freed.
  delete Moved;
}

TEST_F(PageViewer, WhileDesigningItemsMakePagesAndDeletedOnesGoAtTheNextUpdate) {
  V->SetDesigning(true);
  // Calls the base TCollection::Add instead of the viewer's own Add. In design mode, the new item
  // still gets a page that is named and shown.
  TlxPageViewerItem* Item = static_cast<TlxPageViewerItem*>(V->Pages()->TCollection::Add());
  TlxPageViewerPage* Page = Item->Page();
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(Page->Name(), "lxPageViewerPage1");
  EXPECT_EQ(V->ActivePage(), Page);
  TlxPageViewerPage* Second = V->Pages()->Add()->Page();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(V->PageIndex(), 1);
  V->Pages()->Delete(1);
  // Once Delete returns, the page is gone from the form and DestroyPage holds nothing.
  EXPECT_EQ(Form->FindComponent("lxPageViewerPage2"), nullptr);
  EXPECT_EQ(V->Pages()->DestroyPage, nullptr);
  EXPECT_EQ(V->PageIndex(), 0);
  EXPECT_EQ(V->ActivePage(), Page);
  EXPECT_TRUE(Page->Visible());
  // Turns design mode off again before teardown.
  V->SetDesigning(false);
}

// ---- Form data ---------------------------------------------------------------------------------

class TViewerForm : public TForm {
 public:
  LX_CLASS(TViewerForm)
  explicit TViewerForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
};

class PageViewerFormData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers TViewerForm's properties, with TForm as parent, and its name. ReadComponentText
    // can then create it from "TViewerForm".
    Published<TViewerForm>("TViewerForm").Parent("TForm");
    RegisterClass<TViewerForm>("TViewerForm");
  }
  // Props are placed before Pages, so their reading order relative to the pages is fixed for every
  // case.
  static std::string Viewer(const std::string& Props) {
    return "object ViewerForm1: TViewerForm\n"
           "  ClientWidth = 200\n"
           "  ClientHeight = 150\n"
           "  object lxPageViewer1: TlxPageViewer\n"
           "    Left = 0\n"
           "    Top = 0\n"
           "    Width = 200\n"
           "    Height = 150\n" +
           Props +
           "    Pages = <\n"
           "      item\n"
           "        Page = lxPageViewerPage1\n"
           "      end\n"
           "      item\n"
           "        Page = lxPageViewerPage2\n"
           "      end\n"
           "      item\n"
           "        Page = lxPageViewerPage3\n"
           "      end>\n"
           "    object lxPageViewerPage1: TlxPageViewerPage\n"
           "      BGImageIndex = 0\n"
           "    end\n"
           "    object lxPageViewerPage2: TlxPageViewerPage\n"
           "      BGImageIndex = 1\n"
           "    end\n"
           "    object lxPageViewerPage3: TlxPageViewerPage\n"
           "      BGImageIndex = 2\n"
           "    end\n"
           "  end\n"
           "end\n";
  }
  static TlxPageViewerPage* PageOf(TComponent* Root, int N) {
    return dynamic_cast<TlxPageViewerPage*>(
        Root->FindComponent("lxPageViewerPage" + std::to_string(N)));
  }
};

TEST_F(PageViewerFormData, TheShownPageAfterLoading) {
  struct Case {
    const char* Props;
    int WantIndex;
  };
  const Case Cases[] = {
      {"    PageIndex = 0\n    ActivePage = lxPageViewerPage3\n", 2},
      {"    PageIndex = 1\n", 1},
      {"    ActivePage = lxPageViewerPage1\n", 0},
      {"    PageIndex = 7\n", -1},
      {"", -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Props);
    std::unique_ptr<TComponent> Root(ReadComponentText(Viewer(C.Props)));
    auto* V = dynamic_cast<TlxPageViewer*>(Root->FindComponent("lxPageViewer1"));
    ASSERT_NE(V, nullptr);
    EXPECT_EQ(V->PageIndex(), C.WantIndex);
    for (int N = 1; N <= 3; ++N) {
      TlxPageViewerPage* P = PageOf(Root.get(), N);
      ASSERT_NE(P, nullptr);
      EXPECT_EQ(P->PageViewer(), V);
      // Only the shown page is visible. Every loaded page must know its viewer.
      EXPECT_EQ(P->Visible(), N - 1 == C.WantIndex) << N;
    }
    EXPECT_EQ(V->ActivePage(), C.WantIndex >= 0 ? PageOf(Root.get(), C.WantIndex + 1) : nullptr);
  }
}

TEST_F(PageViewerFormData, BothListsAndTheViewerWriteBackTheSameText) {
  TViewerForm Form;
  Form.SetName("ViewerForm1");
  Form.SetClientWidth(220);
  Form.SetClientHeight(160);
  auto* Pictures = new TlxImageList(&Form);
  Pictures->SetName("lxImageList1");
  auto Blue = Solid(6, 4, clBlue);
  TJPEGImage Jpeg;
  Jpeg.Assign(Blue.get());
  TlxPngImage Png;
  Png.Assign(Blue.get());
  // Three items with a JPEG, a bitmap and a PNG of the same picture exercise each graphic's stored
  // form and the item tags.
  Pictures->Images()->Add()->Picture()->SetGraphic(&Jpeg);
  TlxImageItem* Bmp = Pictures->Images()->Add();
  Bmp->Picture()->SetGraphic(Blue.get());
  Bmp->SetTag(12);
  TlxImageItem* PngItem = Pictures->Images()->Add();
  PngItem->Picture()->SetGraphic(&Png);
  PngItem->SetTag(-3);
  auto* Glyphs = new TlxPngImageList(&Form);
  Glyphs->SetName("lxPngImageList1");
  Glyphs->SetPngWidth(8);
  Glyphs->SetPngHeight(8);
  TlxPngImage Glyph;
  Glyph.CreateBlank(COLOR_RGBALPHA, 8, 8, 8);
  Glyphs->PngImages()->Add()->SetPngImage(&Glyph);
  auto* Fade = new TlxAnimation(&Form);
  Fade->SetName("Fade");
  auto* V = new TlxPageViewer(&Form);
  V->SetName("lxPageViewer1");
  V->SetParent(&Form);
  V->SetBounds(0, 0, 220, 160);
  V->SetBGImages(Pictures);
  // ForceControlUpdate is switched on so it appears in the written text, as the check list below
  // expects.
  V->SetForceControlUpdate(true);
  for (int I = 0; I < 3; ++I) V->Pages()->Add()->Page()->SetBGImageIndex(I);
  V->Pages()->Items(2)->Page()->SetBGDrawType(lxBGStretch);
  V->SetPageIndex(1);
  V->SetAnimation(Fade);

  const std::string Text = WriteComponentText(&Form);
  for (const char* Want :
       {"Tag = 12", "Tag = -3", "PngWidth = 8", "PngImage.Data = {",
        "ActivePage = lxPageViewerPage2", "PageIndex = 1", "BGImages = lxImageList1",
        "Page = lxPageViewerPage3", "BGDrawType = lxBGStretch", "ForceControlUpdate = True"})
    EXPECT_NE(Text.find(Want), std::string::npos) << Want << "\n" << Text.substr(0, 3000);
  std::unique_ptr<TComponent> Again(ReadComponentText(Text));
  // Reading and writing again must reproduce the text exactly. References must also resolve to the
  // components read back.
  EXPECT_EQ(WriteComponentText(Again.get()), Text);
  auto* V2 = dynamic_cast<TlxPageViewer*>(Again->FindComponent("lxPageViewer1"));
  ASSERT_NE(V2, nullptr);
  EXPECT_EQ(V2->PageIndex(), 1);
  EXPECT_EQ(V2->BGImages(), Again->FindComponent("lxImageList1"));
  EXPECT_EQ(V2->Animation(), Again->FindComponent("Fade"));
  auto* Glyphs2 = dynamic_cast<TlxPngImageList*>(Again->FindComponent("lxPngImageList1"));
  ASSERT_NE(Glyphs2, nullptr);
  EXPECT_EQ(Glyphs2->Count(), 1);
}

}  // namespace
}  // namespace lx
