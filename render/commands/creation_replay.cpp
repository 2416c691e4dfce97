/*
 * Each function runs a creation that another thread recorded: it reads the sizes, format and usage
 * from the record and passes the new pointer back through WriteResult.
 */
#include "render/commands/creation_replay.h"

#include <cstring>

#include "engine/core/thread_heap.h"
#include "render/commands/command_layouts.h"
#include "render/renderer.h"
#include "render/resources/texture_object.h"

void ReplayCreateTexture(const RenderCommandRecord* r) {
  using L = CmdCreateTextureLayout;
  Renderer* renderer = gRenderer.load(std::memory_order_relaxed);
  d3d::Device* device = renderer ? renderer->device : nullptr;
  if (!device) return;
  // The heap category is in force until the function returns, so this line has to stand before the
  // CreateTexture call.
  ScopedThreadHeap heap(LoadField(r, L::heapCategory));
  WriteResult(r, L::result,
              device->CreateTexture(LoadField(r, L::width), LoadField(r, L::height), LoadField(r, L::levels),
                                    LoadField(r, L::usage), LoadField(r, L::format), 0, 0,
                                    d3d::kResourceTypeTexture));
}

void ReplayCreateTargetItem(const RenderCommandRecord* r) {
  using L = CmdCreateTargetItemLayout;
  TextureObject* object = AllocRenderItem();
  // Written ahead of the null test so that a failed allocation reaches the result word too.
  WriteResult(r, L::result, object);
  // An exhausted heap leaves nothing to make the texture on.
  if (!object) return;
  // The description has no entry for the level count; it travels through this setting, hence the
  // save, set and restore around CreateEmptyTexture.
  const uint32_t savedLevels = GetImageTextureMipLevels();
  SetImageTextureMipLevels(LoadField(r, L::levels));
  const uint32_t description[6] = {
      0, LoadField(r, L::width), LoadField(r, L::height), LoadField(r, L::format), 0, LoadField(r, L::usage)};
  object->CreateEmptyTexture(description);
  SetImageTextureMipLevels(savedLevels);
}
