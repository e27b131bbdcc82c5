// The form data of TSplashForm as the form designer stores it. "@SPLASH@" and "@MASK@" stand for
// the picture and the 1-bit shape that effectsdemo-design draws and puts in place at build time.
#pragma once

namespace lx::effectsdemo {

inline constexpr const char* kSplashFormData = R"(object SplashForm: TSplashForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'SplashForm'
  ClientHeight = 298
  ClientWidth = 447
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnKeyPress = FormKeyPress
  PixelsPerInch = 96
  TextHeight = 13
  object lxImage1: TlxImage
    Left = 0
    Top = 0
    Width = 447
    Height = 298
    Align = alClient
    Picture.Data = @SPLASH@
    ImageIndex = -1
    OnClick = lxImage1Click
  end
  object lxAnimationList1: TlxAnimationList
    object lxAnimation1: TlxAnimation
      Effect = '[ FADE ] - SmoothCrossOut'
      OnStart = lxAnimation1Start
    end
    object lxAnimation2: TlxAnimation
      Effect = '[ FADE ] - SmoothCrossIn'
    end
  end
  object lxAnimationForm1: TlxAnimationForm
    ShowAnimation = lxAnimation1
    HideAnimation = lxAnimation2
    ShowAnimationExecOnce = False
    HideAnimationExecOnce = False
    Mask.Data = @MASK@
    MaskColor = clBlack
    MaskMode = mmInclude
  end
end
)";

}  // namespace lx::effectsdemo
