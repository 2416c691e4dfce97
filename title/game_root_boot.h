// Creation and destruction of the game root, and the boot's defaults of the
// root's slots and the game statics.
#pragma once

#include <cstdint>

void CreateCoreSingletons();
void DestroyGameRoot();
void InitGameDefaults();

// The online front end's state word A, for match control and the front end
// (here rather than beside the root: the engine core does not link the
// online layer).
uint32_t ReadFrontEndStateWordA();
void ClearFrontEndStateWordA();
