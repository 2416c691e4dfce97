/*
 * Builds the draw set that joins a state module's items to an actor's model. Construction takes a
 * rig through its creation steps and copies item ids and records out of the module under its lock.
 * Attaching then allocates buffers, binds them to the actor's material parameters and lets the
 * tint and level steps write into them. The set owns both the buffers and the rig through plain
 * pointers, so the parts and the rig have to be released before the set is freed. The remaining
 * functions pass the rig and the set's draw entries on to render nodes and commands.
 */
#include "match/state/actor_draw_set.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/id_records.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/category_item_ids.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/state/actor_model_params.h"
#include "match/state/entry_codes.h"
#include "match/state/item_record.h"
#include "match/state/state_module_base.h"
#include "render/appearance/character_rig.h"
#include "render/appearance/character_skin.h"
#include "render/models/model_params.h"
#include "render/models/skeleton_model.h"
#include "render/passes/pass_object.h"
#include "render/scene/render_node_b.h"

namespace {

using state_data::kOverrideParamTable;

// The size comes from the parameter table, not from the allocation, so a missing buffer still
// reports a size; test data, not size. Neither index is checked here.
ParamBuffer BufferOf(const ActorDrawSet* set, int32_t p, int32_t m) {
  return ParamBuffer{set->ParamOverrides[p][m], kOverrideParamTable[size_t(p)].size};
}

// Writes floats at the start of the value of an override buffer (the
// buffer holds a copy of the parameter: its value follows the header), in
// the model data's byte order; what does not fit the buffer is not written.
void WriteValueFloats(const ParamBuffer& buffer, const float* values, size_t count) {
  // Null before an actor is attached, after release, or when this buffer's allocation failed.
  if (!buffer.data) return;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = MaterialParamLayout::kValue + 4 * i;
    // Stops at the first float that would cross the end: a buffer of kValue + 8 bytes takes two
    // floats of four and drops the rest.
    if (at + 4 > buffer.size) return;
    StoreBEFloat(buffer.data + at, values[i]);
  }
}

// The figure record as the rig's part list: its render-node entries are the
// part entries, its buffer entries the part data entries.
class FigurePartList final : public PartResourceList {
 public:
  // Borrows the record without checking it, so a list over a null record must not be used.
  explicit FigurePartList(FigureResource* record) : record_(record) {}
  RenderNodeB* BodyModel() override { return record_->figureNode; }
  // Reports zero entries when the array is absent, whatever nodeCount says; the index checks below
  // rely on this to keep off a null array.
  int32_t PartEntryCount() override { return record_->nodeEntries ? record_->nodeCount : 0; }
  RenderNodeB* PartEntryModel(int32_t i) override {
    return i >= 0 && i < PartEntryCount() ? record_->nodeEntries[i].renderNode : nullptr;
  }
  void SetPartEntryKey(int32_t i, uint16_t key) override {
    if (i >= 0 && i < PartEntryCount()) record_->nodeEntries[i].nodeTag = key;
  }
  // The leading :: is needed because the member of the same name hides the free function.
  void BuildResourceEntries(uint32_t count) override { ::BuildResourceEntries(record_, count); }
  void ClearPartEntries() override { ClearRenderNodeEntries(record_); }
  void RebuildResourceEntries(uint32_t count) override { ::RebuildResourceEntries(record_, count); }
  void ClearDataEntries() override { ClearHeldBlocks(record_); }
  int32_t DataEntryCount() override { return record_->bufferEntries ? record_->bufferCount : 0; }
  void SetResourceEntryData(int32_t k, const uint8_t* data, uint32_t size, uint16_t keyA,
                            uint16_t keyB) override {
    if (k >= 0 && k < DataEntryCount()) CopyHeldBlock(&record_->bufferEntries[k], data, size, keyA, keyB);
  }

 private:
  FigureResource* record_;
};

// Null params give zeros in words 1 to 5. Word 0 is replaced either way, so a caller's word 0
// never reaches a node.
void CopyParams(uint32_t copy[6], const uint32_t params[6]) {
  for (int32_t i = 0; i < 6; ++i) copy[i] = params ? params[i] : 0;
  float one = state_data::kDrawEntryDefault;
  // Copies the float's bit pattern; a plain assignment would convert the number to an integer
  // instead.
  std::memcpy(&copy[0], &one, 4);
}

void SetMaterialBytes(ModelRenderNode* node) {
  for (int32_t m = 0; m < state_data::kMaterialCount; ++m)
    SetNodeMaterialByte(node, m, state_data::kNodeMaterialTable[size_t(m)]);
  // The same table is applied a second time from kNodeMaterialSecondBase, so materials m and base
  // + m carry equal bytes.
  for (int32_t m = 0; m < state_data::kMaterialCount; ++m)
    SetNodeMaterialByte(node, state_data::kNodeMaterialSecondBase + m,
                        state_data::kNodeMaterialTable[size_t(m)]);
}

}  // namespace

