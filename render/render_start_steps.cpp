#include "render/render_start_steps.h"

void InitEffectMaterials() {}

void InitPassResources() {}
