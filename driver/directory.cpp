// ":cd": the current directory, which shell commands and relative file
// names go by.
#include <unistd.h>

#include <string>

#include "driver/driver.h"
#include "driver/internal.h"
#include "input/input.h"

namespace driver {

void changeDirectory(const char* path) {
    if (chdir(path) != 0) errorMessage(0, "Unable to change to directory \"%s\"", path);
}

// :cd [dir] -- without a directory, nothing.  A second word is most likely
// the rest of a name with a blank, which must be quoted; changing to the
// first word alone would leave the user somewhere unexpected.
void changeDirectoryCommand() {
    const char* word = input::readFileArgument();
    if (!word) return;
    std::string dir = withSlashes(word);
    if (input::readFileArgument()) errorMessage(0, "Multiple directory names not permitted");
    changeDirectory(dir.c_str());
}

}  // namespace driver
