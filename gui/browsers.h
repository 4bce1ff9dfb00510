// The browsers (classes, names, type constructors) and the class hierarchy
// window: what the main window's Browse commands (501 to 504) open.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace gui {

// Modal browsers owned by the main window.
void browseClasses(platform::HWND owner);
void browseNames(platform::HWND owner);
void browseTycons(platform::HWND owner);
// Opens, or brings back, the one class hierarchy window owned by `owner`.
void showClassHierarchy(platform::HWND owner);

// The class hierarchy window's class "TarnClassesWindow" and the browsers'
// bitmaps and cursor.  Each is made the first time it is needed; start-up
// may make them earlier.  registerClassesWindow is false when the class
// cannot be registered.
bool registerClassesWindow();
void registerBrowserResources();

// For tests: called with each browser's dialog once it is filled, before
// it shows (nullptr: none).
using BrowserHook = void (*)(platform::HWND dialog);
void setBrowserHook(BrowserHook hook);

// The class hierarchy window (nullptr when it is closed) and its boxes as
// drawn: each class's name and the rectangle of that name in client
// coordinates, in the order the classes were placed.
struct HierarchyBox {
    std::string name;
    platform::Rect box;
};
platform::HWND classHierarchyWindow();
std::vector<HierarchyBox> classHierarchyBoxes();

}  // namespace gui
