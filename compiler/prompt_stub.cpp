// Until the compiler can translate expressions, evaluation at the prompt
// stops here and says so.
#include "compiler/compiler.h"
#include "driver/driver.h"

namespace compiler {

int32_t compileExpression(storage::Cell) {
    driver::errorMessage(0, "Compilation of expressions is not available in this version of Tarn");
}

}  // namespace compiler
