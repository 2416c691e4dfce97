/*
 * Reads and writes four plain words of the context it is given; nothing is recorded into a command
 * stream here.
 */
#include "render/render_interface.h"

#include "render/render_support.h"

// A 0 can be a stored 0 or a null context; the caller cannot tell which.
uint32_t RenderContextWord76(RenderContext* context) { return context != nullptr ? context->word76 : 0; }

uint32_t RenderContextWord72(RenderContext* context) { return context != nullptr ? context->word72 : 0; }

void RenderContextOp15(RenderContext* context, uint32_t value) {
  if (context != nullptr) context->word76 = value;
}

void RenderContextOp16(RenderContext* context, uint32_t value) {
  if (context != nullptr) context->word72 = value;
}

uint32_t RenderContextWord20(RenderContext* context) { return context != nullptr ? context->word20 : 0; }

uint32_t RenderContextWord24(RenderContext* context) { return context != nullptr ? context->word24 : 0; }

// The numbers cross: 18 sets word 24 and 19 sets word 20.
void RenderContextOp18(RenderContext* context, uint32_t value) {
  if (context != nullptr) context->word24 = value;
}

void RenderContextOp19(RenderContext* context, uint32_t value) {
  if (context != nullptr) context->word20 = value;
}
