/*
 * Forwards the destruction of one effect record to its loader's own teardown.
 */
#include "render/effects/effect_item.h"

void DestroyEffectRecord(DataFileLoader* record) { DestroyDataFileLoader(record); }
