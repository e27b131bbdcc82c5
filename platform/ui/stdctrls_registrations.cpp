// Published properties and class registrations of the standard controls.
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/stdctrls.h"

namespace lx {

// A function rather than a local like the enums below, so callers outside this registration can
// reach the same two-name TBorderStyle type; TCustomEdit's BorderStyle is its only use here.
const TEnumInfo& BorderStyleType() { return EnumType("TBorderStyle", {"bsNone", "bsSingle"}); }

// Publishes each standard control's properties with its parent class, then registers the concrete
// classes by name. The closing argument of each property call is the default registered for it;
// Stored(false) keeps a property out of what gets written, and a Stored lambda decides per
// instance.
void RegisterStdControlClasses() {
  // The enum types are looked up once and shared: Alignments serves both the check box and the
  // panel, and Bevels serves both bevel properties of the panel.
  const TEnumInfo& Alignments =
      EnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  const TEnumInfo& ScrollStyles =
      EnumType("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  const TEnumInfo& Kinds = EnumType("TScrollBarKind", {"sbHorizontal", "sbVertical"});
  const TEnumInfo& Bevels = EnumType("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});

  // String lists are written as their items (Lines.Strings = (...)). Publishing the same
  // property again elsewhere only replaces it.
  Published<TStringList>("TStringList")
      .Parent("TPersistent")
      .Strings("Strings", &TStringList::Items, &TStringList::SetItems);

  // Caption is published but not stored, so an edit's content is written only through Text. Color
  // is written only when ParentColor is false, because an inherited colour would otherwise be
  // frozen into the stream.
  Published<TCustomEdit>("TCustomEdit")
      .Parent("TWinControl")
      .String("Caption", &TCustomEdit::Caption, &TCustomEdit::SetCaption)
      .Stored(false)
      .Enum("Cursor", &TCustomEdit::Cursor, &TCustomEdit::SetCursor, CursorType(), crIBeam)
      .Color("Color", &TCustomEdit::Color, &TCustomEdit::SetColor, clWindow)
      .Stored([](TCustomEdit& C) { return !C.ParentColor(); })
      .Boolean("ParentColor", &TCustomEdit::ParentColor, &TCustomEdit::SetParentColor, false)
      .Boolean("TabStop", &TCustomEdit::TabStop, &TCustomEdit::SetTabStop, true)
      .Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
      .Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle,
            BorderStyleType(), bsSingle)
      .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
      .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
      .String("Text", &TCustomEdit::Text, &TCustomEdit::SetText)
      .Event("OnChange", &TCustomEdit::OnChange, SetMember<&TCustomEdit::OnChange>);
  // TEdit publishes nothing of its own and takes every property above through its parent.
  Published<TEdit>("TEdit").Parent("TCustomEdit");

  // Text is published again here and marked not stored, so a memo's content is written through
  // Lines as a list of items. AutoSelect is also published again, to change its default from true
  // to false; as noted above, a second publishing replaces the inherited entry.
  Published<TCustomMemo>("TCustomMemo")
      .Parent("TCustomEdit")
      .String("Text", &TCustomMemo::Text, &TCustomMemo::SetText)
      .Stored(false)
      .Boolean("AutoSelect", &TCustomMemo::AutoSelect, &TCustomMemo::SetAutoSelect, false)
      .Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
      .Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ScrollStyles,
            ssNone)
      .Boolean("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true)
      .Boolean("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true)
      .Boolean("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false);
  // TMemo adds nothing to TCustomMemo.
  Published<TMemo>("TMemo").Parent("TCustomMemo");

  // TabStop defaults to true for every button-like control that derives from this class.
  Published<TButtonControl>("TButtonControl")
      .Parent("TWinControl")
      .Boolean("TabStop", &TButtonControl::TabStop, &TButtonControl::SetTabStop, true);
  // Color follows the same rule as the edit: it is stored only when the button does not take its
  // parent's colour. The default face colour is clBtnFace, not clWindow.
  Published<TButton>("TButton")
      .Parent("TButtonControl")
      .Color("Color", &TButton::Color, &TButton::SetColor, clBtnFace)
      .Stored([](TButton& C) { return !C.ParentColor(); })
      .Boolean("ParentColor", &TButton::ParentColor, &TButton::SetParentColor, false)
      .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone)
      .Boolean("Default", &TButton::Default, &TButton::SetDefault, false)
      .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  // Alignment uses the shared Alignments type with taRightJustify as its default, while the panel
  // below defaults to taCenter.
  Published<TCustomCheckBox>("TCustomCheckBox")
      .Parent("TButtonControl")
      .Boolean("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, false)
      .Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment, Alignments,
            taRightJustify)
      .Boolean("ParentBackground", &TCustomCheckBox::ParentBackground,
               &TCustomCheckBox::SetParentBackground, true);
  Published<TCheckBox>("TCheckBox").Parent("TCustomCheckBox");

  // BevelOuter and BevelInner share one enum type but default differently: raised outside, none
  // inside.
  Published<TCustomPanel>("TCustomPanel")
      .Parent("TWinControl")
      .Color("Color", &TCustomPanel::Color, &TCustomPanel::SetColor, clBtnFace)
      .Stored([](TCustomPanel& C) { return !C.ParentColor(); })
      .Boolean("ParentColor", &TCustomPanel::ParentColor, &TCustomPanel::SetParentColor, false)
      .Boolean("ParentBackground", &TCustomPanel::ParentBackground,
               &TCustomPanel::SetParentBackground, true)
      .Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, Bevels, bvRaised)
      .Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, Bevels, bvNone)
      .Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
      .Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0)
      .Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, Alignments,
            taCenter);
  Published<TPanel>("TPanel").Parent("TCustomPanel");

  // The group box publishes only ParentBackground, defaulting to true like the check box and the
  // panel.
  Published<TCustomGroupBox>("TCustomGroupBox")
      .Parent("TWinControl")
      .Boolean("ParentBackground", &TCustomGroupBox::ParentBackground,
               &TCustomGroupBox::SetParentBackground, true);
  Published<TGroupBox>("TGroupBox").Parent("TCustomGroupBox");

  // The range defaults (Min 0, Max 100, PageSize 0, Position 0) match the fields' values in the
  // control itself. SmallChange and LargeChange both default to 1.
  Published<TScrollBar>("TScrollBar")
      .Parent("TWinControl")
      .Boolean("TabStop", &TScrollBar::TabStop, &TScrollBar::SetTabStop, true)
      .Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, Kinds, sbHorizontal)
      .Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin, 0)
      .Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax, 100)
      .Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize, 0)
      .Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition, 0)
      .Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, 1)
      .Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, 1)
      .Event("OnChange", &TScrollBar::OnChange, SetMember<&TScrollBar::OnChange>)
      .Event("OnScroll", &TScrollBar::OnScroll, SetMember<&TScrollBar::OnScroll>);

  // Only the concrete classes are registered by name; the custom base classes are published but
  // not registered, so they can't be named as a stored class.
  RegisterClass<TEdit>("TEdit");
  RegisterClass<TMemo>("TMemo");
  RegisterClass<TButton>("TButton");
  RegisterClass<TCheckBox>("TCheckBox");
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TGroupBox>("TGroupBox");
  RegisterClass<TScrollBar>("TScrollBar");
}

}  // namespace lx
