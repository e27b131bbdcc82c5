// Form data: the text in which a form and its components are stored, and its reader and writer.
//
//   object Form1: TForm1
//     Tag = 5
//     Font.Name = 'Tahoma'
//     OnCreate = FormCreate
//     object Timer1: TTimer
//       Interval = 50
//     end
//     inline Frame31: TFrame3
//       inherited Edit1: TEdit
//         Text = 'Other'
//       end
//     end
//   end
//
// Values: integers (decimal, or $hex), floats, strings in single quotes with #nn character
// codes and + continuation, identifiers (enumerators, True/False, clXxx colours, component
// references, also dotted Frame31.Edit1, method names, nil), sets [a, b], collections
// < item ... end >, binary data { hex } and string lists ( 'a' 'b' ). Property paths may name
// properties of sub-objects (Font.Name, Picture.Data). Keywords are not case-sensitive.
//
// Reading:
// - Components are created by registered class name (RegisterClass) and owned by the root,
//   however deeply they are nested; each is named, then, when HasParent() is true, given the
//   component of the enclosing block with SetParentComponent (the same hook serves non-visual
//   children, as animations inside an animation list, and controls inside their parent), then
//   its properties are set in stream order through their setters, then its children follow.
// - `inline Name: TClass` creates a frame instance: the class's constructor reads the frame's own
//   form data; the blocks inside are `inherited X: TClass`, which find the frame's component X
//   and override its properties, and `object` blocks for components the form adds.
//   `inherited` at the top finds nothing new: it reads into the given root.
// - Component references are resolved when the whole form has been read; a dotted name walks
//   the owner tree from the root (Frame31.Edit1).
// - Event properties are bound at once, by name, to the methods that the root's class declares
//   with Published<T>::Method.
// - csLoading and csReading are set on every component read, from the moment it is created or
//   found until the end of the read; then csReading is cleared and Loaded is called on each in
//   creation order (components of a frame created during the read included, once).
// - Bad data raises one EFormDataError naming the line and the property (or object); the
//   components created by the read are freed, and those that existed before lose their
//   loading flags.
//
// Writing writes a component tree back in the same form, omitting values that equal their
// defaults (for components of an inline frame instance: that equal the frame's own values), so
// that write, read, write gives the same text.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lx {

// The deepest nesting of objects, collections and collection items that the reader accepts.
constexpr int FormDataMaxDepth = 64;

// Bad form data.
class EFormDataError : public EReadError {
 public:
  // An error at Line (from 1), for the property path Where, described by Detail.
  EFormDataError(int Line, std::string Where, std::string Detail);
  // The line of the text (from 1) at fault.
  int Line() const { return FLine; }
  // The property path ("Timer1.Interval", "List1.Items[2].Picture.Data") or object name.
  const std::string& Where() const { return FWhere; }
  // What is wrong, without the line and path.
  const std::string& Detail() const { return FDetail; }

 private:
  int FLine;
  std::string FWhere;
  std::string FDetail;
};

// Reads form data whose root class is registered: creates the root, owned by AOwner (may be
// null), and everything in it. On error nothing created is left behind.
TComponent* ReadComponentText(std::string_view Text, TComponent* AOwner = nullptr);

// Reads form data into an existing root, as the constructor of a form or frame does with its
// own data. The header's class must be the root's class or one it inherits from; the root takes
// the header's name (made unique within its owner). On error the components the read created
// are freed and the exception propagates; what was set on the root itself stays, so the
// constructor should let the exception pass.
void ReadRootComponentText(TComponent* Root, std::string_view Text);

// The form data of Root and the components below it.
std::string WriteComponentText(TComponent* Root);

}  // namespace lx
