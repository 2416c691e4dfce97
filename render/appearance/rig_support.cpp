#include "render/appearance/rig_support.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "render/scene/render_node_b.h"

namespace {

struct GlobalBoneNameTable {
  char names[kGlobalBoneCount][kBoneNameBytes];
};

const GlobalBoneNameTable& Names() {
  static const GlobalBoneNameTable table = [] {
    GlobalBoneNameTable t{};
    for (uint32_t g = 0; g < kGlobalBoneCount; ++g) {
      char* n = t.names[g];
      n[0] = 'b';
      n[1] = 'n';
      n[2] = char('0' + g / 100);
      n[3] = char('0' + g / 10 % 10);
      n[4] = char('0' + g % 10);
    }
    for (const NamedBone& b : kNamedBones) {
      std::memset(t.names[b.index], 0, kBoneNameBytes);
      std::strncpy(t.names[b.index], b.name, kBoneNameBytes - 1);
    }
    return t;
  }();
  return table;
}

}  // namespace

const char* GetGlobalBoneName(int32_t g) {
  return g >= 0 && uint32_t(g) < kGlobalBoneCount ? Names().names[g] : nullptr;
}

int32_t FindGlobalBoneIndex(const char name[kBoneNameBytes]) {
  if (name == nullptr) return -1;
  for (uint32_t g = 0; g < kGlobalBoneCount; ++g)
    if (std::memcmp(Names().names[g], name, kBoneNameBytes) == 0) return int32_t(g);
  return -1;
}

int32_t GetNodeBone(int32_t node) {
  return node >= 0 && uint32_t(node) < kRigNodeCount ? kNodeBones[node] : kNoBone;
}

uint32_t IsNodeUnder(int32_t k, int32_t n) {
  int32_t node = k;
  for (uint32_t steps = 0; steps <= kRigNodeCount; ++steps) {
    node = node >= 0 && uint32_t(node) < kRigNodeCount ? kNodeParents[node] : int32_t(kRigNodeCount);
    if (node == int32_t(kRigNodeCount) || node < 0) return 0;
    if (node == n) return 1;
  }
  return 0;  // a cycle in the table ends the walk
}

uint32_t IsReparentBoneName(const char name[kBoneNameBytes]) {
  return name && name[0] == 'c' && name[1] == 'y' && name[5] == '_' && name[6] == 'n' && name[2] == 'B' ? 1
                                                                                                        : 0;
}

uint32_t FindLinkAdjustEntry(LinkAdjustEntry* out, int32_t key) {
  for (const LinkAdjustEntry& row : kLinkAdjustTable)
    if (row.key == key) {
      *out = row;
      return 1;
    }
  return 0;
}

void InitBoneIndexMap(BoneIndexMap* map) {
  for (int32_t& e : map->entries) e = -1;
}

void BuildBoneIndexMap(BoneIndexMap* map, RenderNodeB* model) {
  if (map == nullptr || model == nullptr) return;
  const int32_t count = model->CountA();
  for (uint32_t g = 0; g < kGlobalBoneCount; ++g) {
    map->entries[g] = -1;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* record = model->ElementA(i);
      if (record && std::memcmp(record, Names().names[g], kBoneNameBytes) == 0) {
        map->entries[g] = i;
        break;
      }
    }
  }
}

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
