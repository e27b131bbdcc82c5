/*
 * Implements the assignment protocol: Assign hands the copy to the source's AssignTo, and
 * whichever side cannot copy raises EConvertError naming both classes.
 */
#include "platform/core/object.h"

namespace lx {

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
  } else {
    AssignError(nullptr);
  }
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const std::string SourceName = Source != nullptr ? Source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + SourceName + " to a " + ClassName());
}

}  // namespace lx
