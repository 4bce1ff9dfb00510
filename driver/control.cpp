// The control broadcast, the driver's own control step, and the hooks of a
// windowed front end (message boxes, cursors, the main window).
#include "static/analysis.h"
#include "compiler/compiler.h"
#include "console/console.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"
#include "machine/machine.h"
#include "prims/prims.h"
#include "storage/storage.h"
#include "types/types.h"

namespace driver {

namespace {

const UserInterface* ui = nullptr;

}  // namespace

int broadcastControl(int code) {
    control(code);
    storage::control(code);
    input::control(code);
    analysis::control(code);
    types::control(code);
    compiler::control(code);
    machine::control(code);
    prims::control(code);
    for (storage::PrimModule* m = storage::primModules(); m; m = m->next)
        if (m->control) m->control(code);
    if (code == INSTALL) installBuiltinExtensions();
    // No control entry reports a result, so the process exit status is 0.
    return 0;
}

void control(int code) {
    switch (code) {
    case RESET:
        dropBreakRequests();
        reapEditors();
        console::setKeyMode(false);
        console::clearEndOfInput();
        setCursor(ARROW_CURSOR);
        resetEvaluation();
        break;
    case MARK: markEvaluationRoots(); break;
    case SAVE_IMAGE:
    case RESTORE_IMAGE: imageDriver(); break;
    case BREAK:
        console::setKeyMode(false);
        setCursor(ARROW_CURSOR);
        break;
    case EXIT:
        console::setKeyMode(false);
        if (ui && ui->destroyMainWindow) ui->destroyMainWindow();
        break;
    default: break;
    }
}

void installUserInterface(const UserInterface* newUi) { ui = newUi; }

void showMessageBox(const char* text) {
    if (ui && ui->messageBox) ui->messageBox(text);
}

void showEditFile(const char* name) {
    if (ui && ui->setEditFile) ui->setEditFile(name);
}

int setCursor(int cursor) {
    if (ui && ui->setCursor) return ui->setCursor(cursor);
    return ARROW_CURSOR;
}

}  // namespace driver
