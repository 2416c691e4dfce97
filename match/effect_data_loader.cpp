/*
 * Defines the start step with an empty body that does nothing.
 */
#include "match/effect_data_loader.h"

void InitEffectDataResources() {}
