// The form data of TForm1 as the form designer stores it. The picture item's data is the
// badge painted at start-up (see badge.h); it replaces the marker below before the form is read.
#pragma once

namespace lx::splashdemo {

inline constexpr const char* kPictureMarker = "{ BADGE }";

inline constexpr const char* kForm1Data = R"(object Form1: TForm1
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Form1'
  ClientHeight = 182
  ClientWidth = 412
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  Scaled = False
  Visible = True
  OnClick = FormClick
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object lxPngImageStorage1: TlxPngImageStorage
    PngImages = <
      item
        Name = 'PngImage0'
        PngImage.Data = { BADGE }
      end>
  end
  object lxLayeredSplashForm1: TlxLayeredSplashForm
    OnShowAnimation = True
    OnHideAnimation = True
    PngImageStorage = lxPngImageStorage1
    PngImageIndex = 0
  end
end
)";

}  // namespace lx::splashdemo
