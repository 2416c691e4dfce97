// The character skin: one character's eight work textures, which the skin
// composition paints from the character's appearance record, the device
// textures they are uploaded into (one buffer for kind 0, two for kinds 1
// and 2, flipped by FlipSkinBuffers), and one or two render items made from
// the skin's pack. It is a resource handle: constructing it starts the load
// of its pack; the load step makes the render items and the textures.
//
// Heaps: A (the owner's first word) for the textures' set and the level
// buffers, B (the owner's third) for the render items and the bindings, the
// work heap (the owner's second, or A) for the work textures of kind 0.
//
// The texture set is a pair of item slot groups: group 0 the device
// textures, group 1 the work textures, eight tables (texture indices) each
// with a slot per buffer.
//
// Decided: each skin keeps its own copy of the texture description tables
// (the console writes one shared table, so a kind 2 skin took the level
// count of the last kind 1 skin).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/rig_support.h"
#include "render/appearance/skin_support.h"
#include "render/resources/item_slot_groups.h"

class TextureObject;
class GraphicsResource;
struct PachHandle;

// An object with held heap blocks that other code attaches to the skin;
// the skin releases and deletes it.
class SkinHeldObject {
 public:
  virtual ~SkinHeldObject() = default;
  virtual void ReleaseHeld() {}
  void* heldBlocks[2] = {};  // plain-kind blocks
};
// The object's release operation, then its held blocks freed.
void ReleaseHeldBlocks(SkinHeldObject* object);

class CharacterSkin : public ResourceHandle {
 public:
  // ConstructCharacterSkin (owner, kind, render mode, level count).
  CharacterSkin(CharacterStateObject* owner, uint32_t kind, uint32_t renderMode, uint32_t levelCount);
  // DestroyCharacterSkin.
  ~CharacterSkin() override;
  // The load step: LoadCharacterSkinPack.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  CharacterStateObject* owner;
  uint32_t kind;
  ItemSlotGroups textureSet;
  uint32_t renderMode;
  uint32_t levelCount;
  uint32_t bufferIndexA = 0;
  uint32_t bufferIndexB = 1;
  uint32_t twoWords[2] = {0, 1};
  GraphicsResource* targets[2] = {};
  GraphicsResource* graphicsResources[2] = {};
  uint32_t zeroWords[2] = {};
  SkinHeldObject* heldObjects[2] = {};
  TextureObject* thirdRenderItem = nullptr;
  int32_t word = -1;
  AppearanceRecord* appearanceRecord = nullptr;
  TextureObject* renderItems[2] = {};
  uint32_t compositionMode = 2;
  uint32_t componentFlags[kSkinComponentCount] = {};
  uint32_t tailWords[2] = {};
  uint32_t passNumber = 0;                   // the last pass reset
  std::atomic<uint32_t> composeRequests{0};  // ComposeSkin calls on this skin
  std::atomic<uint32_t> uploadRuns{0};       // finishing runs (UploadSkinTextures), released at their end
  // The skin's copies of the description tables (device: D1 or D2; work:
  // W1 or W2).
  ItemCreationRecord deviceTable[kSkinTableD2Records] = {};
  ItemCreationRecord workTable[kSkinTableW1Records] = {};
};

CharacterSkin* ConstructCharacterSkin(void* memory, CharacterStateObject* owner, uint32_t kind,
                                      uint32_t renderMode, uint32_t levelCount);
CharacterSkin* DeleteCharacterSkin(CharacterSkin* skin, uint32_t flags);
// Texture `index` of the texture set's group g (0 device, 1 work; the work
// group's tables are numbered from the set's base index) in buffer b: a
// render item, or null.
TextureObject* GetSkinTexture(const CharacterSkin* skin, int32_t g, uint32_t index, uint32_t buffer);

// The load step: a pack handle on the blob, heap A with allocation from
// the top, the render items, then the textures; answers 0.
uint32_t LoadCharacterSkinPack(CharacterSkin* skin, uint8_t* data, uint32_t size);
void CreateSkinRenderItems(CharacterSkin* skin, const PachHandle* pack);
void ConfigureSkinTextures(CharacterSkin* skin);

