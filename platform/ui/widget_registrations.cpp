// Published properties and class registrations of the list and combo boxes, page controls,
// shapes, images, paint boxes and open dialogs.
#include <memory>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/listctrls.h"
#include "platform/ui/stdctrls.h"

namespace lx {

// String lists are published with the standard controls; pens, brushes and pictures with the
// graphics.

void RegisterListControlClasses() {
  // Each chain names the class, then the published entry of its parent, then each property with
  // its getter and setter. Integer, Boolean and Enum entries also take a default as their last
  // argument. A list box starts with a single border, 16-pixel items, no selected item (-1) and a
  // tab stop.
  Published<TCustomListBox>("TCustomListBox")
      .Parent("TWinControl")
      .Enum("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle,
            BorderStyleType(), bsSingle)
      .Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight, 16)
      .Object("Items", &TCustomListBox::Items, &TCustomListBox::SetItems)
      .Integer("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex, -1)
      .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  // TListBox adds no properties of its own; everything it shows comes through its TCustomListBox
  // parent.
  Published<TListBox>("TListBox").Parent("TCustomListBox");

  // The returned reference describes the Style property below, whose default is csDropDown.
  const TEnumInfo& ComboStyles = EnumType(
      "TComboBoxStyle",
      {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
  // Caption is marked Stored(false), so form data does not write it; the combo box's text is
  // written through Text. The events have no setters of their own and are assigned through
  // SetMember on the event member.
  Published<TCustomComboBox>("TCustomComboBox")
      .Parent("TWinControl")
      .String("Caption", &TControl::Caption, &TControl::SetCaption)
      .Stored(false)
      .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, ComboStyles, csDropDown)
      .Integer("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount,
               8)
      .Integer("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 16)
      .Integer("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
      .String("Text", &TControl::Text, &TControl::SetText)
      .Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
      .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event("OnChange", &TCustomComboBox::OnChange, SetMember<&TCustomComboBox::OnChange>)
      .Event("OnSelect", &TCustomComboBox::OnSelect, SetMember<&TCustomComboBox::OnSelect>)
      .Event("OnDropDown", &TCustomComboBox::OnDropDown, SetMember<&TCustomComboBox::OnDropDown>)
      .Event("OnCloseUp", &TCustomComboBox::OnCloseUp, SetMember<&TCustomComboBox::OnCloseUp>);
  Published<TComboBox>("TComboBox").Parent("TCustomComboBox");
  // Only the concrete classes are registered by name; TCustomListBox and TCustomComboBox are
  // published for their properties but are not made registered classes here.
  RegisterClass<TListBox>("TListBox");
  RegisterClass<TComboBox>("TComboBox");
}

// Every placement property of a sheet is Stored(false): its bounds, tab order, PageControl,
// PageIndex and Visible. Of the sheet's own properties, only TabVisible is written.
void RegisterPageControlClasses() {
  // The pages are written inside the page control and join it as its
  // children; the page shown is a reference.
  Published<TTabSheet>("TTabSheet")
      .Parent("TWinControl")
      .Integer("Left", &TControl::Left, &TControl::SetLeft, std::nullopt)
      .Stored(false)
      .Integer("Top", &TControl::Top, &TControl::SetTop, std::nullopt)
      .Stored(false)
      .Integer("Width", &TControl::Width, &TControl::SetWidth, std::nullopt)
      .Stored(false)
      .Integer("Height", &TControl::Height, &TControl::SetHeight, std::nullopt)
      .Stored(false)
      .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, std::nullopt)
      .Stored(false)
      .Component("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl)
      .Stored(false)
      .Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, std::nullopt)
      .Stored(false)
      .Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
      .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Stored(false);
  // Unlike the sheets' PageControl, ActivePage is stored. OnChanging and OnChange are set through
  // SetMember like the other events without setters.
  Published<TPageControl>("TPageControl")
      .Parent("TWinControl")
      .Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
      .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event("OnChange", &TPageControl::OnChange, SetMember<&TPageControl::OnChange>)
      .Event("OnChanging", &TPageControl::OnChanging, SetMember<&TPageControl::OnChanging>);
  RegisterClass<TTabSheet>("TTabSheet");
  RegisterClass<TPageControl>("TPageControl");
}

void RegisterExtControlClasses() {
  // These names supply the Shape property of TShape, whose default is stRectangle.
  const TEnumInfo& Shapes = EnumType("TShapeType", {"stRectangle", "stSquare", "stRoundRect",
                                                    "stRoundSquare", "stEllipse", "stCircle"});
  // Brush and Pen are Object properties, written as nested objects rather than as one value.
  Published<TShape>("TShape")
      .Parent("TGraphicControl")
      .Object("Brush", &TShape::Brush, &TShape::SetBrush)
      .Object("Pen", &TShape::Pen, &TShape::SetPen)
      .Enum("Shape", &TShape::Shape, &TShape::SetShape, Shapes, stRectangle);
  // Every Boolean of TImage defaults to false; Picture is an Object property like the shape's pen
  // and brush.
  Published<TImage>("TImage")
      .Parent("TGraphicControl")
      .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
      .Boolean("Center", &TImage::Center, &TImage::SetCenter, false)
      .Boolean("IncrementalDisplay", &TImage::IncrementalDisplay, &TImage::SetIncrementalDisplay,
               false)
      .Object("Picture", &TImage::Picture, &TImage::SetPicture)
      .Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional, false)
      .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
      .Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
  // A paint box publishes only its OnPaint event beyond what TGraphicControl gives it.
  Published<TPaintBox>("TPaintBox")
      .Parent("TGraphicControl")
      .Event("OnPaint", &TPaintBox::OnPaint, SetMember<&TPaintBox::OnPaint>);
  RegisterClass<TShape>("TShape");
  RegisterClass<TImage>("TImage");
  RegisterClass<TPaintBox>("TPaintBox");
}

void RegisterDialogClasses() {
  // The string properties carry no default argument; FilterIndex starts at 1.
  Published<TOpenDialog>("TOpenDialog")
      .Parent("TComponent")
      .String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
      .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
      .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
      .Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
      .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
      .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
      .Event("OnShow", &TOpenDialog::OnShow, SetMember<&TOpenDialog::OnShow>)
      .Event("OnClose", &TOpenDialog::OnClose, SetMember<&TOpenDialog::OnClose>);
  RegisterClass<TOpenDialog>("TOpenDialog");
}

}  // namespace lx
