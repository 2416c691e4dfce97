/*
 * Records what the effect sets ask of an item, without advancing it: the stage changes only
 * through Start, RequestState and LoadDataFile.
 */
#include "engine/effects/effect_item.h"

#include "engine/math/matrix.h"

EffectSetItem::EffectSetItem() {
  MatrixIdentity(&baseTransform);
  MatrixIdentity(&placement);
}

EffectSetItem::~EffectSetItem() = default;

// Only the first byte is read and no pointer is kept. Flag, values, transforms and graphics index
// survive a reload.
void EffectSetItem::LoadDataFile(const uint8_t* data, uint32_t size, int32_t) {
  hasDefinition = data != nullptr && size > 0;
  // The first definition byte marks an endless key frame in the least form.
  longKeyFrame = hasDefinition && data[0] == 0xFF;
  stageState = 0;
}

void EffectSetItem::SetBaseTransform(const Matrix4& transform) { baseTransform = transform; }
void EffectSetItem::BindGraphics(uint32_t index) { graphicsIndex = int32_t(index); }
// Copies the index once; a later BindGraphics on the other item is not followed.
void EffectSetItem::ShareGraphics(const EffectSetItem& other) { graphicsIndex = other.graphicsIndex; }

void EffectSetItem::Start(uint32_t b, uint32_t c) {
  stageState = 1;
  startB = b;
  startC = c;
}

void EffectSetItem::SetValue(uint32_t a) { value = a; }
void EffectSetItem::RequestState(uint32_t state) { stageState = state; }
void EffectSetItem::SetStageFlag(uint32_t flag) { stageFlag = flag; }
void EffectSetItem::Place(const Matrix4& transform) { placement = transform; }

// Requested states 3 and 4 count as ended and give 0.
uint32_t EffectSetItem::IsBusy() const {
  if (!hasDefinition) return 0;
  if (stageState == 1) return 1;
  if (stageState == 2) return 2;
  return 0;
}

bool EffectSetItem::HasLongKeyFrame() const { return longKeyFrame; }
