// The render context: one per recording thread (the game thread and the two
// job workers). Every fixed-function state the game sets (blending, alpha
// test, stencil, depth, colour writes, culling, viewport and scissor
// switches, sampler addressing and filtering) goes through the calling
// thread's context, which keeps a shadow word per state, drops a call whose
// value the shadow already holds (the change filter) and records a changed
// value, translated into the device's value, as a render-state record
// (type 3) or sampler-state record (type 4) in the calling thread's command
// buffer. Readers of the shadow words let drawing code save a state, change
// it for a pass and restore it; the filter keeps such brackets from
// flooding the stream.
//
// A context belongs to one thread and takes no lock. Its shadow words say
// what its thread last recorded, not what the device holds now.
#pragma once

#include <cstdint>

#include "render/commands/render_commands.h"

// The base part shared with the post-effect classes: it clears the word
// after the class identity. Its construction and destruction live with the
// effect base's (render/effects/post/effect_base.cpp).
class RenderContextBase {
 public:
  RenderContextBase();
  virtual ~RenderContextBase();
  RenderContextBase(const RenderContextBase&) = delete;
  RenderContextBase& operator=(const RenderContextBase&) = delete;

  uint32_t baseWord = 0;
};

// Both words of the split pair after construction and after ResetSplitPair.
inline constexpr uint32_t kSplitPairDefault = 64;

class RenderContext : public RenderContextBase {
 public:
  // ConstructRenderContext: the base part, then InitRenderContextDefaults.
  RenderContext();
  ~RenderContext() override = default;

  // The operations by their position in the class's table of operations
  // (RenderContextOp<k> of the render interface calls position k; the
  // destructor takes positions 0 and 1).
  virtual void SetAlphaBlendEnable(uint32_t value);                                             // 2
  virtual void SetAlphaTestEnable(uint32_t value);                                              // 3
  virtual void SetBlendMode(uint32_t mode);                                                     // 4
  virtual void SetStencilEnable(uint32_t value);                                                // 5
  virtual void SetTwoSidedStencil(uint32_t value);                                              // 6
  virtual void SetStencilFunc(uint32_t face, uint32_t code);                                    // 7
  virtual void SetStencilOps(uint32_t face, uint32_t fail, uint32_t depthFail, uint32_t pass);  // 8
  virtual void SetStencilRef(uint32_t value);                                                   // 9
  virtual void SetColorWrite(uint32_t on);                                                      // 10
  virtual void SetColorWriteRed(uint32_t on);                                                   // 11
  virtual void SetColorWriteGreen(uint32_t on);                                                 // 12
  virtual void SetColorWriteBlue(uint32_t on);                                                  // 13
  virtual void SetColorWriteAlpha(uint32_t on);                                                 // 14
  virtual void SetDepthWrite(uint32_t value);                                                   // 15
  virtual void SetDepthEnable(uint32_t value);                                                  // 16
  virtual void SetDepthFunc(uint32_t code);                                                     // 17
  virtual void SetAlphaRef(uint32_t value);                                                     // 18
  virtual void SetAlphaFunc(uint32_t code);                                                     // 19
  virtual void SetCullEnable(uint32_t value);                                                   // 20
  virtual void SetCullMode(uint32_t mode);                                                      // 21
  virtual void SetViewportEnable(uint32_t value);                                               // 22
  virtual void SetScissorEnable(uint32_t value);                                                // 23
  virtual void SetVertexSamplerAddress(uint32_t sampler, uint32_t mode);                        // 24
  virtual void SetPixelSamplerAddress(uint32_t sampler, uint32_t mode);                         // 25
  virtual void SetVertexSamplerFilter(uint32_t sampler, uint32_t filter);                       // 26
  virtual void SetPixelSamplerFilter(uint32_t sampler, uint32_t filter);                        // 27
  // Stores the six viewport words, then re-applies viewportEnable so that a
  // viewport change always records state 304 again.
  virtual void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minDepth,
                           float maxDepth);
  // Calls the context's own operations with the current shadow words (see
  // render_context.cpp for the order); with forceEmit at 0 only the
  // unfiltered ones record.
  virtual void ReapplyState();
  // Position 35: the reset values into the shadow words and one type-65
  // record, whose replay puts the device into the same state.
  virtual void ResetState();

  // Non-virtual operations.
  void RecordRawState(uint32_t state, uint32_t value);  // one type-3 record, no shadow
  void RecordScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetSplitPair(uint32_t first, uint32_t second);  // stored, and one type-60 record
  void GetSplitPair(uint32_t* first, uint32_t* second) const;
  void ResetSplitPair();  // both 64, nothing recorded

  // The shadow words, in the class's field order.
  uint32_t alphaBlendEnable;  // render state 60
  uint32_t alphaTestEnable;   // render state 96
  uint32_t blendMode;         // game blend mode 0..4 (states 80, 72, 76)
  uint32_t alphaFunc;         // game compare code (state 104)
  uint32_t alphaRef;          // render state 100
  uint32_t stencilEnable;     // render state 108
  uint32_t twoSidedStencil;   // 1 = two-sided (state 112)
  uint32_t stencilFunc[2];    // game compare code of face 1 and face 2
  uint32_t stencilRef;        // render states 132 and 160
  uint32_t stencilOps[2][3];  // per face: fail, depth-fail, pass codes
  uint32_t depthEnable;       // render state 40
  uint32_t depthWrite;        // render state 48
  uint32_t depthFunc;         // game depth compare code (state 44)
  uint32_t colorWrite;        // all-channel switch (state 212)
  uint32_t colorWriteRed;     // per-channel switches (state 212)
  uint32_t colorWriteGreen;
  uint32_t colorWriteBlue;
  uint32_t colorWriteAlpha;
  uint32_t cullEnable;      // game flag (state 56)
  uint32_t cullMode;        // game cull mode (state 56)
  uint32_t viewportEnable;  // render state 304
  uint32_t scissorEnable;   // render state 200
  uint32_t forceEmit;       // non-zero: filtered operations record an unchanged value too
  uint32_t vertexSamplerAddress[4];
  uint32_t pixelSamplerAddress[16];
  uint32_t vertexSamplerFilter[4];
  uint32_t pixelSamplerFilter[16];
  RecordViewport viewport;  // x, y, width, height, min depth, max depth
  uint32_t splitBaseWord;   // cleared like the base part's word
  uint32_t splitA;
  uint32_t splitB;

 private:
  void RecordColorWriteMask();
};

// Writes every constructor default; the viewport takes the display width
// and height of the renderer (0 while there is none).
void InitRenderContextDefaults(RenderContext* context);
// Constructs a context in the given block (allocated by the renderer).
RenderContext* ConstructRenderContext(void* memory);
// The deleting destructor: bit 0 of flags frees the block (kind 1).
RenderContext* DeleteRenderContext(RenderContext* context, uint32_t flags);