ActorDrawSet* CreateActorDrawSet(StateModuleBase* module, FigureResource* record, uint32_t kind) {
  if (!module) return nullptr;
  ScopedThreadHeap heap(uint32_t(module->DrawSetHeap));
  // Runs with the draw-set heap already selected and before the allocation, so the skin is bound
  // even when null is returned.
  BindSkinToTarget(module->ModuleBuilder, record ? record->resource : nullptr);
  void* memory = AllocHeapBlock(uint32_t(sizeof(ActorDrawSet)), kAllocObject);
  if (!memory) return nullptr;
  auto* set = new (memory) ActorDrawSet();
  ConstructActorDrawSet(set, module, record, kind);
  return set;
}

void ConstructActorDrawSet(ActorDrawSet* set, StateModuleBase* module, FigureResource* record,
                           uint32_t kind) {
  if (!set) return;
  set->DrawSetKind = kind;
  set->DrawingModule = nullptr;
  set->DrawEntryCount = 0;
  for (DrawEntry& e : set->DrawEntries) e = DrawEntry{};
  set->Actor = nullptr;
  RenderNodeB* model = record ? record->figureNode : nullptr;
  // The size test and the class choice below must agree, since the rig is built in place in this
  // block. Any kind other than 1 gives a CharacterRig. If the allocation fails, DrawingModule
  // stays null and the rest of the set is still filled in.
  void* memory =
      NewObjectBlock(kind == 1 ? uint32_t(sizeof(DualCharacterRig)) : uint32_t(sizeof(CharacterRig)));
  if (memory) {
    set->DrawingModule = kind == 1 ? new (memory) DualCharacterRig(model) : new (memory) CharacterRig(model);
  }
  if (CharacterRig* rig = set->DrawingModule) {
    // The rig's own steps read the module as the character state object.
    FigurePartList partList(record);
    // The list lives on the stack and ends with this block, so parts is good only for the calls
    // below.
    PartResourceList* parts = record ? &partList : nullptr;
    rig->Prepare(module);
    rig->CreateParts(parts, module);
    InitDrawingModuleSlots(rig, module);
    rig->Assemble(module);
    BuildPartDataEntries(rig, parts, module ? GetStatePartBlock(module) : nullptr,
                         kind == 0 ? module : nullptr);
  }
  // One lock spans the id scan and the record copies, so that both describe the same state of the
  // module.
  if (module) MutexLock(&module->lock);
  // The first entry of a category wins: if entries 2 and 5 are both category 3, CategoryItemIds[2]
  // gets the id of entry 2. A category without an entry keeps -1.
  for (int32_t c = 1; c <= 10; ++c) {
    set->CategoryItemIds[c - 1] = -1;
    for (int32_t j = 0; j < kStateModuleEntries; ++j) {
      const uint8_t* item = EntryItem(module, j);
      if (item && item[ItemRecordLayout::kCategory] == c) {
        set->CategoryItemIds[c - 1] = LoadBE16(item + ItemRecordLayout::kItemId);
        break;
      }
    }
  }
  // Items is indexed by module entry, so it must have at least kStateModuleEntries records. An
  // entry without an item leaves its record as it was.
  for (int32_t j = 0; j < kStateModuleEntries; ++j)
    if (const uint8_t* item = EntryItem(module, j)) CopySlotRecord(set->Items[j].data(), item);
  if (module) MutexUnlock(&module->lock);
  // Null marks a buffer as not allocated, which the write and release steps test for.
  for (auto& row : set->ParamOverrides)
    for (uint8_t*& buffer : row) buffer = nullptr;
}

void FreeActorDrawSet(ActorDrawSet* set) {
  if (!set) return;
  // The set was built by placement new, so it is destroyed by hand before its block is freed. Its
  // destructor frees neither the rig nor the override buffers.
  set->~ActorDrawSet();
  HeapFree(set, kAllocObject);
}

