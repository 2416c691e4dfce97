// The effect item (effect record) of an effect set is the effect data
// loader: one loaded 'CTRP' definition with its renderers and frame
// blocks, which the set starts, places, asks whether it still plays, and
// draws (render/effects/ctrp/data_file_loader.h).
#pragma once

#include "render/effects/ctrp/data_file_loader.h"

// Destroys one effect record in place; its memory stays with the array.
void DestroyEffectRecord(DataFileLoader* record);
