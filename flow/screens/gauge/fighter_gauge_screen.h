// The screen the in-game flow shows as a node of its display tree
// (`NodeScreen`). Least form: a display node.
#pragma once

#include "flow/screens/elements/display_node.h"

class FighterGaugeScreen : public DisplayNode {};
