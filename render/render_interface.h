// The render interface: drawing code reads and sets render state of the
// calling thread's current render context through these members, so that
// a save / change / restore bracket around a draw leaves the context as it
// was. Each operation sets the word its reader returns.
#pragma once

#include <cstdint>

class RenderContext;

// The depth-write word (set by RenderContextOp15).
uint32_t RenderContextWord76(RenderContext* context);
// The depth-enable word (set by RenderContextOp16).
uint32_t RenderContextWord72(RenderContext* context);
void RenderContextOp15(RenderContext* context, uint32_t value);
void RenderContextOp16(RenderContext* context, uint32_t value);
// The word set by RenderContextOp19 / RenderContextOp18.
uint32_t RenderContextWord20(RenderContext* context);
uint32_t RenderContextWord24(RenderContext* context);
void RenderContextOp18(RenderContext* context, uint32_t value);
void RenderContextOp19(RenderContext* context, uint32_t value);
// A thread without a render context records nothing: the readers answer 0
// and the operations change nothing.
