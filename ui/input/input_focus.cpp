#include "ui/input/input_focus.h"

std::atomic<int32_t> PadInputHold{0};
