// The form data of the control sample: one of each standard widget on a form, as a program
// stores its forms. The sample program shows it; the widget tests drive it.
#pragma once

namespace lx::sample {

// ReadComponentText parses this text in the control sample, which takes the outermost object as
// the root and throws unless it is a TForm. Each object ... end block holds the objects nested in
// it. ActivePage names TabSheet1, an object declared further down, so renaming one means renaming
// the other. ComboBox1's ItemIndex 0 and its Text 'Fade' both point at the first entry of Items,
// so a change to the list must keep the two in step. OK carries ModalResult 1 and Cancel carries
// 2; the sample prints the result that ShowModal returns.
inline constexpr const char* kSampleFormData = R"(object SampleForm: TForm
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = 'Lumivex controls'
  ClientWidth = 560
  ClientHeight = 356
  Position = poScreenCenter
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 544
    Height = 302
    ActivePage = TabSheet1
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'Controls'
      object GroupBox1: TGroupBox
        Left = 8
        Top = 8
        Width = 260
        Height = 140
        Caption = 'Text'
        TabOrder = 0
        object Edit1: TEdit
          Left = 12
          Top = 22
          Width = 236
          Height = 21
          TabOrder = 0
          Text = 'Type here'
        end
        object Memo1: TMemo
          Left = 12
          Top = 50
          Width = 236
          Height = 78
          Lines.Strings = (
            'A memo with a vertical scroll bar.'
            'Lines wrap at the edge when they are longer than the memo is wide.'
            'Third line'
            'Fourth line'
            'Fifth line'
            'Sixth line')
          ScrollBars = ssVertical
          TabOrder = 1
        end
      end
      object GroupBox2: TGroupBox
        Left = 276
        Top = 8
        Width = 252
        Height = 140
        Caption = 'Options'
        TabOrder = 1
        object CheckBox1: TCheckBox
          Left = 12
          Top = 22
          Width = 220
          Height = 17
          Caption = 'Play transitions'
          TabOrder = 0
        end
        object ComboBox1: TComboBox
          Left = 12
          Top = 48
          Width = 228
          Height = 21
          Style = csDropDownList
          ItemIndex = 0
          Text = 'Fade'
          Items.Strings = (
            'Fade'
            'Slide'
            'Push'
            'Blur')
          TabOrder = 1
        end
        object ScrollBar1: TScrollBar
          Left = 12
          Top = 82
          Width = 228
          Height = 17
          Max = 100
          Position = 40
          TabOrder = 2
        end
      end
      object Panel1: TPanel
        Left = 8
        Top = 156
        Width = 520
        Height = 108
        BevelOuter = bvLowered
        Caption = 'A panel with a lowered bevel'
        TabOrder = 2
        object Shape1: TShape
          Left = 16
          Top = 24
          Width = 60
          Height = 60
          Brush.Color = 16761024
          Pen.Color = 8405056
          Shape = stCircle
        end
        object Shape2: TShape
          Left = 440
          Top = 24
          Width = 64
          Height = 60
          Brush.Color = 8454143
          Shape = stRoundRect
        end
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Lists'
      object ListBox1: TListBox
        Left = 8
        Top = 8
        Width = 250
        Height = 200
        Items.Strings = (
          'Fade'
          'SmoothDiagonal'
          'CircleSlideOut'
          'Plasma'
          'Interlace'
          'Push')
        TabOrder = 0
      end
    end
  end
  object Button1: TButton
    Left = 396
    Top = 320
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Button2: TButton
    Left = 477
    Top = 320
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
)";

}  // namespace lx::sample
