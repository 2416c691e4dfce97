// The render interface: the one object through which all drawing code
// reaches render state. Each member fetches the calling thread's render
// context (CurrentRenderContext) and calls one operation of it, or reads one
// of its shadow words; the context does the filtering and recording. No
// member caches a context, so the same drawing code runs on the game thread
// and on the job workers, each talking to its own context; no member locks.
//
// Every member takes the interface as its first argument (callers pass
// gRenderInterface); the renderer it holds is not needed to find the
// context. On a thread that has no context bound the members do nothing,
// the readers answer 0, and the first such call is logged.
//
// Each operation and the reader of the word it sets form a pair: after
// RenderContextOp<k>(v) the matching reader answers v, unless the context
// ignored the call (operations 2, 4, 19, 20 and 21 while the thread's lock
// word is set). Drawing code saves a word, changes it for a draw and
// restores it through the pair.
#pragma once

#include <cstdint>

struct Renderer;
class RenderContext;

struct RenderInterface {
  Renderer* renderer;
};
// The renderer core's name for the same object.
using RenderStateInterface = RenderInterface;

// Published by InitRenderInterface; null before and after the renderer.
extern RenderInterface* gRenderInterface;

// The constructor, run once by the renderer construction on a one-word
// block after the device exists: stores the renderer, publishes the object
// and puts the device into the state the render contexts assume (the
// device calls are made at once, not recorded). Returns the block.
RenderInterface* InitRenderInterface(void* block, Renderer* renderer);

// Operations by context position (render_context.h).
void RenderContextOp2(RenderInterface* ri, uint32_t value);                // SetAlphaBlendEnable
void RenderContextOp3(RenderInterface* ri, uint32_t value);                // SetAlphaTestEnable
void RenderContextOp4(RenderInterface* ri, uint32_t mode);                 // SetBlendMode
void RenderContextOp5(RenderInterface* ri, uint32_t value);                // SetStencilEnable
void RenderContextOp6(RenderInterface* ri, uint32_t value);                // SetTwoSidedStencil
void RenderContextOp7(RenderInterface* ri, uint32_t face, uint32_t code);  // SetStencilFunc
void RenderContextOp8(RenderInterface* ri, uint32_t face, uint32_t fail, uint32_t depthFail,
                      uint32_t pass);                                            // SetStencilOps
void RenderContextOp9(RenderInterface* ri, uint32_t value);                      // SetStencilRef
void RenderContextOp10(RenderInterface* ri, uint32_t on);                        // SetColorWrite
void RenderContextOp14(RenderInterface* ri, uint32_t on);                        // SetColorWriteAlpha
void RenderContextOp15(RenderInterface* ri, uint32_t value);                     // SetDepthWrite
void RenderContextOp16(RenderInterface* ri, uint32_t value);                     // SetDepthEnable
void RenderContextOp17(RenderInterface* ri, uint32_t code);                      // SetDepthFunc
void RenderContextOp18(RenderInterface* ri, uint32_t value);                     // SetAlphaRef
void RenderContextOp19(RenderInterface* ri, uint32_t code);                      // SetAlphaFunc
void RenderContextOp20(RenderInterface* ri, uint32_t value);                     // SetCullEnable
void RenderContextOp21(RenderInterface* ri, uint32_t mode);                      // SetCullMode
void RenderContextOp22(RenderInterface* ri, uint32_t value);                     // SetViewportEnable
void RenderContextOp23(RenderInterface* ri, uint32_t value);                     // SetScissorEnable
void RenderContextOp25(RenderInterface* ri, uint32_t sampler, uint32_t mode);    // SetPixelSamplerAddress
void RenderContextOp27(RenderInterface* ri, uint32_t sampler, uint32_t filter);  // SetPixelSamplerFilter
void RenderContextOp35(RenderInterface* ri);                                     // ResetState

// Shadow-word readers, named by the word's offset in the context.
uint32_t RenderContextWord8(RenderInterface* ri);    // alphaBlendEnable (2)
uint32_t RenderContextWord12(RenderInterface* ri);   // alphaTestEnable (3)
uint32_t RenderContextWord16(RenderInterface* ri);   // blendMode (4)
uint32_t RenderContextWord20(RenderInterface* ri);   // alphaFunc (19)
uint32_t RenderContextWord24(RenderInterface* ri);   // alphaRef (18)
uint32_t RenderContextWord28(RenderInterface* ri);   // stencilEnable (5)
uint32_t RenderContextWord72(RenderInterface* ri);   // depthEnable (16)
uint32_t RenderContextWord76(RenderInterface* ri);   // depthWrite (15)
uint32_t RenderContextWord80(RenderInterface* ri);   // depthFunc (17)
uint32_t RenderContextWord84(RenderInterface* ri);   // colorWrite (10)
uint32_t RenderContextWord100(RenderInterface* ri);  // colorWriteAlpha (14)
uint32_t RenderContextWordA(RenderInterface* ri);    // cullEnable (20)
uint32_t RenderContextWord108(RenderInterface* ri);  // cullMode (21)

// Entry i of the pixel-sampler filter (A, set by 27) and address (B, set by
// 25) tables. An index past the 16 entries answers 0 and is logged.
uint32_t RenderContextTableWordA(RenderInterface* ri, uint32_t i);
uint32_t RenderContextTableWordB(RenderInterface* ri, uint32_t i);

// One type-64 record with the four integers in this order.
void RenderContextScissorRect(RenderInterface* ri, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Both split words back to 64, nothing recorded; once per frame by the
// present step. The renderer core calls it RenderStateInterfaceEndFrame.
void RenderContextResetSplit(RenderInterface* ri);
// One type-3 record, no shadow word touched.
void RenderContextRawState(RenderInterface* ri, uint32_t state, uint32_t value);
// Stores the split pair and records one type-60 record (0, first, second).
void RenderContextStateCall1(RenderInterface* ri, uint32_t first, uint32_t second);
// Writes the current split pair to the two locations.
void RenderContextStateCall2(RenderInterface* ri, uint32_t* first, uint32_t* second);
