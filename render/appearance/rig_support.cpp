/*
 * Creates, steps and deletes the rig's model holders, and reads the character state object through
 * null-tolerant free functions. A holder is built in memory the caller supplies, stepped by
 * RunModelHolderSteps and ended by DeleteModelHolder. The state functions test for null and then
 * call a virtual method, so a derived state object answers in place of the plain base bodies
 * defined here.
 */
#include "render/appearance/rig_support.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "render/scene/render_node_b.h"

ModelHolder::ModelHolder(RenderNodeB* m, uint32_t halt) : model(m), haltFlag(halt) {
  if (model == nullptr) {
    model = AllocRenderNodeB();
    // A failed allocation leaves model null and ownsModel 0, so the holder reports no children and
    // its destructor deletes nothing.
    ownsModel = model ? 1 : 0;
  }
}

ModelHolder::~ModelHolder() {
  if (ownsModel && model) RenderNodeBDelete(model, 1);
  model = nullptr;
}

RenderNodeB* ModelHolder::Child(int32_t i) { return i == 0 ? model : nullptr; }
int32_t ModelHolder::ChildCount() { return model ? 1 : 0; }
void ModelHolder::UpdateFromState(StatePartBlock*, CharacterStateObject*) {}
void ModelHolder::UpdateFirst() {}
void ModelHolder::UpdateSecond() {}
void ModelHolder::UpdateLast() {}
void ModelHolder::UpdateThird() {}

BodyModelHolder* ConstructBodyModelHolder(void* memory, RenderNodeB* model, uint32_t haltFlag) {
  // Null memory gives null, so a failed allocation can be passed straight in.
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
  holder->UpdateFromState(block, state);
  // The flag is read after UpdateFromState, so a halt set in that step already stops this run.
  if (holder->haltFlag != 0) return;
  holder->UpdateFirst();
  holder->UpdateSecond();
  holder->UpdateThird();
  holder->UpdateLast();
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
  // Slots 0 to 7 pass, as many as StatePartBlock has entries; -1 and 8 end here before the virtual
  // call.
  if (owner == nullptr || slot < 0 || slot >= 8) return;
  owner->ReleaseSlotData(slot);
}

StatePartBlock* CharacterStateObject::PartBlock() { return nullptr; }
void CharacterStateObject::ReleaseSlotData(int32_t) {}
const AppearanceRecord* CharacterStateObject::Participant(uint32_t) const { return nullptr; }
