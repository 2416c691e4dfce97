// What the character rig needs of its neighbours, as far as it uses them
// (besides the node names and part tables of node_names.h and the node
// value arrays of node_values.h, which hold its chain points): the model
// holders, the character state object, its part block and participants (the
// game state's), and the character's part list (the match's figure record,
// reached through an interface so that this layer never includes the
// match).
//
// Models are render nodes (RenderNodeB): operation 2 their bone count,
// 3 their 80-byte bone records (big-endian, as model files store them), 14
// their vertex set, 19 the hand-over of the rig's bone table.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/node_names.h"
#include "render/appearance/node_values.h"

class RenderNodeB;
class CharacterStateObject;
struct StatePartBlock;

// --- Model holders.
class ModelHolder {
 public:
  // A null model makes the holder create a render node of its own (kept and
  // deleted with the holder).
  ModelHolder(RenderNodeB* model, uint32_t haltFlag);
  virtual ~ModelHolder();
  ModelHolder(const ModelHolder&) = delete;
  ModelHolder& operator=(const ModelHolder&) = delete;

  // Slot 1: child i (the model for 0), null for none; slot 2: the child count.
  virtual RenderNodeB* Child(int32_t i);
  virtual int32_t ChildCount();
  // Slots 3 to 7: the update steps (the holder's own do nothing). Slot 3
  // takes the part block and the state object and runs even when halted;
  // the others run after it in the order first (slot 4), second (slot 5),
  // third (slot 7), last (slot 6).
  virtual void UpdateFromState(StatePartBlock* block, CharacterStateObject* state);
  virtual void UpdateFirst();
  virtual void UpdateSecond();
  virtual void UpdateLast();
  virtual void UpdateThird();

  RenderNodeB* model = nullptr;
  uint32_t ownsModel = 0;
  uint32_t haltFlag = 0;
};

class BodyModelHolder : public ModelHolder {
 public:
  BodyModelHolder(RenderNodeB* model, uint32_t haltFlag) : ModelHolder(model, haltFlag) {}
  uint32_t extraWords[8] = {};
};

class PartModelHolder : public ModelHolder {
 public:
  PartModelHolder(uint32_t haltFlag, int32_t slot, RenderNodeB* bodyModel, RenderNodeB* partModel)
      : ModelHolder(partModel, haltFlag), slot(slot), bodyModel(bodyModel) {}
  int32_t slot;  // 2..7
  RenderNodeB* bodyModel;
  uint32_t lastWord = 0;
};

// Constructors on caller-allocated memory (object kind) and the deleting
// destructor (bit 0 frees).
BodyModelHolder* ConstructBodyModelHolder(void* memory, RenderNodeB* model, uint32_t haltFlag);
PartModelHolder* ConstructPartModelHolder(void* memory, uint32_t haltFlag, int32_t slot,
                                          RenderNodeB* bodyModel, RenderNodeB* partModel);
ModelHolder* DeleteModelHolder(ModelHolder* holder, uint32_t flags);
// UpdateFromState with (block, state); then, when the halt flag is 0, the
// first, second, third and last steps in this order.
void RunModelHolderSteps(ModelHolder* holder, StatePartBlock* block, CharacterStateObject* state);

// --- The character state object (the game state's).
// The object of a used part slot: the game state's part record
// (match/state/item_entry.h) derives from it. The rig reads its data
// pointer and size (the record's packed data) and its own chain points,
// the node value records of its member (the game state loads them from the
// part's pack entry).
struct PartDescriptor {
  uint8_t* PackedData = nullptr;  // plain engine-heap block, owned by the record
  uint32_t PackedSize = 0;
  NodeValueArray Member;
};
// Eight words; words 2 to 7 are the part slots (null when empty). The game
// state's slot-binding table derives from it (its part-record references).
struct StatePartBlock {
  PartDescriptor* SlotRecordRef[8] = {};
};
struct AppearanceRecord;
// The game state's state module as the drawing side sees it (the module
// derives from it): its three heap words, its part block (the slot
// bindings), its participants (its item entries, each an appearance record)
// and the release of the data its participants keep per part slot. The
// base answers no part block and no participants; the state module
// (match/state/state_module_base.h) gives its own.
class CharacterStateObject {
 public:
  virtual ~CharacterStateObject() = default;
  // The part block (GetStatePartBlock), null when there is none.
  virtual StatePartBlock* PartBlock();
  // ReleaseParticipantSlotData's work on this object.
  virtual void ReleaseSlotData(int32_t slot);
  // Participant entry i (GetItemEntry), null when absent.
  virtual const AppearanceRecord* Participant(uint32_t i) const;

  // Its three heap words: A (GetWordA: heap A of a skin), the work heap
  // (GetStateWorkHeapIndex: -1 when none) and B (GetStateHeapIndex: rig
  // objects and heap-B buffers). The base answers the words below.
  virtual uint32_t HeapA() const;
  virtual int32_t WorkHeap() const;
  virtual uint32_t HeapB() const;

  uint32_t heapA = 0;
  int32_t workHeap = -1;
  uint32_t heapB = 0;
};
uint32_t GetWordA(const CharacterStateObject* state);
int32_t GetStateWorkHeapIndex(const CharacterStateObject* state);
uint32_t GetStateHeapIndex(const CharacterStateObject* state);
StatePartBlock* GetStatePartBlock(CharacterStateObject* state);
// For participants 0..10 in order, up to the first that is not in use: the
// data block kept for the slot is freed and its pointer and size cleared
// (the owner's ReleaseSlotData).
void ReleaseParticipantSlotData(CharacterStateObject* owner, int32_t slot);

// --- The character's part list (the match's figure record): its body
// model and its part entries {model, key} and data entries {data, size,
// key A, key B}, with the operations the rig calls.
class PartResourceList {
 public:
  virtual ~PartResourceList() = default;
  virtual RenderNodeB* BodyModel() = 0;
  virtual int32_t PartEntryCount() = 0;
  // The entry's model word (null outside the entries).
  virtual RenderNodeB* PartEntryModel(int32_t i) = 0;
  virtual void SetPartEntryKey(int32_t i, uint16_t key) = 0;
  // BuildResourceEntries: the old part entries freed, count new ones, each
  // with a new render node and key 0.
  virtual void BuildResourceEntries(uint32_t count) = 0;
  virtual void ClearPartEntries() = 0;
  // RebuildResourceEntries: count zeroed data entries.
  virtual void RebuildResourceEntries(uint32_t count) = 0;
  virtual void ClearDataEntries() = 0;
  virtual int32_t DataEntryCount() = 0;
  // SetResourceEntryData: the entry's old data freed, a copy of size bytes
  // when both are non-zero, the two keys.
  virtual void SetResourceEntryData(int32_t k, const uint8_t* data, uint32_t size, uint16_t keyA,
                                    uint16_t keyB) = 0;
};
