#include "render/effects/effect_item.h"

void DestroyEffectRecord(EffectSetItem* record) { DestroyDataFileLoader(record); }
