// The browsers (classes, names, type constructors) and the class hierarchy
// window: what the main window's Browse commands (501 to 504) open.
#pragma once

#include "platform/platform.h"

namespace gui {

// Modal browsers owned by the main window.
void browseClasses(platform::HWND owner);
void browseNames(platform::HWND owner);
void browseTycons(platform::HWND owner);
// Opens, or brings back, the one class hierarchy window owned by `owner`.
void showClassHierarchy(platform::HWND owner);

}  // namespace gui
