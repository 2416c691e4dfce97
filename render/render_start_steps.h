// The render thread's start steps of the effect materials and of the render
// passes (run once on the render thread before its first frame).
#pragma once

// The vertex declarations of the material shader list (CreateMaterialShaders).
void InitEffectMaterials();
// The passes' own shader programs (CreatePassShaders).
void InitPassResources();
