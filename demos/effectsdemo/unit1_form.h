// The form data of TForm1 as the form designer stores it. Markers of the form "@NAME@" stand for
// the binary values of the design material (see design.h); Form1Data puts them in place
// before the form is read.
#pragma once

namespace lx::effectsdemo {

// The push-button look shared by the page buttons (storage images 2, 3, 4); it stands in
// place of "@PUSH@" with the page's indentation.
inline constexpr const char* kPushLook = R"(Font.Charset = DEFAULT_CHARSET
Font.Height = -11
Font.Name = 'Tahoma'
Font.Style = []
ParentFont = False
ImageNormalIndex = 2
ImageHotIndex = 3
ImageDonwIndex = 4
PngImageStorage = lxPngImageStorage1
GlyphIndex = -1
ActiveFontColor = clWhite
DownFontColor = clBlack
)";

// A page title: white bold Tahoma with a soft blue halo, centred; "@TITLE:Left:Caption@".
inline constexpr const char* kTitleLook = R"(Top = 0
Width = 200
Height = 30
Font.Charset = DEFAULT_CHARSET
Font.Color = clWhite
Font.Height = -16
Font.Name = 'Tahoma'
Font.Style = [fsBold]
ParentFont = False
Alignment = taCenter
AutoSize = True
VistaGlowEffect = False
BlurSize = 10
BlurOffset = 0
BlurColor = 8404992
)";

// Form text of TForm1. Each "object Name: Class" block closes at its matching "end", children nest
// inside their parent, and "inline" and "inherited" blocks change parts of the frames TFrame3 and
// TFrame4. Values such as BGChangeAnimation = PageAnimation name components declared further down,
// so renaming a component means changing every place that names it. Event entries like OnClick =
// lxPngXButton3Click must match a handler published under that name. @PUSH@ starts a line, so the
// inserted lines come just before the indented OnClick that follows it. Pages 2 to 5 start hidden,
// and Frame41 sits over Frame31 and also starts hidden.
inline constexpr const char* kForm1Data = R"(object Form1: TForm1
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsNone
  Caption = 'Lumivex VCL - Demo'
  ClientHeight = 470
  ClientWidth = 650
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object lxPanel1: TlxPanel
    Left = 0
    Top = 0
    Width = 650
    Height = 470
    BGImageList = lxImageList1
    BGImageIndex = 2
    BGDrawType = lxBGTile
    BGChangeAnimation = lxAnimation1
    FormDrag = True
    object lxPngXButton1: TlxPngXButton
      Left = 614
      Top = 5
      Width = 30
      Height = 30
      Spacing = 1
      GlyphIndex = -1
      ImageNormalIndex = 0
      ImageHotIndex = 1
      ImageDonwIndex = -1
      Animation = lxAnimation1
      PngImageStorage = lxPngImageStorage1
      ActiveFontColor = clBlack
      DownFontColor = clBtnText
      OnClick = lxPngXButton1Click
    end
    object lxToolBarEx1: TlxToolBarEx
      Left = 4
      Top = 40
      Width = 642
      Height = 84
      BGImageList = lxImageList1
      BGImageIndex = 0
      BGDrawType = lxBGStretch
      BGChangeAnimation = PageAnimation
      HintFont.Charset = DEFAULT_CHARSET
      HintFont.Color = 7293440
      HintFont.Height = -11
      HintFont.Name = 'Tahoma'
      HintFont.Style = []
      HintColor = 16775142
      ShowItemHints = False
      ItemAnimation = PageAnimation
      ShowReflecton = True
      ScrollArrowColor = clBlack
      ScrollArrowActiveColor = clWhite
      ShowGlow = True
      HoldSelectedItem = True
      ItemIndex = 0
      AutoSize = True
      ShowHandPointCursor = False
      ItemSpacing = 25
      Images = lxPngImageList1
      Items = <
        item
          GlowColor = clYellow
          Enabled = True
          Hint = 'Image transitions'
          ImageIndex = 0
        end
        item
          GlowColor = 33023
          Enabled = True
          Hint = 'Controls'
          ImageIndex = 1
        end
        item
          GlowColor = clWhite
          Enabled = True
          Hint = 'Labels'
          ImageIndex = 2
        end
        item
          GlowColor = 3669815
          Enabled = True
          Hint = 'Interaction with controls'
          ImageIndex = 3
        end
        item
          GlowColor = 16777088
          Enabled = True
          Hint = 'About'
          ImageIndex = 4
        end>
      OnChange = lxToolBarEx1Change
    end
    object lxPageViewer1: TlxPageViewer
      Left = 4
      Top = 124
      Width = 641
      Height = 342
      Animation = PageAnimation
      BGImages = lxImageList1
      ForceControlUpdate = True
      PageIndex = 0
      Pages = <
        item
          Page = lxPageViewerPage1
        end
        item
          Page = lxPageViewerPage2
        end
        item
          Page = lxPageViewerPage3
        end
        item
          Page = lxPageViewerPage4
        end
        item
          Page = lxPageViewerPage5
        end>
      object lxPageViewerPage1: TlxPageViewerPage
        Left = 0
        Top = 0
        Width = 641
        Height = 342
        BGImageIndex = 1
        BGDrawType = lxBGStretch
        object lxXLabel1: TlxXLabel
