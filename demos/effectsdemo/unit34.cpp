/*
 * Holds the two frames' form data as text and makes it readable by name. RegisterFrames publishes
 * both classes under TFrame, registers them for streaming, and links each text as an RCDATA
 * resource; each constructor's InitFrame then reads the data for its class. The resources
 * therefore have to be registered before either frame is constructed, or the read finds nothing.
 */
#include "demos/effectsdemo/unit34.h"

#include "platform/core/classes.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"

namespace lx::effectsdemo {

namespace {

constexpr const char* kFrame3Data = R"(object Frame3: TFrame3
  Left = 0
  Top = 0
  Width = 230
  Height = 130
  Color = clGreen
  ParentBackground = False
  ParentColor = False
  TabOrder = 0
  object Edit1: TEdit
    Left = 16
    Top = 24
    Width = 121
    Height = 21
    TabOrder = 0
    Text = 'Edit1'
  end
  object ScrollBar1: TScrollBar
    Left = 16
    Top = 56
    Width = 121
    Height = 17
    PageSize = 0
    TabOrder = 1
  end
  object CheckBox1: TCheckBox
    Left = 16
    Top = 88
    Width = 97
    Height = 17
    Caption = 'CheckBox1'
    TabOrder = 2
  end
end
)";

constexpr const char* kFrame4Data = R"(object Frame4: TFrame4
  Left = 0
  Top = 0
  Width = 230
  Height = 130
  Color = clPurple
  ParentBackground = False
  ParentColor = False
  TabOrder = 0
  object Shape1: TShape
    Left = 168
    Top = 16
    Width = 57
    Height = 57
    Brush.Color = clBlue
    Shape = stCircle
  end
  object GroupBox1: TGroupBox
    Left = 16
    Top = 16
    Width = 145
    Height = 57
    Caption = 'GroupBox1'
    TabOrder = 0
  end
  object Panel1: TPanel
    Left = 16
    Top = 80
    Width = 185
    Height = 41
    Caption = 'Panel1'
    TabOrder = 1
  end
end
)";

}  // namespace

// InitFrame runs only after the TFrame base is fully built, so the streamed properties land on a
// complete frame.
TFrame3::TFrame3(TComponent* AOwner) : TFrame(AOwner) { InitFrame(); }
TFrame4::TFrame4(TComponent* AOwner) : TFrame(AOwner) { InitFrame(); }

void RegisterFrames() {
  Published<TFrame3>("TFrame3").Parent("TFrame");
  Published<TFrame4>("TFrame4").Parent("TFrame");
  RegisterClass<TFrame3>("TFrame3");
  RegisterClass<TFrame4>("TFrame4");
  // The size passed is the text's length without its terminating zero, since char_traits counts up
  // to it.
  RegisterResource(RT_RCDATA, "TFrame3", kFrame3Data, std::char_traits<char>::length(kFrame3Data));
  RegisterResource(RT_RCDATA, "TFrame4", kFrame4Data, std::char_traits<char>::length(kFrame4Data));
}

}  // namespace lx::effectsdemo
