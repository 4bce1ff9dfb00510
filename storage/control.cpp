// The storage subsystem's control entry and its one State record.
#include "driver/driver.h"
#include "storage/internal.h"

namespace storage {

namespace detail {
State theState;
}  // namespace detail

using namespace detail;

// INSTALL: every part in dependency order (the collector's mark bits need
// the heap size, the standard handle cells need the heap); the stress
// switch takes effect only once everything exists, since a collection
// before then would mark half-installed subsystems.
// RESET: repairs what an abandoned command can leave behind.
// MARK: storage's own roots (collector.cpp).
// EXIT: closes the files programs left open.
// SAVE_IMAGE, RESTORE_IMAGE: everything storage owns (image_state.cpp).
void control(int code) {
    switch (code) {
    case driver::INSTALL:
        stressActive = false;
        installHeap();
        installCollector();
        installTexts();
        installTables();
        installScripts();
        installHandles();
        stressActive = collectOnEveryAlloc;
        break;
    case driver::RESET:
        if (!heapInstalled()) break;
        resetHeap();
        resetTexts();
        resetTables();
        resetCollector();
        resetHandles();
        break;
    case driver::MARK:
        markStorageRoots();
        break;
    case driver::SAVE_IMAGE:
    case driver::RESTORE_IMAGE:
        imageStorage();
        break;
    case driver::EXIT:
        stressActive = false;
        exitHandles();
        break;
    default:
        break;
    }
}

}  // namespace storage
