// The effect item as the effect sets drive it: an item is started, placed,
// asked whether it is still busy, moved through its end states and drawn.
// The effect data subsystem builds items from 'CTRP' definition data; this
// is the least form the effect module needs until that code is built: it
// keeps the item's stage state, flag, values, transforms and definition.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class EffectSetItem {
 public:
  EffectSetItem();
  virtual ~EffectSetItem();

  // Releases the old contents and takes the definition data (LoadDataFile).
  void LoadDataFile(const uint8_t* data, uint32_t size, int32_t heapIndex);
  void SetBaseTransform(const Matrix4& transform);
  void BindGraphics(uint32_t graphicsIndex);
  void ShareGraphics(const EffectSetItem& other);
  // State 1 with B and C; the elements start.
  void Start(uint32_t b, uint32_t c);
  void SetValue(uint32_t a);
  void RequestState(uint32_t state);  // 2, 3 or 4
  void SetStageFlag(uint32_t flag);
  void Place(const Matrix4& transform);
  // 0 when idle or ended (or without definition); 1 while started, 2 while
  // finishing.
  uint32_t IsBusy() const;
  // True when the item holds a long key-frame entry (command 8).
  bool HasLongKeyFrame() const;

  bool hasDefinition = false;
  bool longKeyFrame = false;
  uint32_t stageState = 0;
  uint32_t stageFlag = 0;
  uint32_t startB = 0;
  uint32_t startC = 0;
  uint32_t value = 0;
  int32_t graphicsIndex = -1;
  uint32_t drawCount = 0;
  Matrix4 baseTransform{};
  Matrix4 placement{};
};
