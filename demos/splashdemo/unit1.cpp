/*
 * Builds the splash form's data at run time and closes the form on a click, Escape or Enter.
 * Form1Data turns the badge PNG into brace-wrapped hex lines of 64 digits and puts them where the
 * marker stands. RegisterForm1Resource links that text as the resource TForm1's constructor reads,
 * so both registrations must come before Form1 is created.
 */
#include "demos/splashdemo/unit1.h"

#include "demos/splashdemo/badge.h"
#include "demos/splashdemo/unit1_form.h"
#include "platform/core/classes.h"
#include "platform/core/resources.h"
#include "platform/core/typinfo.h"
#include "platform/ui/window.h"

namespace lx::splashdemo {

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { InitForm(); }

void TForm1::FormClick(TObject*) { Close(); }

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE || Key == VK_RETURN) Close();
}

void RegisterForm1() {
  Published<TForm1>("TForm1")
      .Parent("TForm")
      .Method("FormClick", &TForm1::FormClick)
      .Method("FormKeyDown", &TForm1::FormKeyDown);
  RegisterClass<TForm1>("TForm1");
}

std::string Form1Data() {
  // The picture's digits, 64 to a line as the designer writes binary data.
  const std::string Hex = BadgePngHex();
  std::string Data = "{";
  for (std::size_t I = 0; I < Hex.size(); I += 64) Data += "\n          " + Hex.substr(I, 64);
  Data += "}";
  std::string Text = kForm1Data;
  // If the marker were absent, find would give npos and replace would throw std::out_of_range.
  Text.replace(Text.find(kPictureMarker), std::string(kPictureMarker).size(), Data);
  return Text;
}

void RegisterForm1Resource() {
  const std::string Text = Form1Data();
  RegisterResource(RT_RCDATA, "TForm1", Text.data(), Text.size());
}

}  // namespace lx::splashdemo