int32_t AttachActorDrawSet(ActorDrawSet* set, Actor* actor) {
  if (!set || !actor) return 0;
  // Only the first actor is bound. A later call with another actor keeps the first, writes tints
  // and levels again into the same buffers and still returns 1.
  if (!set->Actor) {
    set->Actor = actor;
    ScopedThreadHeap heap(actor->heapCategory);
    for (int32_t p = 0; p < state_data::kOverrideParamCount; ++p)
      for (int32_t m = 0; m < kOverrideMaterials; ++m) {
        auto* buffer =
            static_cast<uint8_t*>(AllocHeapBlock(kOverrideParamTable[size_t(p)].size, kAllocPlain));
        set->ParamOverrides[p][m] = buffer;
        // A failed allocation leaves just this parameter of this material unbound; the others go
        // on.
        if (!buffer) continue;
        std::memset(buffer, 0, kOverrideParamTable[size_t(p)].size);
        const ParamBuffer holder = BufferOf(set, p, m);
        BindActorModelParam(actor, uint32_t(m), kOverrideParamTable[size_t(p)].name, &holder);
      }
  }
  // Has to follow the allocation above, because these writes go into the override buffers and are
  // dropped where there is none.
  for (const ItemRecord& item : set->Items) {
    ApplyItemTint(set, item.data());
    ApplyItemLevels(set, item.data());
  }
  return 1;
}

void ApplyItemTint(ActorDrawSet* set, const uint8_t* item) {
  if (!set || !set->Actor || !item) return;
  const uint8_t* c = item + ItemRecordLayout::kColourE;
  const float s = state_data::kColourScale;
  // The first byte goes last: bytes 10, 20, 30, 40 become 20s, 30s, 40s, 10s, where s is
  // kColourScale.
  const float values[4] = {float(c[1]) * s, float(c[2]) * s, float(c[3]) * s, float(c[0]) * s};
  for (int32_t m = 0; m < kOverrideMaterials; ++m) {
    if (IsIdTableMatch(item[ItemRecordLayout::kCategory], m) == 0) continue;
    // The first four parameters of a matching material all get the same colour.
    for (int32_t p = 0; p < 4; ++p) WriteValueFloats(BufferOf(set, p, m), values, 4);
  }
}

void ApplyItemLevels(ActorDrawSet* set, const uint8_t* item) {
  if (!set || !set->Actor || !item) return;
  float lo = 0.0f, hi = 0.0f;
  GetItemParamRange(state_data::kLevelRangeEntry, &lo, &hi);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t m = LookupMaterialId(item[ItemRecordLayout::kCategory], i);
    const uint8_t mark = item[ItemRecordLayout::kMarks + i];
    // The bound keeps m inside the columns of ParamOverrides; a skipped mark leaves the buffer's
    // earlier value in place.
    if (m == state_data::kDefaultMaterialId || m >= uint32_t(kOverrideMaterials) ||
        mark == ItemRecordLayout::kNoMark)
      continue;
    // Interpolates from lo to hi: with lo 2, hi 6 and a scaled mark of 0.5 the level is 0.5 * 4 +
    // 2 = 4.
    const float value = std::fma(float(mark) * state_data::kLevelScale, hi - lo, lo);
    WriteValueFloats(BufferOf(set, state_data::kLevelParam, int32_t(m)), &value, 1);
  }
}

void ReleaseActorDrawSetParts(ActorDrawSet* set, uint32_t value) {
  if (!set) return;
  if (set->DrawingModule)
    set->DrawingModule->Command(value, uint32_t(-1), set->DrawEntries, set->DrawEntryCount);
  for (int32_t p = 0; p < state_data::kOverrideParamCount; ++p)
    for (int32_t m = 0; m < kOverrideMaterials; ++m) {
      // Unbinding comes before the free, so that the actor's parameter does not stay bound to
      // freed memory.
      if (set->Actor)
        BindActorModelParam(set->Actor, uint32_t(m), kOverrideParamTable[size_t(p)].name, nullptr);
      if (set->ParamOverrides[p][m]) HeapFree(set->ParamOverrides[p][m], kAllocPlain);
      set->ParamOverrides[p][m] = nullptr;
    }
  // With the actor forgotten and the buffers null, a later AttachActorDrawSet allocates and binds
  // afresh.
  set->Actor = nullptr;
}

void ReleaseDrawingModule(ActorDrawSet* set) {
  if (!set) return;
  if (set->DrawingModule) DeleteCharacterRig(set->DrawingModule, 1);
  // Clearing the pointer makes a second call do nothing and lets the drawing functions skip the
  // rig.
  set->DrawingModule = nullptr;
}

void LinkActorDrawSet(ActorDrawSet* set, Actor* actor) {
  if (!set || !actor) return;
  if (set->DrawingModule) set->DrawingModule->AttachActor(actor);
  // The actor only points at the set here; set->Actor and the buffers are the business of
  // AttachActorDrawSet.
  actor->stateObject = set;
}

int32_t GetCategoryItemId(const ActorDrawSet* set, int32_t category) {
  if (!set || category < 1 || category > 10) return -1;
  return set->CategoryItemIds[category - 1];
}

