// The effect item (effect record) as the effect sets drive it: an item is
// started, placed, asked whether it is still busy, moved through its end
// states and drawn. Building items from 'CTRP' definition data belongs to
// the effect data loader; until it is written, this record is what the
// effect module drives: a definition is only looked at for its first byte.
//
// A record is a head (what the definition and the graphics give the item)
// followed by two instance halves of one layout; the set's current
// instance index selects the half that commands, placement and the busy
// test act on.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// One instance half: one playing of the item.
struct EffectItemInstance {
  uint32_t state = 0;  // 0 idle, 1 started, 2, 3 or 4 once asked to finish
  uint32_t flag = 0;   // the instance flag word (commands 3 and 4)
  uint32_t startB = 0;
  uint32_t startC = 0;
  uint32_t value = 0;
  Matrix4 placement{};
};

class EffectSetItem {
 public:
  EffectSetItem();  // EffectSetItemCtor
  virtual ~EffectSetItem();

  // Releases the old contents and takes the definition data (LoadDataFile).
  void LoadDataFile(const uint8_t* data, uint32_t size, int32_t heapIndex);
  void EffectItemSetBaseTransform(const Matrix4& transform);
  void EffectItemBindGraphics(uint32_t graphicsIndex);
  void EffectItemShareGraphics(const EffectSetItem& other);

  // The instance half `half` (only its low bit counts).
  EffectItemInstance& Instance(uint32_t half) { return instances[half & 1]; }
  const EffectItemInstance& Instance(uint32_t half) const { return instances[half & 1]; }

  // On the given half: state 1 with B and C; the elements start.
  void EffectItemStart(uint32_t half, uint32_t b, uint32_t c);
  void EffectItemSetValue(uint32_t half, uint32_t a);
  void RequestState(uint32_t half, uint32_t state);  // 2, 3 or 4
  void EffectItemPlace(uint32_t half, const Matrix4& transform);
  // 0 when the half is idle or ended (or the item has no definition); 1
  // while started, 2 while finishing.
  uint32_t EffectItemIsBusy(uint32_t half) const;
  // True when the item holds a long key-frame entry (command 8).
  bool HasLongKeyFrame() const;

  // Head.
  bool hasDefinition = false;
  bool longKeyFrame = false;
  int32_t graphicsIndex = -1;
  uint32_t drawCount = 0;
  Matrix4 baseTransform{};
  // The two instance halves.
  EffectItemInstance instances[2];
};

// Destroys one effect record in place; its memory stays with the array.
void DestroyEffectRecord(EffectSetItem* record);