@TITLE:230:Image transitions@
        end
        object lxPngXButton3: TlxPngXButton
          Left = 175
          Top = 50
          Width = 145
          Height = 35
          Caption = 'Animation Editor...'
          Animation = lxAnimation2
          Font.Color = 10309376
@PUSH@          OnClick = lxPngXButton3Click
        end
        object lxPngXButton2: TlxPngXButton
          Left = 333
          Top = 50
          Width = 145
          Height = 35
          Caption = 'Execute animation...'
          Animation = lxAnimation2
          Font.Color = 10309376
@PUSH@          OnClick = lxPngXButton2Click
        end
        object lxImage1: TlxImage
          Left = 170
          Top = 94
          Width = 313
          Height = 229
          Picture.Data = @PICTURE@
          Stretch = True
          Animation = TestAnimation
          Images = lxImageList2
          ImageIndex = 0
          ImageCollecitonWidth = 0
          ImageCollecitonHeight = 0
        end
      end
      object lxPageViewerPage2: TlxPageViewerPage
        Left = 0
        Top = 0
        Width = 641
        Height = 342
        BGImageIndex = 1
        BGDrawType = lxBGStretch
        Visible = False
        object lxXLabel2: TlxXLabel
@TITLE:264:Controls@
        end
        object lxPngXButton4: TlxPngXButton
          Left = 41
          Top = 38
          Width = 128
          Height = 128
          Caption = 'lxPngXButton1 '
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Tahoma'
          Font.Style = []
          ParentFont = False
          Margin = 34
          Spacing = 0
          Layout = lxblGlyphTop
          GlyphList = lxPngImageList2
          GlyphIndex = 0
          ImageNormalIndex = 5
          ImageHotIndex = 7
          ImageDonwIndex = 6
          Animation = lxAnimation2
          PngImageStorage = lxPngImageStorage1
          ActiveFontColor = clWhite
          DownFontColor = clBlack
        end
        object lxButtonLabel3: TlxButtonLabel
          Left = 192
          Top = 56
          Width = 121
          Height = 81
          Caption = 'lxButtonLabel'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -11
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          CheckedMode = False
          Animation = lxAnimation1
          GlowColor = 16744448
          GlowEffect = True
          GlowSize = 7
          ImageList = lxPngImageList1
          ImageIndex = 1
          ActiveImageIndex = -1
          ActiveFontColor = clWhite
          WebStyle = False
          Layout = lxblGlyphTop
          ShowCaptionUnderLine = True
        end
        object lxButtonLabel4: TlxButtonLabel
          Left = 189
          Top = 159
          Width = 148
          Height = 74
          Caption = 'lxButtonLabel  CheckedMode'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -11
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          CheckedMode = True
          Checked = True
          Animation = lxAnimation1
          GlowColor = 16744448
          GlowEffect = True
          GlowSize = 7
          ImageList = lxPngImageList1
          ImageIndex = 6
          ActiveImageIndex = 5
          ActiveFontColor = clWhite
          WebStyle = False
          ShowCaptionUnderLine = True
          OnCheckChanged = lxButtonLabel4CheckChanged
        end
        object lxXLabel8: TlxXLabel
          Left = 178
          Top = 302
          Width = 300
          Height = 20
          Caption = 'This demo uses TlxToolBarEx and TlxPageViewer controls also!'
          VistaGlowEffect = True
          AutoSize = True
          BlurSize = 7
          BlurOffset = 2
          BlurColor = clWhite
        end
        object lxPngImageView1: TlxPngImageView
          Left = 72
          Top = 184
          Width = 64
          Height = 101
          PngImageList = lxPngImageList1
          PngImageStorage = lxPngImageStorage1
          ImageIndex = 9
          ReflectionEffect = True
          Animation = lxAnimation1
        end
        object lxPngXButton6: TlxPngXButton
          Left = 189
          Top = 248
          Width = 145
          Height = 35
          Caption = '<<  Change image'
          Animation = lxAnimation2
          Font.Color = 8404992
