// Form data for the list and combo boxes, page controls, shapes, images, paint boxes and open
// dialogs.
#pragma once

namespace lx {

// Publishes these widgets' properties and registers their classes; their constructors call it,
// so form data can name them once the first of them has been made.
void RegisterWidgets2Classes();

}  // namespace lx
