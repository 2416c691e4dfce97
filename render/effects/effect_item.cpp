#include "render/effects/effect_item.h"

#include "engine/math/matrix.h"

EffectSetItem::EffectSetItem() {
  MatrixIdentity(&baseTransform);
  for (EffectItemInstance& half : instances) MatrixIdentity(&half.placement);
}

EffectSetItem::~EffectSetItem() = default;

void EffectSetItem::LoadDataFile(const uint8_t* data, uint32_t size, int32_t) {
  hasDefinition = data != nullptr && size > 0;
  // Until the effect data loader reads definitions, their first byte alone
  // marks an endless key frame.
  longKeyFrame = hasDefinition && data[0] == 0xFF;
  for (EffectItemInstance& half : instances) half.state = 0;
}

void EffectSetItem::EffectItemSetBaseTransform(const Matrix4& transform) { baseTransform = transform; }
void EffectSetItem::EffectItemBindGraphics(uint32_t index) { graphicsIndex = int32_t(index); }
void EffectSetItem::EffectItemShareGraphics(const EffectSetItem& other) {
  graphicsIndex = other.graphicsIndex;
}

void EffectSetItem::EffectItemStart(uint32_t half, uint32_t b, uint32_t c) {
  EffectItemInstance& i = Instance(half);
  i.state = 1;
  i.startB = b;
  i.startC = c;
}

void EffectSetItem::EffectItemSetValue(uint32_t half, uint32_t a) { Instance(half).value = a; }
void EffectSetItem::RequestState(uint32_t half, uint32_t state) { Instance(half).state = state; }
void EffectSetItem::EffectItemPlace(uint32_t half, const Matrix4& transform) {
  Instance(half).placement = transform;
}

uint32_t EffectSetItem::EffectItemIsBusy(uint32_t half) const {
  if (!hasDefinition) return 0;
  uint32_t state = Instance(half).state;
  if (state == 1) return 1;
  if (state == 2) return 2;
  return 0;
}

bool EffectSetItem::HasLongKeyFrame() const { return longKeyFrame; }

void DestroyEffectRecord(EffectSetItem* record) {
  if (record) record->~EffectSetItem();
}