@PUSH@          OnClick = lxPngXButton6Click
        end
        object lxPngXButton5: TlxPngXButton
          Left = 424
          Top = 248
          Width = 145
          Height = 35
          Caption = 'Change TlxPanel BG'
          Animation = lxAnimation2
          Font.Color = 8404992
@PUSH@          OnClick = lxPngXButton5Click
        end
        object lxPanel2: TlxPanel
          Left = 387
          Top = 40
          Width = 201
          Height = 185
          BGImageList = lxImageList2
          BGImageIndex = 0
          BGDrawType = lxBGTile
          BGChangeAnimation = PageAnimation
          FormDrag = False
          object lxXLabel7: TlxXLabel
            Left = 62
            Top = 24
            Width = 80
            Height = 24
            Caption = 'TlxPanel'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clWhite
            Font.Height = -16
            Font.Name = 'Tahoma'
            Font.Style = [fsBold]
            ParentFont = False
            VistaGlowEffect = True
            AutoSize = True
            BlurSize = 8
            BlurColor = clWhite
          end
          object lxButtonLabel5: TlxButtonLabel
            Left = 40
            Top = 80
            Width = 121
            Height = 81
            Cursor = crHandPoint
            Caption = 'lxButtonLabel5'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clWhite
            Font.Height = -11
            Font.Name = 'Tahoma'
            Font.Style = [fsBold]
            ParentFont = False
            Animation = lxAnimation1
            GlowColor = clWhite
            GlowEffect = True
            GlowSize = 7
            ImageList = lxPngImageList1
            ImageIndex = 3
            ActiveImageIndex = -1
            ActiveFontColor = clWhite
            WebStyle = True
            Layout = lxblGlyphTop
          end
        end
      end
      object lxPageViewerPage3: TlxPageViewerPage
        Left = 0
        Top = 0
        Width = 641
        Height = 342
        BGImageIndex = 1
        BGDrawType = lxBGStretch
        Visible = False
        object lxXLabel3: TlxXLabel
@TITLE:272:Labels@
        end
        object lxXLabel9: TlxXLabel
          Left = 16
          Top = 49
          Width = 257
          Height = 33
          Caption = 'Label with glow, shadow and animation effects!'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -11
          Font.Name = 'Tahoma'
          Font.Style = []
          ParentFont = False
          VistaGlowEffect = True
          AutoSize = False
          WordWrap = True
          BlurSize = 8
          BlurColor = 12615680
        end
        object lxXLabel10: TlxXLabel
          Left = 134
          Top = 94
          Width = 353
          Height = 51
          Caption = 'TlxXLabel component!'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = 16772055
          Font.Height = -13
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          AutoSize = False
          Alignment = taCenter
          WordWrap = True
          BlurSize = 5
          BlurColor = clBlack
          Animation = lxAnimation2
        end
        object lxPngXButton7: TlxPngXButton
          Left = 240
          Top = 152
          Width = 145
          Height = 35
          Caption = 'Change text'
          Animation = lxAnimation2
          Font.Color = 8404992
@PUSH@          OnClick = lxPngXButton7Click
        end
        object lxReflectLabel2: TlxReflectLabel
          Left = 184
          Top = 208
          Width = 265
          Height = 57
          Caption = 'lxReflectLabel1'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWhite
          Font.Height = -29
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          ReflectionOffset = -12
          ReflectionColor = clGray
          Alignment = taCenter
        end
        object Edit1: TEdit
          Left = 24
          Top = 160
          Width = 193
          Height = 21
          BorderStyle = bsNone
          Color = 16772829
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -12
          Font.Name = 'Tahoma'
          Font.Style = []
          MaxLength = 100
          ParentFont = False
          TabOrder = 0
          Text = 'Some Text'
        end
      end
      object lxPageViewerPage4: TlxPageViewerPage
        Left = 0
        Top = 0
        Width = 641
        Height = 342
        BGImageIndex = 1
        BGDrawType = lxBGStretch
        Visible = False
        object lxXLabel4: TlxXLabel
@TITLE:200:Interaction with controls@
        end
        object lxPngXButton8: TlxPngXButton
          Left = 205
          Top = 48
          Width = 145
          Height = 35
          Caption = '<< Execute animation'
          Animation = lxAnimation2
          Font.Color = 10309376
