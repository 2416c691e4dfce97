#include "render/appearance/rig_support.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "render/scene/render_node_b.h"

void ConstructRigChainPointList(RigChainPointList* list) { *list = RigChainPointList{}; }

void FreeRigChainPointArray(RigChainPointArray* array) {
  if (array->elements) HeapFree(array->elements, kAllocArray);
  *array = RigChainPointArray{};
}

void DestroyRigChainPointList(RigChainPointList* list) { FreeRigChainPointArray(&list->array); }

const RigChainPoint* GetRigChainPoint(const RigChainPointArray* array, int32_t index) {
  if (array == nullptr || array->elements == nullptr || index < 0 || index >= array->count) return nullptr;
  return &array->elements[index];
}

bool AppendRigChainPoint(RigChainPointArray* array, const RigChainPoint& point) {
  if (array->count == array->capacity) {
    const int32_t capacity = array->capacity ? array->capacity * 2 : 8;
    auto* grown =
        static_cast<RigChainPoint*>(AllocHeapBlock(uint32_t(capacity) * sizeof(RigChainPoint), kAllocArray));
    if (grown == nullptr) return false;
    if (array->count) std::memcpy(grown, array->elements, size_t(array->count) * sizeof(RigChainPoint));
    if (array->elements) HeapFree(array->elements, kAllocArray);
    array->elements = grown;
    array->capacity = capacity;
  }
  array->elements[array->count++] = point;
  return true;
}

ModelHolder::ModelHolder(RenderNodeB* m, uint32_t halt) : model(m), haltFlag(halt) {
  if (model == nullptr) {
    model = AllocRenderNodeB();
    ownsModel = model ? 1 : 0;
  }
}

ModelHolder::~ModelHolder() {
  if (ownsModel && model) RenderNodeBDelete(model, 1);
  model = nullptr;
}

RenderNodeB* ModelHolder::Child(int32_t i) { return i == 0 ? model : nullptr; }
int32_t ModelHolder::ChildCount() { return model ? 1 : 0; }
void ModelHolder::UpdateStep3(StatePartBlock*, CharacterStateObject*) {}
void ModelHolder::UpdateStep4() {}
void ModelHolder::UpdateStep5() {}
void ModelHolder::UpdateStep6() {}
void ModelHolder::UpdateStep7() {}

BodyModelHolder* ConstructBodyModelHolder(void* memory, RenderNodeB* model, uint32_t haltFlag) {
  return memory ? new (memory) BodyModelHolder(model, haltFlag) : nullptr;
}

PartModelHolder* ConstructPartModelHolder(void* memory, uint32_t haltFlag, int32_t slot,
                                          RenderNodeB* bodyModel, RenderNodeB* partModel) {
  return memory ? new (memory) PartModelHolder(haltFlag, slot, bodyModel, partModel) : nullptr;
}

ModelHolder* DeleteModelHolder(ModelHolder* holder, uint32_t flags) {
  return DeleteHeapObject(holder, flags);
}

void RunModelHolderSteps(ModelHolder* holder, StatePartBlock* block, CharacterStateObject* state) {
  if (holder == nullptr) return;
  holder->UpdateStep3(block, state);
  if (holder->haltFlag != 0) return;
  holder->UpdateStep4();
  holder->UpdateStep5();
  holder->UpdateStep7();
  holder->UpdateStep6();
}

uint32_t CharacterStateObject::HeapA() const { return heapA; }
int32_t CharacterStateObject::WorkHeap() const { return workHeap; }
uint32_t CharacterStateObject::HeapB() const { return heapB; }

uint32_t GetWordA(const CharacterStateObject* state) { return state ? state->HeapA() : 0; }
int32_t GetStateWorkHeapIndex(const CharacterStateObject* state) { return state ? state->WorkHeap() : -1; }
uint32_t GetStateHeapIndex(const CharacterStateObject* state) { return state ? state->HeapB() : 0; }
StatePartBlock* GetStatePartBlock(CharacterStateObject* state) {
  return state ? state->PartBlock() : nullptr;
}

void ReleaseParticipantSlotData(CharacterStateObject* owner, int32_t slot) {
  if (owner == nullptr || slot < 0 || slot >= 8) return;
  owner->ReleaseSlotData(slot);
}

StatePartBlock* CharacterStateObject::PartBlock() { return nullptr; }
void CharacterStateObject::ReleaseSlotData(int32_t) {}
const AppearanceRecord* CharacterStateObject::Participant(uint32_t) const { return nullptr; }
