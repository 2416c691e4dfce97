// The model build slots: each turns a request (a ModelRequestRecord naming
// an id, a heap and optional pack data) into a finished ModelSlot, one
// step per frame (frame handlers of group 29, game thread), so that
// loading and building never stall a frame. Kind A serves the ids the id
// tables know (CheckIdByHundreds): a model data loader, then a node
// builder, then the target's render nodes. Kind B serves the others
// through its model pack loader. Both then post a request to the computer
// control's manager, wait for it, and (kind B) drive the cue service. One
// slot at a time may build: the slots share the model loader token.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"

struct ModelRequestRecord;
struct ModelSlot;
class ModelPackLoader;
struct RenderNodePlayRecord;

inline constexpr HandlerGroup kModelBuildGroup = 29;

// The model data loader and the node builder of the game state (their
// classes are theirs; the slots poll them and delete them through their
// deleting destructors).
class ModelDataLoader {
 public:
  virtual ~ModelDataLoader() = default;
  virtual int32_t IsModelDataLoaded() = 0;
};
class ModelNodeBuilder {
 public:
  virtual ~ModelNodeBuilder() = default;
  virtual int32_t IsReady() = 0;
  virtual void Start() = 0;
  virtual int32_t IsIdle() = 0;  // 1 when its busy word is 0
  virtual void* BuiltObject(int32_t index) = 0;
  virtual void Stop() = 0;  // sets its stop word
};

// The neighbours the slots reach (installed by their owners; null until
// then): without a loader or builder maker the build ends at that step
// (the token released); no CMIF request is posted and every CMIF slot is
// idle; no record host is waited for; no cue service is driven.
struct ModelBuildPorts {
  // Made on the current heap (the callers select it); null: none.
  ModelDataLoader* (*newLoader)(const ModelRequestRecord* record) = nullptr;
  ModelNodeBuilder* (*newBuilder)(HandlerGroup group, uint32_t wordA, uint32_t wordB, uint32_t heapIndex,
                                  ModelSlot* target) = nullptr;
  void (*setupModelNodes)(void* built, uint32_t parentWord, const RenderNodePlayRecord* record,
                          ModelSlot* target) = nullptr;
  void (*setupModelNodeElement)(void* built, uint32_t element, const RenderNodePlayRecord* record) = nullptr;
  // InitCmifRequest, ResetCmifRequest, SetCmifRequestRecord, PostCmifRequest:
  // non-zero when posted.
  int32_t (*postCmifRequest)(const ModelRequestRecord* record) = nullptr;
  int32_t (*isCmifSlotIdle)(uint32_t slot) = nullptr;  // 1 for a slot other than 0 and 1
  // -1 without a record host; else its owner word (the slot waits while 0).
  int32_t (*recordHostOwnerWord)() = nullptr;
  void (*clearSlotHeapWords)(int32_t heap) = nullptr;  // the boot object's words of heap - 17
  // The cue service: present, its state setter (non-zero answer: the
  // second state too) and its busy query.
  int32_t (*cueServicePresent)() = nullptr;
  int32_t (*setCueState)(int32_t state) = nullptr;
  int32_t (*cueServiceBusy)(int32_t which) = nullptr;
};
extern ModelBuildPorts gModelBuildPorts;

// `ModelLoaderToken`: 1 when taken (TryAcquireModelToken), released by
// ReleaseModelToken.
int32_t TryAcquireModelToken();
void ReleaseModelToken();
int32_t ModelTokenHeld();

class ModelBuildSlotA : public FrameHandler {
 public:
  ModelBuildSlotA();  // ConstructModelBuildSlotA
  // DestroyModelBuildSlotA: the loader, then the builder (deleting
  // destructors with 1).
  ~ModelBuildSlotA() override;
  void Run() override;  // ModelBuildSlotAUpdate

  // The build's states (`state`), in the order a build goes through them.
  enum State : uint32_t {
    kIdle = 0,
    kAwaitToken = 1,        // the model token, then a data loader
    kAwaitData = 2,         // the loader's data, then a node builder
    kAwaitBuilder = 3,      // the builder ready, then started
    kBuilding = 4,          // the builder idle: the target's nodes set up
    kAwaitRequestSlot = 5,  // the posted CMIF request's slot idle
    kAwaitOwner = 6,        // the record host's owner, then the target ready
  };

  ModelSlot* workingTarget = nullptr;
  ModelRequestRecord* workingRecord = nullptr;
  uint32_t state = kIdle;
  ModelSlot* requestedTarget = nullptr;
  ModelRequestRecord* requestedRecord = nullptr;
  std::atomic<uint32_t> cancelWord{0};
  ModelDataLoader* loader = nullptr;
  ModelNodeBuilder* builder = nullptr;
};

class ModelBuildSlotB : public FrameHandler {
 public:
  // ConstructModelBuildSlotB: and its pack loader on the current heap (null
  // when the allocation fails).
  ModelBuildSlotB();
  ~ModelBuildSlotB() override;  // the pack loader deleted
  void Run() override;          // ModelBuildSlotBUpdate

  // The build's states (`state`).
  enum State : uint32_t {
    kIdle = 0,
    kAwaitToken = 1,        // the model token, then the pack loader started
    kLoadingByName = 2,     // the pack loader's named load
    kLoadedInline = 3,      // the pack came with the request: nothing to load
    kPostRequest = 4,       // the CMIF request posted
    kAwaitRequestSlot = 5,  // the request's slot idle
    kSetCue = 6,            // the cue service's states set
    kAwaitCue = 7,          // the cue service not busy
    kFinish = 8,            // the target ready, the token released
    kCancelling = 9,        // a cancelled load settling
    kDone = 10,
  };

  ModelSlot* target = nullptr;
  ModelRequestRecord* record = nullptr;
  uint32_t state = kIdle;
  uint32_t result = 0;  // 2 when cancelled during the pack load
  const uint8_t* packData = nullptr;
  uint32_t packSize = 0;
  ModelPackLoader* packLoader = nullptr;
};

void StartModelBuildSlotA(ModelBuildSlotA* slot, ModelRequestRecord* record, ModelSlot* target);
// Only while the statics' cancel gate word is 1: 1 up to kBuilding (kAwaitToken
// back to idle, kBuilding stops the builder; the build stops at its next
// step), 0 for later states (the cancel withdrawn). Another gate: 0.
int32_t CancelModelBuildSlotA(ModelBuildSlotA* slot);
void ModelBuildSlotAUpdate(ModelBuildSlotA* slot);
// Working record and target from the requested ones; on the record's heap,
// for an id the id tables know, a fresh node builder on the last heap from
// its top (a leftover one deleted first).
void BeginModelNodeBuild(ModelBuildSlotA* slot);

void StartModelBuildSlotB(ModelBuildSlotB* slot, ModelRequestRecord* record, ModelSlot* target,
                          const uint8_t* packData, uint32_t packSize);
int32_t IsModelBuildSlotBDone(const ModelBuildSlotB* slot);
// kAwaitToken: back to idle, 1. kLoadingByName with the load active: the loaded
// word 0 and, when the layer cancels the load, result 2 and kCancelling, 1.
// Otherwise 0.
int32_t CancelModelBuildSlotB(ModelBuildSlotB* slot);
void ModelBuildSlotBUpdate(ModelBuildSlotB* slot);

// The record's data block freed when it is its own and both its size and
// block are set; the block pointer always cleared.
void ReleaseRecordBlock(ModelRequestRecord* record);
