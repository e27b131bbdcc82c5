// Published properties and class registrations of the controls, forms and frames.
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace lx {

// Built once, on first call, and kept in a function-local static. Each value from crDefault (0)
// down to crSizeAll (-22) is offered to CursorToIdent, which is 23 candidates. Only the values it
// names become entries, each pairing the name with its number, so the Cursor property reads and
// writes exactly the names CursorToIdent knows.
const TEnumInfo& CursorType() {
  static const TEnumInfo Info = [] {
    std::vector<std::pair<std::string, std::int64_t>> Values;
    for (int C = crDefault; C >= crSizeAll; --C) {
      std::string Ident;
      if (CursorToIdent(C, Ident)) Values.emplace_back(Ident, C);
    }
    return TEnumInfo("TCursor", std::move(Values));
  }();
  return Info;
}

// Describes each class's published properties for form data, with Parent naming the class whose
// description it extends, and then registers the form and frame classes by name. The enumeration
// and set types are built first because the property descriptions take them as arguments.
void RegisterControlClasses() {
  // The names follow TAlign's declaration order, so their positions 0 to 6 line up with the
  // enumerators' values.
  const TEnumInfo& Aligns = EnumType(
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  // Anchors are a bit set, so each name carries its bit explicitly; the default akLeft | akTop is
  // 3.
  const TEnumInfo& AnchorSet =
      SetType("TAnchors",
              {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}});
  const TEnumInfo& BiDi = EnumType(
      "TBiDiMode",
      {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});

  // Integer properties given std::nullopt have no default to compare against. Each Stored lambda
  // follows the property it guards, so BiDiMode, Color, Font and ShowHint are written only when
  // the matching ParentXxx flag is false; otherwise the value comes from the parent. Left, Top,
  // Width and Height reach SetBounds through their setters, which clamps them to
  // MaxControlCoordinate.
  Published<TControl>("TControl")
      .Parent("TComponent")
      .Integer("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
      .Integer("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
      .Integer("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
      .Integer("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
      .Enum("Align", &TControl::Align, &TControl::SetAlign, Aligns, alNone)
      .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, AnchorSet, DefaultAnchors)
      .Enum("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, BiDi, bdLeftToRight)
      .Stored([](TControl& C) { return !C.ParentBiDiMode(); })
      .Boolean("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
      .String("Caption", &TControl::Caption, &TControl::SetCaption)
      .Color("Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl& C) { return !C.ParentColor(); })
      .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
      .Enum("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorType(), crDefault)
      .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Object("Font", &TControl::Font, &TControl::SetFont)
      .Stored([](TControl& C) { return !C.ParentFont(); })
      .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
      .String("Hint", &TControl::Hint, &TControl::SetHint)
      .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
      .Stored([](TControl& C) { return !C.ParentShowHint(); })
      .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
      .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Event("OnClick", &TControl::OnClick, SetMember<&TControl::OnClick>)
      .Event("OnDblClick", &TControl::OnDblClick, SetMember<&TControl::OnDblClick>)
      .Event("OnMouseDown", &TControl::OnMouseDown, SetMember<&TControl::OnMouseDown>)
      .Event("OnMouseMove", &TControl::OnMouseMove, SetMember<&TControl::OnMouseMove>)
      .Event("OnMouseUp", &TControl::OnMouseUp, SetMember<&TControl::OnMouseUp>);

  // TabOrder is stored only for a control with a parent, because a top-level control has no
  // siblings to be ordered among.
  Published<TWinControl>("TWinControl")
      .Parent("TControl")
      .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, std::nullopt)
      .Stored([](TWinControl& C) { return C.Parent() != nullptr; })
      .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
      .Boolean("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered,
               false)
      .Boolean("ParentBackground", &TWinControl::ParentBackground,
               &TWinControl::SetParentBackground, false)
      .Event("OnEnter", &TWinControl::OnEnter, SetMember<&TWinControl::OnEnter>)
      .Event("OnExit", &TWinControl::OnExit, SetMember<&TWinControl::OnExit>)
      .Event("OnKeyDown", &TWinControl::OnKeyDown, SetMember<&TWinControl::OnKeyDown>)
      .Event("OnKeyPress", &TWinControl::OnKeyPress, SetMember<&TWinControl::OnKeyPress>)
      .Event("OnKeyUp", &TWinControl::OnKeyUp, SetMember<&TWinControl::OnKeyUp>);
  // Neither class adds properties; the Parent link gives them those of their base.
  Published<TGraphicControl>("TGraphicControl").Parent("TControl");
  Published<TCustomControl>("TCustomControl").Parent("TWinControl");

  // The form-only types are built before the TCustomForm description, which takes them (and a
  // TBorderIcons set built inline) as arguments. That description redeclares Width, Height,
  // ParentColor and ParentFont with Stored(false), so they are never written. It drops the Parent
  // conditions from Color and Font, defaults Color to clBtnFace and Visible to false, and sets
  // each client dimension through SetClientSize, which clamps.
  const TEnumInfo& Borders =
      EnumType("TFormBorderStyle",
               {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  const TEnumInfo& Positions = EnumType(
      "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  const TEnumInfo& Styles =
      EnumType("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});

  // A form stores its client size instead of its outer size, and no parent-related values.
  Published<TCustomForm>("TCustomForm")
      .Parent("TWinControl")
      .Integer("Width", &TCustomForm::Width, &TCustomForm::SetWidth, std::nullopt)
      .Stored(false)
      .Integer("Height", &TCustomForm::Height, &TCustomForm::SetHeight, std::nullopt)
      .Stored(false)
      .Boolean("ParentColor", &TCustomForm::ParentColor, &TCustomForm::SetParentColor, false)
      .Stored(false)
      .Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth, std::nullopt)
      .Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight,
               std::nullopt)
      .Color("Color", &TCustomForm::Color, &TCustomForm::SetColor, clBtnFace)
      .Object("Font", &TCustomForm::Font, &TCustomForm::SetFont)
      .Boolean("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont, false)
      .Stored(false)
      .Boolean("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible, false)
      .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, Borders,
            bsSizeable)
      .Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
           SetType("TBorderIcons", {{"biSystemMenu", biSystemMenu},
                                    {"biMinimize", biMinimize},
                                    {"biMaximize", biMaximize},
                                    {"biHelp", biHelp}}),
           DefaultBorderIcons)
      .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, Positions, poDesigned)
      .Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, Styles, fsNormal)
      .Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
      .Boolean("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend, false)
      .Integer("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue,
               255)
      .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch,
               std::nullopt)
      .Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
      .Integer("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight, std::nullopt)
      .Event("OnCreate", &TCustomForm::OnCreate, SetMember<&TCustomForm::OnCreate>)
      .Event("OnDestroy", &TCustomForm::OnDestroy, SetMember<&TCustomForm::OnDestroy>)
      .Event("OnShow", &TCustomForm::OnShow, SetMember<&TCustomForm::OnShow>)
      .Event("OnHide", &TCustomForm::OnHide, SetMember<&TCustomForm::OnHide>)
      .Event("OnActivate", &TCustomForm::OnActivate, SetMember<&TCustomForm::OnActivate>)
      .Event("OnDeactivate", &TCustomForm::OnDeactivate, SetMember<&TCustomForm::OnDeactivate>)
      .Event("OnPaint", &TCustomForm::OnPaint, SetMember<&TCustomForm::OnPaint>)
      .Event("OnResize", &TCustomForm::OnResize, SetMember<&TCustomForm::OnResize>)
      .Event("OnClose", &TCustomForm::OnClose, SetMember<&TCustomForm::OnClose>)
      .Event("OnCloseQuery", &TCustomForm::OnCloseQuery, SetMember<&TCustomForm::OnCloseQuery>);
  // TForm adds nothing to TCustomForm. TFrame extends TWinControl directly, so a frame gets the
  // control properties, TabOrder included, but none of the form's.
  Published<TForm>("TForm").Parent("TCustomForm");
  Published<TFrame>("TFrame").Parent("TWinControl");

  // Only TForm and TFrame are registered by name here; the other classes above are described but
  // not registered in this function.
  RegisterClass<TForm>("TForm");
  RegisterClass<TFrame>("TFrame");
}

}  // namespace lx
