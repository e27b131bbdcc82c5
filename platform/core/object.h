// The object model's roots: TObject, the exception hierarchy and TPersistent.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace lx {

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
  explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
  std::string Message() const { return what(); }
};

#define LX_EXCEPTION(Name, Base)                         \
  class Name : public Base {                             \
   public:                                               \
    explicit Name(const std::string& Msg) : Base(Msg) {} \
  };

LX_EXCEPTION(EConvertError, Exception)     // "Cannot assign a X to a Y"
LX_EXCEPTION(EInvalidGraphic, Exception)   // a picture that cannot be read or made
LX_EXCEPTION(EOutOfResources, Exception)   // a platform object that cannot be created
LX_EXCEPTION(EAssertionFailed, Exception)  // "Assertion failure"
LX_EXCEPTION(EStreamError, Exception)      // a stream that ends early or cannot be written
LX_EXCEPTION(EReadError, EStreamError)     // bad form data
LX_EXCEPTION(EFOpenError, EStreamError)    // a file that cannot be opened
LX_EXCEPTION(EResNotFound, Exception)      // a named resource that does not exist
LX_EXCEPTION(EComponentError, Exception)   // a duplicate or invalid component name
LX_EXCEPTION(EClassNotFound, Exception)    // a class name that is not registered
LX_EXCEPTION(EListError, Exception)        // an index outside a list
LX_EXCEPTION(EInvalidCast, Exception)      // "Invalid class typecast": an object of the wrong class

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
