// The character skin: the drawing-side builder of the game state's module
// (its textures composed from the loaded item assets). Composing, uploading
// and binding the textures belong to the skin, which is not built yet: this
// form becomes ready at once, keeps the values it is handed and counts the
// work it is asked for, so that its callers' order can be seen.
#pragma once

#include <atomic>
#include <cstdint>

class GraphicsResource;

class CharacterSkin {
 public:
  // (owner, kind, render mode, level count); the owner is the game state's
  // module, opaque here.
  CharacterSkin(void* owner, uint32_t kind, uint32_t renderMode, uint32_t levelCount);
  virtual ~CharacterSkin();

  CharacterSkin(const CharacterSkin&) = delete;
  CharacterSkin& operator=(const CharacterSkin&) = delete;

  void* owner;
  uint32_t kind;
  uint32_t renderMode;
  uint32_t levelCount;
  std::atomic<uint32_t> ready{1};                 // non-zero once the skin can take work
  uint32_t textureBase = 0;                       // the settings word (SetSkinTextureBase)
  uint32_t passNumber = 0;                        // the last pass reset
  std::atomic<uint32_t> composed{0};              // entries composed
  std::atomic<uint32_t> uploads{0};               // finishing runs
  std::atomic<uint64_t> uploadThread{0};          // the thread of the last finishing run
  uint32_t bindings = 0;                          // draw-set preparations
  const GraphicsResource* boundTarget = nullptr;  // the last target bound (the record's graphics resource)
  uint32_t bufferIndices[2] = {0, 1};             // flipped with the director's slots
};

CharacterSkin* DeleteCharacterSkin(CharacterSkin* skin, uint32_t flags);
// The settings store (SetRenderSettingA on the skin).
void SetSkinTextureBase(CharacterSkin* skin, uint32_t value);
// The pass reset with the owner's pass number.
void ResetSkinPass(CharacterSkin* skin, uint32_t pass);
// The per-entry finishing: compose the entry's components (mode 2).
void ComposeSkin(CharacterSkin* skin, void* entry, uint32_t mode);
// The finishing: upload the composed textures (on the asynchronous-job thread).
void UploadSkinTextures(CharacterSkin* skin);
// The draw-set preparation: bind the textures to a render target (the
// second word of the actor's figure record, its graphics resource).
void BindSkinToTarget(CharacterSkin* skin, const GraphicsResource* target);
// Each of the two buffer indices := (value - 1) AND 1.
void FlipSkinBuffers(CharacterSkin* skin);
