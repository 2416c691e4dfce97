// Pad scripts of the scripted player's roads through the sample game, shared
// by the process tests and the benchmarks that run `gorvane` as a child.
#pragma once

#include "shell/tests/scripted_roads_count.h"       // IWYU pragma: export
#include "shell/tests/scripted_roads_fight.h"       // IWYU pragma: export
#include "shell/tests/scripted_roads_guard.h"       // IWYU pragma: export
#include "shell/tests/scripted_roads_lobby.h"       // IWYU pragma: export
#include "shell/tests/scripted_roads_more.h"        // IWYU pragma: export
#include "shell/tests/scripted_roads_online.h"      // IWYU pragma: export
#include "shell/tests/scripted_roads_start.h"       // IWYU pragma: export
#include "shell/tests/scripted_roads_strategies.h"  // IWYU pragma: export
