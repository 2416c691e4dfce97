// The drawing-module instances of an actor's draw set: CharacterRig (kind
// 0) and DualCharacterRig (kind 1), created and driven by the game state's
// draw set (match/state/actor_draw_set.h). Building the rig's skeleton and
// parts belongs to the rig, which is not built yet: these forms take the
// calls in their documented order and keep what they are handed. The state
// object and the records are the game state's and are opaque here.
#pragma once

#include <cstdint>

class PassObject;
class RenderNodeB;

// An item object of a rig: its second word is the model value a render node
// is set up with.
struct RigItem {
  uint32_t word0 = 0;
  uint32_t modelValue = 0;
};

inline constexpr int32_t kRigItemCount = 8;
// Operations of the rig in their order, for the call record below.
enum RigOperation : int32_t {
  kRigPrepare,
  kRigCreateParts,
  kRigChainPoints,
  kRigAssemble,
  kRigPartData,
  kRigRefresh,
  kRigAttachActor,
  kRigDrawNode,
  kRigCommand,
  kRigOperationCount,
};

class CharacterRig {
 public:
  // The model value: the first word of the actor's figure record, its render
  // node.
  explicit CharacterRig(const RenderNodeB* modelValue);
  virtual ~CharacterRig();
  // The creation steps (state object, part list).
  virtual void Prepare(void* state);
  virtual void CreateParts(void* partList, void* state);
  virtual void Assemble(void* state);
  // Fifth to eighth operations: a refresh, the actor the set belongs to, a
  // node with two values and the draw entries, and a command of two values
  // with the draw entries.
  virtual void Refresh();
  virtual void AttachActor(void* actor);
  virtual void DrawNode(PassObject* node, uint32_t a, uint32_t b, void* entries, uint32_t count);
  virtual void Command(uint32_t a, uint32_t b, void* entries, uint32_t count);

  CharacterRig(const CharacterRig&) = delete;
  CharacterRig& operator=(const CharacterRig&) = delete;

  uint32_t kind = 0;
  const RenderNodeB* modelValue;
  float valueA = 1.0f;  // the two floats the draw set reads
  float valueB = 1.0f;
  RigItem items[kRigItemCount];
  // The slot view: the state's slot-binding table and owner.
  const void* slotTable = nullptr;
  void* slotOwner = nullptr;
  // What the rig was last handed, and when (a sequence number of all rig
  // calls; 0 = never) each operation was last called.
  void* actor = nullptr;
  void* partList = nullptr;
  void* partBlock = nullptr;
  void* participantsOwner = nullptr;
  PassObject* lastNode = nullptr;
  uint32_t lastA = 0, lastB = 0, lastCount = 0;
  void* lastEntries = nullptr;
  uint64_t calledAt[kRigOperationCount] = {};
  uint32_t callCount[kRigOperationCount] = {};

 protected:
  void Note(RigOperation op);
};

class DualCharacterRig : public CharacterRig {
 public:
  explicit DualCharacterRig(const RenderNodeB* modelValue);
};

CharacterRig* DeleteCharacterRig(CharacterRig* rig, uint32_t flags);
// The chain points of the rig from the state's part block (the slot view).
void InitRigChainPoints(CharacterRig* rig, const void* partBlock, void* state);
// The part data entries from the part list and the state's part block;
// participantsOwner is the state for a CharacterRig and null for a dual one.
void BuildPartDataEntries(CharacterRig* rig, void* partList, void* partBlock, void* participantsOwner);
