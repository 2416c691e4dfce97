// The 'SUBM' root of an actor's tasks: its sub-model set. Each entry names a
// further skinned model (a `SkeletonModel` of its own) attached to the
// actor's model, with a bone map (`boneLinks`) that ties each of its bones to
// a bone of the actor's skeleton, so that the sub-model follows the actor's
// pose. Each frame (frame group 24, and again at the end of the 'CYLN'
// update) the pass copies the mapped bones and computes the others from
// their parents; the drawing walks the shown entries.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/actors/figure_resource.h"

class Actor;
class Character;
class RenderNodeB;
class SkeletonModel;
class SubModelProvider;
struct ParamRecord;

inline constexpr HandlerGroup kSubModelFrameGroup = 24;

// An item of the descriptor is a render-node entry of the actor's figure
// record (match/actors/figure_resource.h): the data node the entry's model
// is set up from (its bones and batches; null: a model without bones) and
// the entry's key (`nodeTag`).

// What the root is built from (read only): the word handed to each new
// model, the items, their count and an optional model provider.
struct SubModelDescriptor {
  uint32_t word = 0;
  const RenderNodeEntry* items = nullptr;
  uint32_t itemCount = 0;
  SubModelProvider* provider = nullptr;
};

// Entry keys that the drawing and the directing treat apart.
inline constexpr uint16_t kSubModelKeyBody = 1;
inline constexpr uint16_t kSubModelKeyOverlay = 33;
inline constexpr uint16_t kSubModelKeyNoDrawMode = 20000;
inline constexpr uint16_t kSubModelKeyFixedA = 30000;
inline constexpr uint16_t kSubModelKeyFixedC = 30002;

struct SubModelEntry {
  SkeletonModel* skeleton;                // the sub-model, or null when none could be made
  const RenderNodeEntry* definitionWord;  // the item the entry was built from
  int32_t* boneLinks;                     // per sub-model bone: the actor's bone it copies, or -1
  uint16_t key;                           // the item's id
  uint16_t entryIndex;                    // the entry's position in the list
  uint32_t shown;                         // 1 after set-up; 0 entries are not drawn
  uint32_t follow;                        // 1 after set-up; 0 entries do not copy the pose
  float depthBias;                        // 0 after set-up; above 0 draws with a depth bias
  uint8_t mark;                           // 0 after set-up
  uint8_t boneMode;                       // 2 after set-up: how unmapped bones are computed
};

class TaskSUBM : public FrameHandler, public TaskBase {
 public:
  // ConstructTaskSUBM: frame handler group 24, task 'SUBM' (payload the
  // root), `updateBones` 1, the actor, then the entries sized for the
  // descriptor's items and each filled with InitSubModelEntry in item order
  // with the actor's model.
  TaskSUBM(const ParamRecord* setupEntry, const SubModelDescriptor* descriptor, Actor* actor);
  // For each entry: the member listener told of its release (when there is
  // one), its bone map freed, its model deleted (deleting destructor with
  // 1); then the entry block.
  ~TaskSUBM() override;

  void Run() override;
  // The pose following for all entries: VisitSubModels(this, the actor's
  // model).
  virtual void FollowActorPose();
  // `mark` of every entry 0.
  virtual void ClearSubModelMarks();

  uint32_t EntryCount() const { return begin != nullptr ? uint32_t(end - begin) : 0; }

  uint32_t updateBones = 1;  // while non-zero the pass also computes the unmapped bones
  Actor* actor;
  SubModelEntry* begin = nullptr;
  SubModelEntry* capacityEnd = nullptr;
  SubModelEntry* end = nullptr;
  uint32_t drawState = 0;  // handed to the render context for two entry keys
  // The actor as a character: the destructor reads its member listener,
  // also while the actor's own class is already gone (the character's
  // destruction deletes the task lists).
  Character* owner = nullptr;
};

TaskSUBM* ConstructTaskSUBM(void* storage, const ParamRecord* setupEntry,
                            const SubModelDescriptor* descriptor, Actor* actor);
