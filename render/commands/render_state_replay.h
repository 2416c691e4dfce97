// Replays of the render-state records on the render thread (the writers are
// EmitSetRenderState, EmitSetSamplerState and EmitRestoreDefaultStates; the render context
// decides what is written):
//   type 3: the device's render-state setter the identifier selects, with
//     the value;
//   type 4: the device's sampler-state setter the identifier selects, with
//     the sampler (0-15 pixel, 16-19 vertex) and the value;
//   type 65: the states a render context's reset writes into its shadow
//     words, set on the device through the individual setters.
#pragma once

#include "render/commands/render_command.h"

void ReplayRenderState(const RenderCommandRecord* record);
void ReplaySamplerState(const RenderCommandRecord* record);
void ReplayDefaultStates(const RenderCommandRecord* record);
