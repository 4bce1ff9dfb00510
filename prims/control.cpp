#include "driver/driver.h"
#include "prims/prims.h"

namespace prims {

// INSTALL registers the primitive table and creates the internal and
// predefined names; nothing else is kept yet.
void control(int code) {
    if (code == driver::INSTALL) installNames();
}

}  // namespace prims
