// The effect data loader's part in the render thread's start.
#pragma once

// Render-thread start step of the effect data; no resources yet.
void InitEffectDataResources();
