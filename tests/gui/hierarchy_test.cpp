// The class hierarchy window, driven headless by messages.
#include "browser_fixture.h"
