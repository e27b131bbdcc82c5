// The object model's roots: TObject, the exception hierarchy and TPersistent.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace lx {

// The root of every class of the library: objects are not copied and know their class name.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The registered class name ("TlxBitmap", "TComponent", ...).
  virtual std::string ClassName() const { return "TObject"; }
};

// An event handler that receives its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Declares ClassName() for a class; use inside the class body.
#define LX_CLASS(Name) \
  std::string ClassName() const override { return #Name; }

// Base of every error the library raises; Message() is the text shown to a user.
class Exception : public std::runtime_error {
 public:
  // An error with Msg as its message.
  explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
  // The message text.
  std::string Message() const { return what(); }
};

// Declares exception class Name, derived from Base and made from its message text.
#define LX_EXCEPTION(Name, Base)                         \
  class Name : public Base {                             \
   public:                                               \
    explicit Name(const std::string& Msg) : Base(Msg) {} \
  };

// Raised when an object cannot be assigned to another ("Cannot assign a X to a Y").
LX_EXCEPTION(EConvertError, Exception)
// Raised for a picture that cannot be read or made.
LX_EXCEPTION(EInvalidGraphic, Exception)
// Raised when a platform object cannot be created.
LX_EXCEPTION(EOutOfResources, Exception)
// Raised by a failed assertion ("Assertion failure").
LX_EXCEPTION(EAssertionFailed, Exception)
// Raised for a stream that ends early or cannot be written.
LX_EXCEPTION(EStreamError, Exception)
// Raised for bad form data.
LX_EXCEPTION(EReadError, EStreamError)
// Raised for a file that cannot be opened.
LX_EXCEPTION(EFOpenError, EStreamError)
// Raised for a named resource that does not exist.
LX_EXCEPTION(EResNotFound, Exception)
// Raised for a duplicate or invalid component name.
LX_EXCEPTION(EComponentError, Exception)
// Raised for a class name that is not registered.
LX_EXCEPTION(EClassNotFound, Exception)
// Raised for an index outside a list.
LX_EXCEPTION(EListError, Exception)
// Raised for an object of the wrong class ("Invalid class typecast").
LX_EXCEPTION(EInvalidCast, Exception)

// An object that can copy itself from another one of a compatible class.
class TPersistent : public TObject {
 public:
  LX_CLASS(TPersistent)

  // Copies Source into this object. The base asks Source to copy itself into this object
  // (AssignTo), which raises EConvertError when it cannot.
  virtual void Assign(TPersistent* Source);

 protected:
  // Copies this object into Dest; the base raises "Cannot assign a <this> to a <Dest>".
  virtual void AssignTo(TPersistent* Dest);
  // Raises EConvertError with the platform's text for an assignment from Source.
  [[noreturn]] void AssignError(TPersistent* Source);
};

}  // namespace lx
