/*
 * Holds the shared input level word and answers the system UI question through an installed query.
 */
#include "ui/input/input_focus.h"

std::atomic<int32_t> PadInputHold{0};

namespace {

SystemUiQuery gSystemUiQuery = nullptr;

}  // namespace

void SetSystemUiQuery(SystemUiQuery query) { gSystemUiQuery = query; }

int32_t IsSystemUiShowing() { return gSystemUiQuery != nullptr ? gSystemUiQuery() : 0; }