// The eight work textures into the device textures of buffer B, by the
// device texture's format (32-bit copies, DXT1 or DXT5 compression; other
// formats are left). Mended: a work texture whose size is not the device
// texture's, a level that cannot be locked or a level buffer that cannot be
// had ends that texture's upload (what is locked is unlocked).
void UploadSkinTextures(CharacterSkin* skin);
void UploadArgbTexture(CharacterSkin* skin, TextureObject* deviceTexture, TextureObject* workTexture);
void UploadCompressedTexture(CharacterSkin* skin, TextureObject* deviceTexture, uint32_t format,
                             TextureObject* workTexture);

// Binds the device textures of buffer B and the first render item into a
// target whose table does not exist yet; the target then owns the item.
void BindSkinToTarget(CharacterSkin* skin, GraphicsResource* target);
void FlipSkinBuffers(CharacterSkin* skin);
void SetSkinTextureBase(CharacterSkin* skin, uint32_t value);
// The pass reset with the owner's pass number: the skin keeps the number
// and resets nothing else.
void ResetSkinPass(CharacterSkin* skin, uint32_t pass);

// --- Composition (skin_composition.cpp).
// Paints the record's components into the work textures: pass 1 the
// full-size palette images, passes 2 to 4 the detail, third and fourth
// images into the half- and quarter-size textures. Mode 0 paints components
// 0, 2, 5, 6; mode 1 components 1, 3, 4; mode 2 all; mode 3 and above
// nothing. Mended: every copy is clipped to its texture and to its source
// image, rows follow the texture's pitch, and empty or missing images are
// passed over.
void ComposeSkin(CharacterSkin* skin, AppearanceRecord* record, uint32_t mode);
void PaintSkinComponent(CharacterSkin* skin, int32_t i);
void CopySkinHalfDetailPass(CharacterSkin* skin);
void CopySkinQuarterPass(CharacterSkin* skin);
void CopySkinHalfFourthPass(CharacterSkin* skin);
uint32_t IsPaintedSkinMode(uint32_t mode);
// The copy routines: destination is the component's first texel, pitch the
// texture's row pitch in texels, width and height what fits the texture
// from there. 1 on success; 0 (with a message for a missing holder) else.
uint32_t CopyMaskedDetailImage(CharacterSkin* skin, uint8_t* destination, uint32_t pitch, uint32_t width,
                               uint32_t height, const SkinComponentEntry& entry, char* message);
uint32_t CopyDetailImage(CharacterSkin* skin, uint8_t* destination, uint32_t pitch, uint32_t width,
                         uint32_t height, const SkinComponentEntry& entry, char* message);
uint32_t CopyKeyedPaletteImage(CharacterSkin* skin, uint8_t* destination, uint32_t pitch, uint32_t width,
                               uint32_t height, const SkinComponentEntry& entry, char* message);
uint32_t CopyPaletteImage(CharacterSkin* skin, uint8_t* destination, uint32_t pitch, uint32_t width,
                          uint32_t height, const SkinComponentEntry& entry, char* message);
uint32_t CopyFourthImage(CharacterSkin* skin, uint8_t* destination, uint32_t pitch, uint32_t width,
                         uint32_t height, const SkinComponentEntry& entry, char* message);
// Milliseconds spent composing, over all compositions.
extern std::atomic<uint64_t> gSkinComposeTicks;

// --- The pass-1 painter (skin_painter.cpp).
// Paints one component (width x height of the entry, already clipped to the
// texture) into the destination, rows pitch texels apart: single-layer
// through the recoloured base palette, or layered with up to four overlay
// layers and their rules. Answers 1.
uint32_t PaintPaletteComponent(CharacterSkin* skin, const SkinComponentEntry& entry, uint8_t* destination,
                               char* message, uint32_t pitch);
void SetPaletteRangeAlpha(uint8_t* palette, const AppearanceDescriptor& descriptor);
void RecolourBasePalette(uint8_t* destination, const uint8_t* source, const AppearanceDescriptor& descriptor);
void RecolourLayerPalette(uint8_t* destination, const uint8_t* source, const AppearanceDescriptor& descriptor,
                          int32_t layer);
void MultiplyLayerTexel(uint8_t* out, const uint8_t* base, const uint8_t* under, const uint8_t* layer,
                        uint32_t apply);
void ReplaceLayerTexel(uint8_t* out, const uint8_t* base, const uint8_t* under, const uint8_t* layer,
                       uint32_t apply);
