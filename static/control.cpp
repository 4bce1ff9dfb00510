#include "driver/driver.h"
#include "static/analysis.h"
#include "static/declarations.h"

namespace analysis {

// The declaration lists handed over by the parser are this subsystem's
// only state so far.
void control(int code) {
    switch (code) {
    case driver::INSTALL:
    case driver::RESET: clearDeclarations(); break;
    case driver::MARK: markDeclarations(); break;
    default: break;
    }
}

}  // namespace analysis
