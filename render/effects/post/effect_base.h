// The bases of the post-effect classes and of the render node data block:
// the code their classes share. EffectBase is the base of every effect the
// post-effect stage owns (render/services/post_effect_stage.h): slot 0 the
// deleting destructor, slot 1 the per-frame update (game thread), slot 2
// the per-frame draw (job worker, non-zero when it drew).
#pragma once

#include <cstdint>

class PostEffectStage;

class EffectBase {
 public:
  // InitEffectBase: the base identity and the owning stage.
  explicit EffectBase(PostEffectStage* owner) : owner(owner) {}
  // EffectBaseDtor: nothing beyond the base identity.
  virtual ~EffectBase() = default;
  EffectBase(const EffectBase&) = delete;
  EffectBase& operator=(const EffectBase&) = delete;

  // The update on the game thread; the base does nothing.
  virtual void Update() {}
  // The draw on a job worker; non-zero when the effect handled the frame.
  virtual uint32_t Run() { return 0; }

  PostEffectStage* const owner;
};

// DeleteEffectBase: the destructor chain, then bit 0 of flags frees the
// object (kind 1). Answers the effect.
EffectBase* DeleteEffectBase(EffectBase* effect, uint32_t flags);

// The base of the render node data block (render/scene/render_node_b.h):
// two words, 0 after construction. The derived node keeps its
// external-data flag in the second.
class RenderNodeBBase {
 public:
  // InitRenderNodeBBase.
  RenderNodeBBase() = default;
  // The two destructor steps: the first word is cleared, the base identity
  // restored.
  virtual ~RenderNodeBBase() { baseWord = 0; }
  RenderNodeBBase(const RenderNodeBBase&) = delete;
  RenderNodeBBase& operator=(const RenderNodeBBase&) = delete;

  uint32_t baseWord = 0;
  uint32_t external = 0;
};

// ResetRenderNodeBBase: the first word back to 0.
inline void ResetRenderNodeBBase(RenderNodeBBase* node) {
  if (node) node->baseWord = 0;
}
// DeleteRenderNodeBBase: first word 0, the destructor chain, then bit 0 of
// flags frees the node (kind 1). Answers the node.
RenderNodeBBase* DeleteRenderNodeBBase(RenderNodeBBase* node, uint32_t flags);

// The base part of the render contexts (RenderContextBase, in
// render/context/render_context.h) shares this module's code: the copy of
// a context's state block. It copies, word for word, the base word, the
// state words up to the stencil reference, the two stencil operation
// records, the depth, colour-write, cull, viewport and scissor words and
// the four sampler tables (69 words in all); the class identity, the
// force-emit word, the viewport and everything after it stay the
// destination's.
class RenderContext;
void CopyRenderContextState(RenderContext* destination, const RenderContext* source);
