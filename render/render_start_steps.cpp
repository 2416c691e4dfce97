/*
 * Each start step forwards to one shader-creating call and returns no result.
 */
#include "render/render_start_steps.h"

#include "render/passes/screen_passes.h"
#include "render/views/material.h"

void InitEffectMaterials() { CreateMaterialShaders(); }

void InitPassResources() { CreatePassShaders(); }
