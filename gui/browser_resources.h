// The resources of the browsers and the class hierarchy window: dialog
// descriptions with their control numbers, and the names of the bitmaps
// and the cursor (browser_pictures.cpp draws them).
#pragma once

#include "platform/platform.h"

namespace gui {

// Control numbers the browsers share.
enum BrowserControl {
    ID_CLOSE = 1,           // "C&lose"
    ID_CANCEL = 2,          // Escape and the window's close box
    ID_MAIN_LIST = 1001,    // classes, names or type constructors
    ID_INSTANCES = 1002,    // class browser
    ID_MEMBERS = 1003,
    ID_SUPERCLASSES = 1004,
    ID_TYCON_NOTES = 1002,  // type-constructor browser
    ID_NAME_NOTES = 1003,   // name browser
    ID_NAME_SEARCH = 1004,
    ID_TYCON_SEARCH = 1007,
    ID_BUTTON_A = 5001,     // "&Hierarchy", "Edit &name", "&Edit"
    ID_EDIT_CLASS = 5002,
    ID_EDIT_INSTANCE = 5003,
    ID_PICTURE = 6000,      // where the browser's picture is drawn
};

extern const platform::DialogTemplate classBrowserDialog;  // dialog 3
extern const platform::DialogTemplate nameBrowserDialog;   // dialog 4
extern const platform::DialogTemplate tyconBrowserDialog;  // dialog 5

// Pictures in front of the lines: the key colour stands for the line's
// background and is replaced before they are drawn.
constexpr platform::COLORREF KEY_COLOUR = platform::rgb(0, 128, 128);
constexpr const char* CLASS_BITMAP = "CLASSBMP";
constexpr const char* INSTANCE_BITMAP = "INSTANCEBMP";
constexpr const char* MEMBER_BITMAP = "MEMBERBMP";
constexpr const char* PRIM_BITMAP = "PRIMBMP";
constexpr const char* DATACONS_BITMAP = "DATACONSBMP";
constexpr const char* NAME_BITMAP = "NAMEBMP";
constexpr const char* SELECTOR_BITMAP = "SELECTORBMP";
constexpr const char* TYPECONS_BITMAP = "TYPECONSBMP";
constexpr const char* TYPESIN_BITMAP = "TYPESINBMP";
constexpr const char* NEWTYPE_BITMAP = "NEWTYPEBMP";
// The browsers' own pictures.
constexpr const char* CLASSES_DIALOG_BITMAP = "CLASSESDLGBMP";
constexpr const char* NAMES_DIALOG_BITMAP = "NAMESDLGBMP";
constexpr const char* TYCONS_DIALOG_BITMAP = "TYCONSDLGBMP";
// The class hierarchy window's cursor while a box is dragged.
constexpr const char* MOVE_CLASS_CURSOR = "MOVECLASSCURSOR";
// browser_pictures.cpp defines registerBrowserResources (browsers.h).

}  // namespace gui
