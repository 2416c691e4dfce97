/*
 * Deletes effects and render nodes through their base pointers, and copies the state block from
 * one render context to another. Both delete routines run the virtual destructor and free the
 * memory only if bit 0 of flags is set.
 */
#include "render/effects/post/effect_base.h"

#include <algorithm>

#include "engine/core/engine_heap.h"
#include "render/context/render_context.h"

RenderContextBase::RenderContextBase() : baseWord(0) {}
RenderContextBase::~RenderContextBase() = default;

EffectBase* DeleteEffectBase(EffectBase* effect, uint32_t flags) {
  if (effect == nullptr) return nullptr;
  // Finds the start of the most derived object, which is what the heap must be given. It has to be
  // taken before the destructor runs, because the cast needs a living object.
  void* whole = dynamic_cast<void*>(effect);
  effect->~EffectBase();
  if (flags & 1) HeapFree(whole, kAllocObject);
  // With bit 0 set this address is already freed and must not be dereferenced.
  return effect;
}

RenderNodeBBase* DeleteRenderNodeBBase(RenderNodeBBase* node, uint32_t flags) {
  if (node == nullptr) return nullptr;
  // Cleared ahead of the virtual destructor, so a derived destructor already sees 0.
  node->baseWord = 0;
  void* whole = dynamic_cast<void*>(node);
  node->~RenderNodeBBase();
  if (flags & 1) HeapFree(whole, kAllocObject);
  return node;
}

// Copied member by member because the destination keeps some of its own words; a new state word
// has to be added here by hand.
void CopyRenderContextState(RenderContext* d, const RenderContext* s) {
  if (d == nullptr || s == nullptr) return;
  // The 11 state words.
  d->baseWord = s->baseWord;
  d->alphaBlendEnable = s->alphaBlendEnable;
  d->alphaTestEnable = s->alphaTestEnable;
  d->blendMode = s->blendMode;
  d->alphaFunc = s->alphaFunc;
  d->alphaRef = s->alphaRef;
  d->stencilEnable = s->stencilEnable;
  d->twoSidedStencil = s->twoSidedStencil;
  std::copy_n(s->stencilFunc, 2, d->stencilFunc);
  d->stencilRef = s->stencilRef;
  // The two records of three words.
  for (int face = 0; face < 2; ++face) std::copy_n(s->stencilOps[face], 3, d->stencilOps[face]);
  // The 12 further state words.
  d->depthEnable = s->depthEnable;
  d->depthWrite = s->depthWrite;
  d->depthFunc = s->depthFunc;
  d->colorWrite = s->colorWrite;
  d->colorWriteRed = s->colorWriteRed;
  d->colorWriteGreen = s->colorWriteGreen;
  d->colorWriteBlue = s->colorWriteBlue;
  d->colorWriteAlpha = s->colorWriteAlpha;
  d->cullEnable = s->cullEnable;
  d->cullMode = s->cullMode;
  d->viewportEnable = s->viewportEnable;
  d->scissorEnable = s->scissorEnable;
  // forceEmit is not copied; the two parallel arrays of 20 words are.
  std::copy_n(s->vertexSamplerAddress, 4, d->vertexSamplerAddress);
  // The lengths are written out, so a resized sampler array needs its count changed here too.
  std::copy_n(s->pixelSamplerAddress, 16, d->pixelSamplerAddress);
  std::copy_n(s->vertexSamplerFilter, 4, d->vertexSamplerFilter);
  std::copy_n(s->pixelSamplerFilter, 16, d->pixelSamplerFilter);
}
