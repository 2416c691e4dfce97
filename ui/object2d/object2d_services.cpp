#include "ui/object2d/object2d_services.h"

#include "engine/text/text_table.h"

const char* LookupText(int32_t textId) {
  return gTextTable != nullptr ? gTextTable->GetText(uint32_t(textId)) : "";
}

Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t key) {
  if (object == nullptr || object->built == 0 || key < 0 || size_t(key) >= object->animations.size())
    return nullptr;
  return &object->animations[size_t(key)];
}

void FillRecordSlot(Object2D* object, int32_t index, int32_t textId) {
  if (Scene2DElement* e = Object2DElement(object, index)) {
    e->text = LookupText(textId);
    e->textId = textId;
    e->textWord = 0;
  }
}

void FillFromManagerSlot(Object2D* object, int32_t part, int32_t state, int32_t textId) {
  if (Scene2DPartState* s = Object2DPartState(object, part, state)) {
    s->text = LookupText(textId);
    s->textId = textId;
  }
}

void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t a, uint32_t b) {
  if (object == nullptr) return;
  object->wordA = a;
  object->wordB = b;
  object->loadedResource = 0;
  ResourceHandleLoad(&object->resource, name, nullptr);
}
