#pragma once
// A core header that names a header of its own folder through "..": scripts/check-layering
// must name it too, since such a path can climb to any folder.
#include "../core/board.h"
