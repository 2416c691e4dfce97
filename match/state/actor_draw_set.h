// An actor's draw set: what one actor's appearance needs once its items are
// loaded: the drawing-module instance (render/appearance's rigs: kind 0
// CharacterRig, kind 1 DualCharacterRig), copies of the eleven item records
// of the state module it was built against, the item id chosen for each of
// the ten categories, and 5 x 52 override buffers for named parameters of
// the actor's model materials. Attaching an actor allocates the buffers,
// binds them to the actor's parameters and writes each item's colours and
// levels into them. It is reached from the actor (`stateObject`, its draw
// set) and from the attachment of the actor's resource record.
#pragma once

#include <cstdint>

#include "engine/records/state_records.h"
#include "match/state/state_data.h"

class Actor;
class CharacterRig;
class ModelRenderNode;
class StateModuleBase;
struct FigureResource;

struct DrawEntry {
  uint8_t index = state_data::kNoDrawEntry;
  uint8_t bytes[3] = {};
  float value = state_data::kDrawEntryDefault;
};

inline constexpr int32_t kOverrideMaterials = state_data::kMaterialCount;

class ActorDrawSet {
 public:
  uint32_t DrawSetKind = 0;
  CharacterRig* DrawingModule = nullptr;
  uint32_t DrawEntryCount = 0;
  DrawEntry DrawEntries[state_data::kDrawEntryCount];
  int32_t CategoryItemIds[10] = {};
  ItemRecord Items[kItemRecordCount];
  ::Actor* Actor = nullptr;
  uint8_t* ParamOverrides[state_data::kOverrideParamCount][kOverrideMaterials] = {};
};

// Creating: the calling thread's heap is the module's draw-set heap for the
// call; the module's builder prepares the draw set with the record's second
// word; then a set (kind 1 object) is constructed. Null when it cannot be
// allocated.
ActorDrawSet* CreateActorDrawSet(StateModuleBase* module, FigureResource* record, uint32_t kind);
// The instance of the kind over the record's model value, created and taken
// through its creation steps; the category ids and item records from the
// module's entries; no overrides.
void ConstructActorDrawSet(ActorDrawSet* set, StateModuleBase* module, FigureResource* record, uint32_t kind);
// Frees a set (after ReleaseActorDrawSetParts and ReleaseDrawingModule).
void FreeActorDrawSet(ActorDrawSet* set);
// RegisterActorWithState: the first actor attached gets the override
// buffers (on the actor's heap) bound to its parameters; then every item's
// tint and levels. 0 for a null actor, else 1.
int32_t AttachActorDrawSet(ActorDrawSet* set, Actor* actor);
// The instance's command with (value, -1, the draw entries); every override
// unbound from the actor and freed; the actor forgotten.
void ReleaseActorDrawSetParts(ActorDrawSet* set, uint32_t value);
// Deletes the instance.
void ReleaseDrawingModule(ActorDrawSet* set);
// AttachStateObject: the instance is told the actor; the actor's draw set
// becomes the set.
void LinkActorDrawSet(ActorDrawSet* set, Actor* actor);
void ApplyItemTint(ActorDrawSet* set, const uint8_t* item);
void ApplyItemLevels(ActorDrawSet* set, const uint8_t* item);
// Item id of category 1..10; -1 for other categories.
int32_t GetCategoryItemId(const ActorDrawSet* set, int32_t category);
// The actor's item id for a category: -1 for a null actor; for an id the
// record store vouches for, its draw set's (-1 without one); otherwise the
// record host's table (0 when it has none; -1 for a category outside
// 0..10).
int32_t GetActorCategoryItemId(Actor* actor, int32_t category);

// The drawing module's view of a state module: the instance's slot view
// gets the module's slot-binding table and the module (InitSlotView).
void InitDrawingModuleSlots(CharacterRig* instance, StateModuleBase* owner);

// Render-node requests. params is the six-word block (word 0 becomes the
// draw-entry default, word 1 may become 1); the node gets the address of
// the operation's own copy.
ModelRenderNode* BuildDrawSetNodeA(ActorDrawSet* set, uint32_t value, const uint32_t params[6]);
ModelRenderNode* BuildDrawSetNodeB(ActorDrawSet* set, uint32_t value, uint32_t second,
                                   const uint32_t params[6]);
void IssueDrawSetModelNode(ActorDrawSet* set, uint32_t model, const uint32_t params[6]);
void IssueDrawSetItemNode(ActorDrawSet* set, int32_t index, const uint32_t params[6]);
void SendDrawSetCommand(ActorDrawSet* set, uint32_t a, uint32_t b);
float GetDrawingModuleValueA(const ActorDrawSet* set);
float GetDrawingModuleValueB(const ActorDrawSet* set);
// 1 when the object's first word is 1: on a draw set, kind 1.
int32_t IsWordOne(const ActorDrawSet* set);
