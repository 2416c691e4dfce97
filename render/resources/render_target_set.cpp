/*
 * Creates five off-screen textures sized from the back buffer, emits the resolves that copy a
 * frame into the two full-size ones, and releases them again. Creation registers each texture's
 * item, so the set holds handles, and then lends the two full-size textures to the display object
 * as bare pointers. Destruction clears those pointers before it releases the textures. Each
 * resolve can be skipped once through its word in the set.
 */
#include "render/resources/render_target_set.h"

#include "render/commands/render_commands.h"
#include "render/display/frame_surfaces.h"
#include "render/render_data.h"
#include "render/renderer.h"
#include "render/resources/texture_object.h"
#include "sdk/d3d/d3d_types.h"

std::atomic<RenderTargetSet*> gRenderTargetSet{nullptr};

namespace {

// The order must match the rows of `sizes` in CreateRenderTargetSet: index 3 is the full depth
// target in both.
HandleRef* Refs(RenderTargetSet* set, int i) {
  HandleRef* refs[5] = {&set->fullColour, &set->quarterColourA, &set->quarterColourB, &set->fullDepth,
                        &set->quarterDepth};
  return refs[i];
}

void Resolve(RenderTargetSet* set, uint32_t* skip, HandleRef* ref, uint32_t flags) {
  // The skip word works once: the call that finds it set clears it and emits nothing, and the next
  // call resolves again.
  if (*skip) {
    *skip = 0;
    return;
  }
  auto* item = static_cast<TextureObject*>(ref->object);
  d3d::Texture* texture = item ? item->Get2DTexture() : nullptr;
  alignas(16) uint8_t scratch[80];
  EmitResolve(scratch, flags, nullptr, texture, nullptr, 0, 0, nullptr, kResolveClearDepth, 0, nullptr);
  (void)set;
}

}  // namespace

RenderTargetSet* CreateRenderTargetSet(RenderTargetSet* set) {
  *set = RenderTargetSet{};
  Renderer* renderer = gRenderer.load();
  uint32_t w = renderer ? renderer->presentParameters.backBufferWidth : 0;
  uint32_t h = renderer ? renderer->presentParameters.backBufferHeight : 0;
  // Quarter means a quarter of each side, rounded down: a 1280 by 720 back buffer gives 320 by
  // 180. Without a renderer the sizes are 0.
  const uint32_t sizes[5][3] = {{w, h, d3d::kFormatA8R8G8B8},
                                {w / 4, h / 4, d3d::kFormatA8R8G8B8},
                                {w / 4, h / 4, d3d::kFormatA8R8G8B8},
                                {w, h, d3d::kFormatD24S8},
                                {w / 4, h / 4, d3d::kFormatD24S8}};
  for (int i = 0; i < 5; ++i) {
    TextureObject* item = AllocRenderItem();
    if (!item) continue;  // the reference stays {0, 0}
    RegisterRenderItem(Refs(set, i), item);
    if (Refs(set, i)->handle == 0) {
      // Not registered: nothing else would ever free it.
      DeleteGraphicsObject(item, 1);
      continue;
    }
    const uint32_t description[6] = {0, sizes[i][0], sizes[i][1], sizes[i][2], 0, 0};
    item->CreateEmptyTexture(description);
  }
  // The frame surfaces resolve a frame into the full-size colour texture
  // and its tiles into the full-size depth texture.
  if (renderer && renderer->displayObject) {
    auto* colour = static_cast<TextureObject*>(set->fullColour.object);
    auto* depth = static_cast<TextureObject*>(set->fullDepth.object);
    renderer->displayObject->resolveTarget = colour ? colour->Get2DTexture() : nullptr;
    renderer->displayObject->tileResolveTarget = depth ? depth->Get2DTexture() : nullptr;
  }
  return set;
}

void DestroyRenderTargetSet(RenderTargetSet* set) {
  Renderer* renderer = gRenderer.load();
  if (renderer && renderer->displayObject) {
    renderer->displayObject->resolveTarget = nullptr;
    renderer->displayObject->tileResolveTarget = nullptr;
  }
  RendererArray* table = gRenderItemTable.load();
  // Handles are resolved anew, so one gone stale answers null and is passed over. The textures go
  // first, while the items can still be reached; the second loop then ends the references.
  for (int i = 0; i < 5; ++i)
    if (auto* item = static_cast<GraphicsObject*>(ResolveHandleRef(table, Refs(set, i))))
      item->ReleaseTextures();
  for (int i = 0; i < 5; ++i) DestroyRenderItemRef(Refs(set, i));
}

void ResolveColourTarget(RenderTargetSet* set) {
  Resolve(set, &set->skipColourResolve, &set->fullColour, d3d::kResolveColourTarget);
}

void ResolveDepthTarget(RenderTargetSet* set) {
  Resolve(set, &set->skipDepthResolve, &set->fullDepth, d3d::kResolveDepthStencil);
}
