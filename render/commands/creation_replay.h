// Replays of the two records that make the render thread create an object
// for a recording thread: type 57 a texture, type 58 a texture object
// holding a new empty texture. Both leave the render thread's own settings
// (heap category, image texture mip levels) as they found them.
#pragma once

#include "render/commands/render_command.h"

// Creates the texture under the record's heap category and writes it (null
// when the library made none) to the record's result word. Nothing without
// a device.
void ReplayCreateTexture(const RenderCommandRecord* record);
// Allocates a texture object, writes it to the record's result word and
// makes its empty texture with the record's level count in force; when no
// object could be allocated the result word gets null and nothing is made.
void ReplayCreateTargetItem(const RenderCommandRecord* record);