int32_t GetActorCategoryItemId(Actor* actor, int32_t category) {
  if (!actor) return -1;
  const uint32_t id = uint32_t(actor->kindId);
  // Ids that pass this check are answered from the attached draw set, the others from a table
  // filled on the spot.
  if (CheckIdByHundreds(id) != 0)
    return actor->stateObject ? GetCategoryItemId(actor->stateObject, category) : -1;
  // Indexed directly by category, hence eleven places, while the set's own array starts at
  // category 1. The -1 fill marks categories that get no id.
  int32_t table[11];
  for (int32_t& t : table) t = -1;
  if (FillCategoryItemIds(nullptr, table, CategoryOfId(id)) == 0) return 0;
  // The table has categories 0..10 only.
  return category >= 0 && category <= 10 ? table[category] : -1;
}

void InitDrawingModuleSlots(CharacterRig* instance, StateModuleBase* owner) {
  InitRigChainPoints(instance, owner);
}

ModelRenderNode* BuildDrawSetNodeA(ActorDrawSet* set, uint32_t value, const uint32_t params[6]) {
  if (!set) return nullptr;
  uint32_t copy[6];
  CopyParams(copy, params);
  ModelRenderNode* node = AllocRenderNodeA();
  if (!node) return nullptr;  // no room for the node: nothing to hand on
  node->Setup(value, copy);
  SetMaterialBytes(node);
  if (set->DrawingModule) {
    if (set->DrawSetKind == 1) {
      // A kind 1 rig is only refreshed; the node goes back with its setup and material bytes but
      // without DrawNode.
      set->DrawingModule->Refresh();
    } else {
      set->DrawingModule->DrawNode(node, value, uint32_t(-1), set->DrawEntries, set->DrawEntryCount);
    }
  }
  return node;
}

ModelRenderNode* BuildDrawSetNodeB(ActorDrawSet* set, uint32_t value, uint32_t second,
                                   const uint32_t params[6]) {
  if (!set) return nullptr;
  uint32_t copy[6];
  CopyParams(copy, params);
  ModelRenderNode* node = AllocRenderNodeA();
  if (!node) return nullptr;
  node->Setup(second, copy);
  SetMaterialBytes(node);
  // Here the node is set up with second, and value takes the place where BuildDrawSetNodeA passes
  // -1. A kind 1 rig is left alone, without even a refresh.
  if (set->DrawingModule && set->DrawSetKind != 1)
    set->DrawingModule->DrawNode(node, second, value, set->DrawEntries, set->DrawEntryCount);
  return node;
}

void IssueDrawSetModelNode(ActorDrawSet* set, uint32_t model, const uint32_t params[6]) {
  if (!set || set->DrawSetKind == 1) return;
  uint32_t copy[6];
  CopyParams(copy, params);
  ScopedThreadHeap heap(LastHeapIndex());
  if (set->DrawingModule) set->DrawingModule->Refresh();
  // Must come after CopyParams, as it overrides the caller's word 1.
  copy[1] = 1;
  if (ModelRenderNode* node = AllocRenderNodeA()) {
    node->Setup(model, copy);
    // The node exists only for its setup and is destroyed at once, so the caller receives nothing
    // to release.
    DestroyModelRenderNode(node, 1);
  }
}

void IssueDrawSetItemNode(ActorDrawSet* set, int32_t index, const uint32_t params[6]) {
  if (!set || set->DrawSetKind == 1) return;
  uint32_t copy[6];
  CopyParams(copy, params);
  ScopedThreadHeap heap(LastHeapIndex());
  copy[1] = 1;
  // Only the instance's items exist to be asked for.
  if (!set->DrawingModule || index < 0 || index >= int32_t(std::size(set->DrawingModule->partHolders)))
    return;
  if (ModelRenderNode* node = AllocRenderNodeA()) {
    // Unlike IssueDrawSetModelNode, this needs a rig, which supplies the item's model, and does
    // not refresh it.
    node->SetupModel(GetRigItemModel(set->DrawingModule, index), copy);
    DestroyModelRenderNode(node, 1);
  }
}

void SendDrawSetCommand(ActorDrawSet* set, uint32_t a, uint32_t b) {
  // The arguments swap places: b goes first and a second, where ReleaseActorDrawSetParts passes
  // its value and -1.
  if (set && set->DrawingModule) set->DrawingModule->Command(b, a, set->DrawEntries, set->DrawEntryCount);
}

// Without a set or a rig the answer is 0, which a caller cannot tell from a real scale of 0.
float GetDrawingModuleValueA(const ActorDrawSet* set) {
  return set && set->DrawingModule ? set->DrawingModule->heightScaleA : 0.0f;
}
float GetDrawingModuleValueB(const ActorDrawSet* set) {
  return set && set->DrawingModule ? set->DrawingModule->heightScaleB : 0.0f;
}

int32_t IsWordOne(const ActorDrawSet* set) { return set && set->DrawSetKind == 1 ? 1 : 0; }
