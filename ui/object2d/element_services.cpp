#include "ui/object2d/element_services.h"

#include "engine/text/record_locator.h"

void Ag2dResetInstance(Ag2dInstance* instance) {
  if (instance == nullptr) return;
  instance->time = 0.0f;
  instance->words[0] = instance->words[1] = 0;
}

namespace {

constexpr uint32_t kTableKindOwn = 5;
constexpr uint32_t kTableKindLinked = 6;

uint32_t KindOf(const ElementRecord* record) { return record->descriptor != nullptr ? record->descriptor[1] : 0; }

// An object without an object table serves its elements from its own
// instances instead of reading through a null table.
int32_t ModeOf(const Object2D* object) {
  return object->objectTable != nullptr ? object->objectTable->instanceSourceMode : 0;
}

Ag2dInstance* InstanceAt(Ag2dInstance* array, int32_t count, int32_t index) {
  // An index outside the array gives no instance.
  if (array == nullptr || index < 0 || index >= count) return nullptr;
  return &array[index];
}

}  // namespace

Ag2dInstance* KeyedRecordLookupCore(Object2D* object, const ElementRecord* record) {
  if (object == nullptr || record == nullptr) return nullptr;
  if (ModeOf(object) == 1) {
    const uint32_t kind = KindOf(record);
    if (kind == kTableKindOwn) {
      const ObjectTable* t = object->objectTable;
      return InstanceAt(t->instances, t->instanceCount, record->instanceIndex);
    }
    if (kind == kTableKindLinked) {
      const Object2D* source = object->linkedObject != nullptr ? object->linkedObject : object;
      const ObjectTable* t = source->objectTable;
      if (t == nullptr) return nullptr;
      return InstanceAt(t->instances, t->instanceCount, record->instanceIndex);
    }
    return nullptr;
  }
  return InstanceAt(object->ownInstances, object->ownInstanceCount, record->instanceIndex);
}

Ag2dInstance* LookupKeyedRecord(Object2D* object, int32_t n) {
  if (object == nullptr || object->elementRecords == nullptr) return nullptr;
  return KeyedRecordLookupCore(object, &object->elementRecords[n]);
}

Ag2dInstance* LookupKeyedRecordAt4(Object2D* object, int32_t g, int32_t n) {
  if (object == nullptr || object->elementGroups == nullptr) return nullptr;
  ElementRecord* records = object->elementGroups[g].elementRecords;
  if (records == nullptr) return nullptr;
  return KeyedRecordLookupCore(object, &records[n]);
}

uint32_t GetElementInstanceWord(Object2D* object, int32_t n) {
  if (object == nullptr || object->elementRecords == nullptr) return 0;
  const ElementRecord& record = object->elementRecords[n];
  if (ModeOf(object) == 1) {
    const uint32_t kind = KindOf(&record);
    return kind == kTableKindOwn || kind == kTableKindLinked ? uint32_t(record.instanceIndex) : 0;
  }
  if (object->ownInstanceWords == nullptr) return 0;
  if (record.instanceIndex < 0 || record.instanceIndex >= object->ownInstanceCount) return 0;
  return object->ownInstanceWords[record.instanceIndex];
}

namespace {
void Bind(ElementRecord* record, int32_t id) {
  const uint32_t found = gRecordLocator != nullptr ? gRecordLocator->LookupObject(id) : 0;
  record->boundTarget = found;
  record->targetId = id;
  record->boundWord = 0;
}
}  // namespace

void FillRecordSlot(Object2D* object, int32_t n, int32_t id) {
  if (object == nullptr || object->elementRecords == nullptr) return;
  Bind(&object->elementRecords[n], id);
}

void FillFromManagerSlot(Object2D* object, int32_t g, int32_t n, int32_t id) {
  if (object == nullptr || object->elementGroups == nullptr || object->elementGroups[g].elementRecords == nullptr)
    return;
  Bind(&object->elementGroups[g].elementRecords[n], id);
}

Object2D* ResolveLinkedObject2D(Object2D* object) {
  if (object == nullptr) return nullptr;
  return object->linkedObject != nullptr ? object->linkedObject : object;
}

void SetObjectWordsAAnd(Object2D* object, const char* name, uint32_t loadMode, uint32_t loadFlag) {
  if (object == nullptr) return;
  object->loadModeWord = loadMode;
  object->loadFlagWord = loadFlag;
  ResourceHandleLoad(&object->resource, name, nullptr);
}

void WalkListA(Object2D* object) {
  if (object == nullptr || object->builtWord == 0 || object->objectTable == nullptr) return;
  if (object->objectTable->instanceSourceMode == 1) {
    for (int32_t i = 0; i < object->objectTable->instanceCount; ++i)
      Ag2dResetInstance(&object->objectTable->instances[i]);
    return;
  }
  for (int32_t i = 0; i < object->ownInstanceCount; ++i) Ag2dResetInstance(&object->ownInstances[i]);
}
