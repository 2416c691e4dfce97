// Creation and destruction of the game root, and the boot's defaults of the
// root's slots and the game statics.
#pragma once

void CreateCoreSingletons();
void DestroyGameRoot();
void InitGameDefaults();