@PUSH@          OnClick = lxPngXButton8Click
        end
        object lxPngXButton9: TlxPngXButton
          Left = 205
          Top = 96
          Width = 145
          Height = 35
          Caption = 'Animation Editor...'
          Animation = lxAnimation2
          Font.Color = 10309376
@PUSH@          OnClick = lxPngXButton9Click
        end
        object lxPngXButton10: TlxPngXButton
          Left = 205
          Top = 144
          Width = 145
          Height = 35
          Caption = 'Change frame >>'
          Animation = lxAnimation2
          Font.Color = 10309376
@PUSH@          OnClick = lxPngXButton10Click
        end
        object Panel1: TPanel
          Left = 8
          Top = 48
          Width = 169
          Height = 153
          BevelOuter = bvNone
          Caption = 'Panel1'
          Color = clTeal
          ParentBackground = False
          TabOrder = 0
          object Button4: TButton
            Left = 16
            Top = 16
            Width = 75
            Height = 25
            Caption = 'Button'
            TabOrder = 0
          end
          object CheckBox1: TCheckBox
            Left = 32
            Top = 109
            Width = 120
            Height = 22
            Caption = 'Parent background'
            TabOrder = 1
            OnClick = CheckBox1Click
          end
        end
        object PageControl1: TPageControl
          Left = 376
          Top = 208
          Width = 225
          Height = 129
          ActivePage = TabSheet1
          TabOrder = 1
          OnChange = PageControl1Change
          OnChanging = PageControl1Changing
          object TabSheet1: TTabSheet
            Caption = 'TabSheet1'
            object Button1: TButton
              Left = 16
              Top = 16
              Width = 75
              Height = 25
              Caption = 'Button1'
              TabOrder = 0
            end
          end
          object TabSheet2: TTabSheet
            Caption = 'TabSheet2'
            object GroupBox1: TGroupBox
              Left = 8
              Top = 8
              Width = 185
              Height = 73
              Caption = 'GroupBox1'
              TabOrder = 0
            end
          end
          object TabSheet3: TTabSheet
            Caption = 'TabSheet3'
            object Edit2: TEdit
              Left = 16
              Top = 16
              Width = 121
              Height = 21
              TabOrder = 0
              Text = 'Edit2'
            end
          end
        end
        object Memo1: TMemo
          Left = 8
          Top = 213
          Width = 329
          Height = 121
          Lines.Strings = (
            'With Lumivex you can apply animation for any controls:'
            ''
            'procedure TForm1.Button1Click(Sender: TObject);'
            'begin'
            '  with TestAnimation2 do'
            '  begin'
            '    ForceControlUpdate := True;'
            '    FreezeControlClient(Panel1, Panel1.ClientRect);'
            '    try'
            '      Button4.Left := Random(150);'
            '      Button4.Top := Random(150);'
            '      Panel1.Color := Random($FFFFFF);'
            '      Execute;'
            '    finally'
            '      Restore;'
            '    end;'
            '  end;'
            'end;')
          ReadOnly = True
          ScrollBars = ssVertical
          TabOrder = 2
        end
        inline Frame31: TFrame3
          Left = 376
          Top = 48
          Width = 230
          Height = 130
          Color = clGreen
          ParentBackground = False
          ParentColor = False
          TabOrder = 3
          inherited CheckBox1: TCheckBox
            Width = 120
            Caption = 'Parent background'
            OnClick = Frame31CheckBox1Click
          end
        end
        inline Frame41: TFrame4
          Left = 376
          Top = 48
          Width = 230
          Height = 130
          Color = clPurple
          ParentBackground = False
          ParentColor = False
          TabOrder = 4
          Visible = False
          inherited Shape1: TShape
            Left = 171
            Top = 11
            Width = 49
            Height = 49
          end
          inherited GroupBox1: TGroupBox
            Left = 8
            Top = 8
            Width = 153
          end
          inherited Panel1: TPanel
            Left = 8
            Top = 72
          end
        end
      end
      object lxPageViewerPage5: TlxPageViewerPage
        Left = 0
        Top = 0
        Width = 641
        Height = 342
        BGImageIndex = 1
        BGDrawType = lxBGStretch
        Visible = False
        object lxXLabel5: TlxXLabel
