// Owner-drawn list boxes of the windowing layer.
#include "browser_fixture.h"
