// Published properties and class registrations of the three labels. Own properties are listed
// in the order form data stores them: VistaGlowEffect before BlurSize (a stored radius wins
// over the glow's 8), and CheckedMode, Checked, then OnCheckChanged (loading a checked label
// raises no event).
#include "controls/lx_labels.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"

namespace lx {

namespace {

// The names are listed in the order of the TAlignment values they stand for.
const TEnumInfo& AlignmentType() {
  return EnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}

// The properties from Layout to ShowAccelChar that both text labels store in this order.
template <class T>
void PublishLayoutToAccel(Published<T>& P) {
  // The last argument gives each property its default: tlTop, taLeftJustify and true match the
  // field initialisers of TlxCustomTextLabel.
  P.Enum("Layout", &T::Layout, &T::SetLayout, TextLayoutType(), tlTop)
      .Enum("Alignment", &T::Alignment, &T::SetAlignment, AlignmentType(), taLeftJustify)
      .Component("FocusControl", &T::FocusControl, &T::SetFocusControl)
      .Boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, true);
}

// Both events are set by assigning the event member directly through SetMember.
template <class T>
void PublishEnterLeave(Published<T>& P) {
  P.Event("OnMouseEnter", &T::OnMouseEnter, SetMember<&T::OnMouseEnter>)
      .Event("OnMouseLeave", &T::OnMouseLeave, SetMember<&T::OnMouseLeave>);
}

}  // namespace

void RegisterLxLabelClasses() {
  {
    Published<TlxXLabel> P("TlxXLabel");
    // The glow label stores VistaGlowEffect and AutoSize first; AutoSize has no default given
    // here, and the text labels start with it on.
    P.Parent("TGraphicControl")
        .Boolean("VistaGlowEffect", &TlxXLabel::VistaGlowEffect, &TlxXLabel::SetVistaGlowEffect)
        .Boolean("AutoSize", &TlxXLabel::AutoSize, &TlxXLabel::SetAutoSize);
    // For the glow label, these four come between AutoSize and WordWrap.
    PublishLayoutToAccel(P);
    // WordWrap defaults to false, matching FWordWrap; BlurSize and BlurOffset follow
    // DoubleBuffered, each setter ignoring values outside its range.
    P.Boolean("WordWrap", &TlxXLabel::WordWrap, &TlxXLabel::SetWordWrap, false)
        .Boolean("DoubleBuffered", &TlxXLabel::DoubleBuffered, &TlxXLabel::SetDoubleBuffered)
        .Integer("BlurSize", &TlxXLabel::BlurSize, &TlxXLabel::SetBlurSize)
        .Integer("BlurOffset", &TlxXLabel::BlurOffset, &TlxXLabel::SetBlurOffset)
        .Color("BlurColor", &TlxXLabel::BlurColor, &TlxXLabel::SetBlurColor)
        .Component("Animation", &TlxXLabel::Animation, &TlxXLabel::SetAnimation);
    PublishEnterLeave(P);
  }
  {
    Published<TlxReflectLabel> P("TlxReflectLabel");
    P.Parent("TGraphicControl")
        .Integer("ReflectionOffset", &TlxReflectLabel::ReflectionOffset,
                 &TlxReflectLabel::SetReflectionOffset)
        .Color("ReflectionColor", &TlxReflectLabel::ReflectionColor,
               &TlxReflectLabel::SetReflectionColor)
        .Boolean("AutoSize", &TlxReflectLabel::AutoSize, &TlxReflectLabel::SetAutoSize);
    // For the reflect label, the same four come between AutoSize and DoubleBuffered; it has no
    // WordWrap or blur properties.
    PublishLayoutToAccel(P);
    P.Boolean("DoubleBuffered", &TlxReflectLabel::DoubleBuffered,
              &TlxReflectLabel::SetDoubleBuffered)
        .Component("Animation", &TlxReflectLabel::Animation, &TlxReflectLabel::SetAnimation);
    PublishEnterLeave(P);
  }
  {
    using B = TlxButtonLabel;
    Published<B> P("TlxButtonLabel");
    // AutoSize defaults to false here, as FAutoSize starts off for the button label. Margin -1 and
    // Spacing 1 match its field initialisers, and the OnCheckChange member is stored under the
    // name OnCheckChanged.
    P.Parent("TGraphicControl")
        .Boolean("AutoSize", &B::AutoSize, &B::SetAutoSize, false)
        .Boolean("CheckedMode", &B::CheckedMode, &B::SetCheckedMode)
        .Boolean("Checked", &B::Checked, &B::SetChecked)
        .Component("Animation", &B::Animation, &B::SetAnimation)
        .Color("GlowColor", &B::GlowColor, &B::SetGlowColor)
        .Boolean("GlowEffect", &B::GlowEffect, &B::SetGlowEffect)
        .Integer("GlowSize", &B::GlowSize, &B::SetGlowSize)
        .Boolean("DoubleBuffered", &B::DoubleBuffered, &B::SetDoubleBuffered)
        .Component("ImageList", &B::ImageList, &B::SetImageList)
        .Integer("ImageIndex", &B::ImageIndex, &B::SetImageIndex)
        .Integer("ActiveImageIndex", &B::ActiveImageIndex, &B::SetActiveImageIndex)
        .Color("ActiveFontColor", &B::ActiveFontColor, &B::SetActiveFontColor)
        .Boolean("WebStyle", &B::WebStyle, &B::SetWebStyle)
        .Integer("Margin", &B::Margin, &B::SetMargin, -1)
        .Integer("Spacing", &B::Spacing, &B::SetSpacing, 1)
        .Enum("Layout", &B::Layout, &B::SetLayout, ButtonLayoutType(), lxblGlyphLeft)
        .Boolean("ShowCaptionUnderLine", &B::ShowCaptionUnderLine, &B::SetShowCaptionUnderLine)
        .Event("OnCheckChanged", &B::OnCheckChange, SetMember<&B::OnCheckChange>);
    PublishEnterLeave(P);
  }
  // Each class is registered under its own name, so that form data naming it can create it.
  RegisterClass<TlxXLabel>("TlxXLabel");
  RegisterClass<TlxReflectLabel>("TlxReflectLabel");
  RegisterClass<TlxButtonLabel>("TlxButtonLabel");
}

}  // namespace lx
