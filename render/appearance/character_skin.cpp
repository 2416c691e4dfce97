#include "render/appearance/character_skin.h"

#include "engine/core/heap_object.h"
#include "runtime/xapi/xthread.h"

CharacterSkin::CharacterSkin(void* o, uint32_t k, uint32_t mode, uint32_t levels)
    : owner(o), kind(k), renderMode(mode), levelCount(levels) {}
CharacterSkin::~CharacterSkin() = default;

CharacterSkin* DeleteCharacterSkin(CharacterSkin* skin, uint32_t flags) {
  return DeleteHeapObject(skin, flags);
}

void SetSkinTextureBase(CharacterSkin* skin, uint32_t value) {
  if (skin) skin->textureBase = value;
}

void ResetSkinPass(CharacterSkin* skin, uint32_t pass) {
  if (skin) skin->passNumber = pass;
}

void ComposeSkin(CharacterSkin* skin, void*, uint32_t) {
  if (skin) skin->composed.fetch_add(1, std::memory_order_relaxed);
}

void UploadSkinTextures(CharacterSkin* skin) {
  if (!skin) return;
  skin->uploadThread.store(GetCurrentThreadId(), std::memory_order_relaxed);
  skin->uploads.fetch_add(1, std::memory_order_release);
}

void BindSkinToTarget(CharacterSkin* skin, const GraphicsResource* target) {
  if (!skin) return;
  ++skin->bindings;
  skin->boundTarget = target;
}

void FlipSkinBuffers(CharacterSkin* skin) {
  if (!skin) return;
  for (uint32_t& index : skin->bufferIndices) index = (index - 1) & 1;
}