@TITLE:278:About@
        end
        object lxReflectLabel1: TlxReflectLabel
          Left = 235
          Top = 51
          Width = 170
          Height = 40
          Caption = 'Lumivex 3.0'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWhite
          Font.Height = -21
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          ReflectionOffset = -8
          ReflectionColor = 10658466
          AutoSize = True
        end
        object lxPngImagePanel1: TlxPngImagePanel
          Left = 214
          Top = 104
          Width = 220
          Height = 220
          AutoSize = True
          PngImageStorage = lxPngImageStorage1
          ImageIndex = 11
          ChangeImageAnimation = lxAnimation4
          ImageCollectionProportional = False
          OnMouseEnter = lxPngImagePanel1MouseEnter
          OnMouseLeave = lxPngImagePanel1MouseLeave
          object lxButtonLabel1: TlxButtonLabel
            Left = 32
            Top = 68
            Width = 168
            Height = 30
            Cursor = crHandPoint
            Caption = 'example.org/lumivex'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clWhite
            Font.Height = -12
            Font.Name = 'Tahoma'
            Font.Style = []
            ParentFont = False
            Animation = PageAnimation
            GlowColor = clWhite
            GlowEffect = True
            GlowSize = 10
            ActiveFontColor = clBlue
            WebStyle = True
            OnClick = lxButtonLabel1Click
          end
          object lxButtonLabel2: TlxButtonLabel
            Left = 36
            Top = 109
            Width = 156
            Height = 30
            Cursor = crHandPoint
            Caption = 'support@example.org'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clWhite
            Font.Height = -12
            Font.Name = 'Tahoma'
            Font.Style = []
            ParentFont = False
            Animation = PageAnimation
            GlowColor = clWhite
            GlowEffect = True
            GlowSize = 10
            ActiveFontColor = clBlue
            WebStyle = True
            OnClick = lxButtonLabel2Click
          end
          object lxXLabel6: TlxXLabel
            Left = 41
            Top = 156
            Width = 140
            Height = 24
            Caption = #169' 2026 Lumivex'
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clWhite
            Font.Height = -15
            Font.Name = 'Tahoma'
            Font.Style = []
            ParentFont = False
            VistaGlowEffect = True
            AutoSize = True
            BlurSize = 8
          end
        end
      end
    end
  end
  object lxAnimationList1: TlxAnimationList
    object PageAnimation: TlxAnimation
      Effect = '[ FADE ] - SmoothDiagonalOut'
      Time = 200
      Bitmap.Data = @MAP0@
    end
    object FormShowAnimation: TlxAnimation
      Effect = '[ FADE ] - Plasma'
    end
    object lxAnimation1: TlxAnimation
      Effect = '[ FADE ] - SmoothDiagonalOut'
      Time = 100
    end
    object TestAnimation: TlxAnimation
      Effect = '[ RANDOM ] - Random selection'
      Time = 300
    end
    object lxAnimation2: TlxAnimation
      Effect = '[ FADE ] - SmoothDiagonal'
      Time = 150
    end
    object TestAnimation2: TlxAnimation
      Effect = '[ BITMAP ] - Bitmap Animation'
      Time = 350
      Bitmap.Data = @MAP1@
    end
    object lxAnimation3: TlxAnimation
      Effect = '[ MANUAL ] - Blur'
    end
    object lxAnimation4: TlxAnimation
      Effect = '[ FADE ] - SmoothDiagonal'
      Time = 200
      Bitmap.Data = @MAP2@
    end
  end
  object lxAnimationForm1: TlxAnimationForm
    ShowAnimation = FormShowAnimation
    HideAnimation = FormShowAnimation
    ShowAnimationExecOnce = False
    HideAnimationExecOnce = False
    MaskColor = clBlack
    MaskMode = mmExclude
  end
  object lxImageList1: TlxImageList
    Images = <
      item
        Picture.Data = @JPEG0@
        Tag = 0
      end
      item
        Picture.Data = @JPEG1@
        Tag = 0
      end
      item
        Picture.Data = @JPEG2@
        Tag = 0
      end>
  end
  object lxImageList2: TlxImageList
    Images = <
      item
        Picture.Data = @BMP0@
      end
      item
        Picture.Data = @BMP1@
      end
      item
        Picture.Data = @BMP2@
      end>
  end
  object lxPngImageStorage1: TlxPngImageStorage
    PngImages = <@STORAGE@>
  end
  object lxPngImageList1: TlxPngImageList
    PngWidth = 48
    PngHeight = 48
    PngImages = <@GLYPHS@>
  end
  object lxPngImageList2: TlxPngImageList
    PngWidth = 32
    PngHeight = 32
    PngImages = <
      item
        Name = 'PngImage0'
        PngImage.Data = @SMALL@
      end>
  end
end
)";

}  // namespace lx::effectsdemo
