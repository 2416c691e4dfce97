#include "ui/draw2d/object2d.h"

#include "base/blob.h"
#include "engine/core/engine_heap.h"

namespace {

bool ReadCounts(const uint8_t* data, size_t size, uint32_t* elements, uint32_t* parts) {
  ByteView view(data, size);
  const auto e = view.BE32(0);
  const auto p = view.BE32(4);
  if (!e || !p || *e > kMaxObject2DRecords || *p > kMaxObject2DRecords) return false;
  *elements = *e;
  *parts = *p;
  return true;
}

void BuildFrom(Object2D* object, const uint8_t* data, size_t size) {
  uint32_t elementCount = 0;
  uint32_t partCount = 0;
  if (!ReadCounts(data, size, &elementCount, &partCount)) return;
  object->elements.assign(elementCount, Scene2DElement{});
  object->parts.assign(partCount, Scene2DPart{});
  object->animations.assign(elementCount, Ag2dInstance{});
  object->built = 1;
}

}  // namespace

Object2D::Object2D(int32_t heapIndex) : heapIndex(heapIndex) {}

Object2D::~Object2D() = default;

uint32_t Object2D::Resource::OnData(uint8_t* data, uint32_t size) {
  if (data != nullptr) {
    owner->sceneData.assign(data, data + size);
    owner->loadedResource = 1;
  }
  if (ownsLoadedBuffer != 0 && data != nullptr) HeapFree(data, kAllocPlain);
  return 0;
}

uint32_t Object2DResourceLoaded(const Object2D* object) {
  return object != nullptr ? object->loadedResource.load() : 0;
}

void Build2DObjectFromResource(Object2D* object, uint32_t, uint32_t) {
  if (object == nullptr || object->built != 0 || Object2DResourceLoaded(object) == 0) return;
  BuildFrom(object, object->sceneData.data(), object->sceneData.size());
}

void Build2DObjectFromBuffer(Object2D* object, const uint8_t* buffer, uint32_t size) {
  if (object == nullptr || buffer == nullptr) return;
  object->sceneData.assign(buffer, buffer + size);
  object->loadedResource = 1;
}

void Build2DLayer(Object2D* object) {
  if (object == nullptr) return;
  for (Scene2DElement& e : object->elements) {
    e.hidden = 0;
    for (float& c : e.colour) c = 1.0f;
    e.text = nullptr;
    e.textId = 0;
    e.textWord = 0;
  }
}

void Draw2DObject(Object2D* object, int32_t element, int32_t a, int32_t b) {
  if (object == nullptr) return;
  if (object->built == 0) Build2DObjectFromResource(object, 0, 0);
  if (object->built == 0) return;
  const Scene2DElement* e = Object2DElement(object, element);
  std::lock_guard lock(object->drawLock);
  object->draws.push_back(Draw2DCall{element, a, b, e != nullptr ? e->value : 0.0f});
}

void Set2DSlotPair(Object2D* object, int32_t pair, FontPackFile* textResource, int32_t channel,
                   int32_t variant) {
  if (object == nullptr || pair < 0 || pair >= kObject2DSlotPairs) return;
  object->slotPairs[pair] = Object2DSlotPair{textResource, channel, variant};
}

Scene2DElement* Object2DElement(Object2D* object, int32_t index) {
  if (object == nullptr || index < 0 || size_t(index) >= object->elements.size()) return nullptr;
  return &object->elements[size_t(index)];
}

Scene2DPartState* Object2DPartState(Object2D* object, int32_t part, int32_t state) {
  if (object == nullptr || part < 0 || size_t(part) >= object->parts.size() || state < 0 ||
      state >= kObject2DPartStates) {
    return nullptr;
  }
  return &object->parts[size_t(part)].states[state];
}