// The descriptor of an actor's figure record: its render-node entries are
// the items (none without the array), no model word, no provider.
SubModelDescriptor SubModelsOfRecord(const FigureResource* record);
// The payload of the 'SUBM' task found from list, or null.
TaskSUBM* GetTaskSUBM(TaskBase* list);

// Sizes the entry list for n entries: a list holding fewer than n entries
// gets a new block (the old one freed, kind 2); then `end` = `begin` + n. The
// entries are not initialised. A block that cannot be had (also for a count
// whose bytes do not fit 32 bits) leaves the list empty.
void ReserveSubModelEntries(TaskSUBM* list, uint32_t n);
// Fills entry index of the descriptor: clears it; the item, key, index,
// shown 1, follow 1, mark 0, mode 2; the model from the provider, or a
// render node (AllocRenderNodeA) set up from the item's data node with a
// render record of scale kSubModelRecordScale and fourth word 1 (draw mode
// 2; its bones are the data node's); the model's set-up steps; the bone map
// by bone name in the actor's model (-1 for a bone it lacks). A heap
// without room leaves the entry without a model; a failed map allocation
// leaves no map.
void InitSubModelEntry(SubModelEntry* entry, uint32_t index, const SubModelDescriptor* descriptor,
                       SkeletonModel* actorModel);
// `CopyMappedBones`: for each bone with a link, the actor bone's local,
// world and skin matrices over the sub-model bone's; then the actor model's
// root matrix to the sub-model. Nothing without a map or a model.
void CopySubModelPose(SubModelEntry* entry, SkeletonModel* actorModel);
// The per-frame pass (`UpdateSubModels`): for each entry with a model in
// list order, the pose copy when `follow` is set, then UpdateSubModelBones
// when the root's `updateBones` is set.
void VisitSubModels(TaskSUBM* root, SkeletonModel* source);
// Computes the unmapped bones: mode 2 every one (a root from the placement
// matrix, others from their parent's world matrix), mode 1 only children of
// mapped bones, other modes none; then each skin matrix.
void UpdateSubModelBones(SubModelEntry* entry);
// `shown` of the first entry whose key equals key (as 32-bit numbers).
void SetSubModelEnabledByKey(TaskSUBM* root, uint32_t key, uint32_t value);
// `follow` of the first entry whose key equals key.
void SetSubModelFollowById(TaskSUBM* root, uint32_t key, uint32_t value);
// `shown` of entry index; an index beyond the entries changes nothing.
void SetSubModelEnabledByIndex(TaskSUBM* root, uint32_t index, uint32_t value);
void FollowActorPose(TaskSUBM* set);
void ClearSubModelMarks(TaskSUBM* root);
// Draws the actor's model and its entries' models as one list through the
// list pass the thread's render words choose, in the slot order of the
// actor's set-up index (slot 3 is the actor's own model), 16 slots: entries
// beyond the slot table or naming a slot outside the list are left out, the
// count handed over is at most 16, and the pass skips empty slots.
void CollectActorModels(TaskSUBM* set);
// Draws the shown entries that have a model, each between a render-state
// bracket by its key (drawState is the render context's state for the
// entry; partSelect, partCount and partList go to DrawSubModel).
void DrawSubModels(TaskSUBM* set, int32_t partSelect, int32_t partCount, uint32_t drawState,
                   const int32_t* partList);
// `DrawSubModelEntry`: draws the entry's model whole (drawMode 0) or in
// parts (partSelect 0: partList[0..partCount-1], else parts 5, 6 and 7),
// with a depth bias for the draw when its `depthBias` is above 0 and bone 0
// lies away from the viewer: the calling thread's combined matrix then uses
// the projection with its two depth terms scaled by 1 - depthBias /
// distance x the scale, and is restored after.
void DrawSubModel(SubModelEntry* entry, int32_t drawMode, int32_t partSelect, int32_t partCount,
                  const int32_t* partList);
