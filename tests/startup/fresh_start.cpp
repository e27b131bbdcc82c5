// The library starts itself: in a process that has touched nothing of it, form data naming
// every class the library registers is read at once, whatever is looked up first. It runs as a
// program of its own so that no earlier test can have warmed a registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "animation/lx_ani.h"
#include "capture/lx_grab.h"
#include "engine/lx_effect.h"
#include "platform/core/classes.h"
#include "platform/core/formdata.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/extctrls.h"
#include "startup/lx_startup.h"

namespace lx {
namespace {

// One object of every registered class (the root is the form; the layered splash has a form of
// its own below), two pictures by class name.
const char* const kEverything =
    "object Form1: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  ClientWidth = 320\n"
    "  ClientHeight = 240\n"
    "  object AnimationList1: TlxAnimationList\n"
    "    object Animation1: TlxAnimation\n"
    "      Effect = '[ FADE ] - SmoothDiagonal'\n"
    "      Time = 800\n"
    "    end\n"
    "    object Animation2: TlxAnimation\n"
    "      Effect = '[ MANUAL ] - Push'\n"
    "      Rotation = krRotate90\n"
    "    end\n"
    "  end\n"
    "  object AnimationRec1: TlxAnimationRec\n"
    "    Effect = '[ SLIDE ] - Interlace'\n"
    "    TileCount = 4\n"
    "  end\n"
    "  object PngImage: TImage\n"
    "    Picture.Data = {\n"
    "      0B546C78506E67496D61676589504E470D0A1A0A0000000D4948445200000002\n"
    "      00000002080600000072B60D24000000154944415478DA63F8CFC0F01F081B18\n"
    "      80340830000043D3087978CE21CC0000000049454E44AE426082}\n"
    "  end\n"
    "  object JpegImage: TImage\n"
    "    Left = 40\n"
    "    Picture.Data = {\n"
    "      0A544A504547496D616765A5010000FFD8FFE000104A46494600010100000100\n"
    "      010000FFDB004300100B0C0E0C0A100E0D0E1211101318281A18161618312325\n"
    "      1D283A333D3C3933383740485C4E404457453738506D51575F626768673E4D71\n"
    "      797064785C656763FFC0000B08000C001001011100FFC4001F00000105010101\n"
    "      01010100000000000000000102030405060708090A0BFFC400B5100002010303\n"
    "      020403050504040000017D010203000411051221314106135161072271143281\n"
    "      91A1082342B1C11552D1F02433627282090A161718191A25262728292A343536\n"
    "      3738393A434445464748494A535455565758595A636465666768696A73747576\n"
    "      7778797A838485868788898A92939495969798999AA2A3A4A5A6A7A8A9AAB2B3\n"
    "      B4B5B6B7B8B9BAC2C3C4C5C6C7C8C9CAD2D3D4D5D6D7D8D9DAE1E2E3E4E5E6E7\n"
    "      E8E9EAF1F2F3F4F5F6F7F8F9FAFFDA0008010100003F005D3238744D2DAF668F\n"
    "      7EDC048C100BB1E8067F3FA0268D1E15821B8D4EFCE71BA691B0016279E3A0C9\n"
    "      27007A9A4D7F71D56CACF7B7D9D6059447DB796619F7E07E1CFA9A7788E30B6F\n"
    "      A55B8FF54EEEECB81C950A01FF00C78FE75FFFD9}\n"
    "  end\n"
    "  object Timer1: TTimer\n"
    "    Enabled = False\n"
    "  end\n"
    "  object OpenDialog1: TOpenDialog\n"
    "  end\n"
    "  object Frame1: TFrame\n"
    "    Left = 200\n"
    "    Width = 100\n"
    "    Height = 100\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Text = 'edit'\n"
    "  end\n"
    "  object Memo1: TMemo\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Caption = 'OK'\n"
    "  end\n"
    "  object CheckBox1: TCheckBox\n"
    "    Checked = True\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    BevelOuter = bvNone\n"
    "  end\n"
    "  object GroupBox1: TGroupBox\n"
    "  end\n"
    "  object ScrollBar1: TScrollBar\n"
    "    Kind = sbVertical\n"
    "  end\n"
    "  object ListBox1: TListBox\n"
    "    BorderStyle = bsNone\n"
    "  end\n"
    "  object ComboBox1: TComboBox\n"
    "  end\n"
    "  object PageControl1: TPageControl\n"
    "    ActivePage = TabSheet1\n"
    "    object TabSheet1: TTabSheet\n"
    "    end\n"
    "  end\n"
    "  object Shape1: TShape\n"
    "    Shape = stCircle\n"
    "  end\n"
    "  object PngImageView1: TlxPngImageView\n"
    "  end\n"
    "  object PngImagePanel1: TlxPngImagePanel\n"
    "  end\n"
    "  object Image1: TlxImage\n"
    "  end\n"
    "  object PaintBox1: TPaintBox\n"
    "  end\n"
    "  object ImageList1: TImageList\n"
    "  end\n"
    "  object PictureCollection1: TPictureCollection\n"
    "  end\n"
    "  object VirtualImageList1: TVirtualImageList\n"
    "    ImageCollection = PictureCollection1\n"
    "  end\n"
    "  object Label1: TLabel\n"
    "    Caption = 'Label1'\n"
    "  end\n"
    "  object AnimationForm1: TlxAnimationForm\n"
    "    ShowAnimation = Animation1\n"
    "  end\n"
    "  object lxImageList1: TlxImageList\n"
    "  end\n"
    "  object lxPngImageList1: TlxPngImageList\n"
    "  end\n"
    "  object lxPngImageStorage1: TlxPngImageStorage\n"
    "  end\n"
    "  object lxPanel1: TlxPanel\n"
    "    BGImageList = lxImageList1\n"
    "    object lxXLabel1: TlxXLabel\n"
    "      Caption = 'Glow'\n"
    "    end\n"
    "    object lxReflectLabel1: TlxReflectLabel\n"
    "      Caption = 'Mirror'\n"
    "    end\n"
    "    object lxButtonLabel1: TlxButtonLabel\n"
    "      Caption = 'Button label'\n"
    "    end\n"
    "    object lxPngXButton1: TlxPngXButton\n"
    "      PngImageStorage = lxPngImageStorage1\n"
    "    end\n"
    "  end\n"
    "  object lxToolBarEx1: TlxToolBarEx\n"
    "    Images = lxPngImageList1\n"
    "  end\n"
    "  object lxPageViewer1: TlxPageViewer\n"
    "    Pages = <\n"
    "      item\n"
    "        Page = lxPageViewerPage1\n"
    "      end>\n"
    "    object lxPageViewerPage1: TlxPageViewerPage\n"
    "    end\n"
    "  end\n"
    "end\n";

// A grabber of the program's own for every windowed control.
class TOwnGrabber : public TlxGrabber {
 public:
  LX_CLASS(TOwnGrabber)
  static std::optional<TlxGrabberControlClass> GetGrabberClassType() {
    return ControlClassOf<TWinControl>("TWinControl");
  }
};

// Death tests run first, so the child is forked from a process that has touched nothing.
TEST(FreshStartDeathTest, AGrabberRegisteredBeforeAnythingElseComesAfterTheStandardOne) {
  EXPECT_EXIT(
      {
        const bool Fresh = !Initialized();
        RegisterGrabberClass(GrabberClassOf<TOwnGrabber>());
        const std::vector<TlxGrabberClass>& List = GrabberClassList();
        // The list is searched from its end: the program's grabber wins.
        const bool Ordered = List.size() == 2 && List[0].ClassName == "TlxWControlGrabber" &&
                             List[1].ClassName == "TOwnGrabber";
        std::exit(Fresh && Ordered ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

void CollectClasses(const TComponent* C, std::set<std::string>& Out) {
  Out.insert(C->ClassName());
  for (int I = 0; I < C->ComponentCount(); ++I) CollectClasses(C->Components(I), Out);
}

TEST(FreshStart, FormDataNamingEveryClassIsReadWithNothingTouchedFirst) {
  ASSERT_FALSE(Initialized());
  std::unique_ptr<TComponent> Form(ReadComponentText(kEverything));
  ASSERT_TRUE(Initialized());
  ASSERT_NE(Form, nullptr);

  auto* List = dynamic_cast<TlxAnimationList*>(Form->FindComponent("AnimationList1"));
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->Count(), 2);
  EXPECT_EQ(List->Items(0)->Effect(), "[ FADE ] - SmoothDiagonal");
  EXPECT_EQ(List->Items(0)->Time(), 800);
  EXPECT_EQ(List->Items(1)->Rotation(), krRotate90);
  auto* Rec = dynamic_cast<TlxAnimationRec*>(Form->FindComponent("AnimationRec1"));
  ASSERT_NE(Rec, nullptr);
  EXPECT_EQ(Rec->TileCount(), 4);

  auto* Png = dynamic_cast<TImage*>(Form->FindComponent("PngImage"));
  ASSERT_NE(Png, nullptr);
  ASSERT_NE(Png->Picture()->Graphic(), nullptr);
  EXPECT_EQ(Png->Picture()->Graphic()->ClassName(), "TlxPngImage");
  EXPECT_EQ(Png->Picture()->Width(), 2);
  EXPECT_EQ(Png->Picture()->Height(), 2);
  auto* Jpeg = dynamic_cast<TImage*>(Form->FindComponent("JpegImage"));
  ASSERT_NE(Jpeg, nullptr);
  ASSERT_NE(Jpeg->Picture()->Graphic(), nullptr);
  EXPECT_EQ(Jpeg->Picture()->Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(Jpeg->Picture()->Width(), 16);
  EXPECT_EQ(Jpeg->Picture()->Height(), 12);

  // The engine started with the rest: 60 effects and the two selections.
  EXPECT_EQ(EffectNames().size(), 62u);

  // The layered splash turns its form into a splash window: it gets a form of its own.
  std::unique_ptr<TComponent> Splash(ReadComponentText(
      "object SplashForm1: TForm\n  object Splash1: TlxLayeredSplashForm\n  end\nend\n"));
  ASSERT_NE(Splash, nullptr);

  // Every class the library registers is in the form data above; a new one needs a line there.
  std::set<std::string> Read;
  CollectClasses(Form.get(), Read);
  CollectClasses(Splash.get(), Read);
  for (const std::string& Name : RegisteredClassNames())
    EXPECT_TRUE(Read.count(Name) == 1) << Name << " is registered but not in the form data";
}

}  // namespace
}  // namespace lx
