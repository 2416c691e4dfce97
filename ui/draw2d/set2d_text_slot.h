// Set2DTextSlot for its callers; the text slots and the text layout are in
// draw2d.h.
#pragma once

#include "ui/draw2d/draw2d.h"
