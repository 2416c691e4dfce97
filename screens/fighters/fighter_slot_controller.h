// The fighter slot controller: the front-end object that shows the fighters
// of actor slots 0 and 1 outside a match and keeps the placement that
// positions them. One exists at a time, made by the front-end sequence; it
// runs once per frame in its frame group: set-up, waiting for its companion
// and placement, then a per-side step that walks each side from a requested
// participant through loading, showing and release.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

// Nine 32-bit words: a kind (100 or 201), then the words the side applies.
inline constexpr uint32_t kAppearanceRecordBytes = 36;
// The first ten words of a placement file's payload.
inline constexpr uint32_t kPlacementHeadBytes = 40;

struct FighterPlacementEntry {
  float pointA[3];
  float pointB[3];
  float further[2];
  uint32_t ninthWord;  // a raw word (a float by default)
  int32_t recordCount;
  uint8_t* records;  // recordCount records of 36 bytes (big-endian words), heap array block
};

struct FighterBufferGroup {
  int32_t firstWordCount;
  int32_t secondWordCount;
  int32_t tripleCount;
  uint8_t* firstWords;   // firstWordCount words
  uint8_t* secondWords;  // secondWordCount words
  uint8_t* triples;      // tripleCount records of three words
};

// The receiver of the placement's points, (x, y, z, w) each.
class PlacementPointsTarget {
 public:
  virtual ~PlacementPointsTarget() = default;
  virtual void SetPointPair(const float (&a)[4], const float (&b)[4]) = 0;
};

// The participant a side shows, always copied whole. participantId 512 is
// none, 0..6 are player records; onlineWord non-zero: the participant's data
// comes from the online per-user tables.
struct SideIdRef {
  int32_t participantId;
  int32_t entryArgument;
  int32_t participantWord;
  int32_t flagWord;
  int32_t onlineWord;
};
inline constexpr SideIdRef kEmptySideIdRef{512, 0, 0, 0xff, 0};

// Side states.
enum FighterSideState : int32_t {
  kSideIdle = 0,
  kSideRequested = 1,
  kSideSpawned = 2,
  kSideLoading = 3,
  kSideAttached = 4,
  kSideShown = 5,
  kSideRegistryReady = 6,
  kSideDetached = 7,
  kSideReleasing = 8,
  kSideReleased = 9,
  kSideIdleAgain = 10,
};

struct FighterSideRecord {
  int32_t state;
  int32_t queued;
  int32_t busy;
  int32_t registryWait;
  int32_t stepWord;
  int32_t stageWord;
  int32_t reserved;
  SideIdRef refA;
  SideIdRef refB;
  float scaleA;
  float scaleB;
  int32_t motionEnabled;
  int32_t defaultMotion;
  int32_t currentMotion[3];
  int32_t pendingFlag;
  int32_t pendingMotion[3];
  uint8_t* buffer;  // heap block; kept by InitFighterSideRecord and ResetFighterSide
};

// What the side steps ask of and tell the actor slots, the boot registry and
// the cue service. Without one installed every query answers "not yet" and
// every call is skipped; the side state words are still written.
class FighterSideHost {
 public:
  virtual ~FighterSideHost() = default;
  // The registry's settled word, side state, entry Fe5c and slot word A.
  virtual int32_t IsBootSlotSettled(int32_t side) = 0;
  virtual int32_t GetRegistrySideState(int32_t side) = 0;
  virtual int32_t PickEntryFe5c(int32_t side) = 0;
  virtual int32_t GetSlotWordA(int32_t side) = 0;
  virtual int32_t CheckRegistrySide(int32_t side) = 0;
  // The actor slot manager's ready entry and the side's release-pending flag.
  virtual int32_t AreActorSlotsReady() = 0;
  virtual int32_t IsReleasePending(int32_t side) = 0;
  // The cue service's busy word of the side.
  virtual int32_t CueBusyWord(int32_t side) = 0;
  // The actions of the side steps, in the order the controller calls them.
  virtual void SpawnSide(int32_t side, const SideIdRef& ref) = 0;
  virtual void BeginLoad(int32_t side) = 0;
  virtual void Attach(int32_t side) = 0;
  virtual void Enable(int32_t side) = 0;
  virtual void Detach(int32_t side) = 0;
  virtual void ReleaseSlot(int32_t side) = 0;
  virtual void ResetParams(int32_t side) = 0;
  // The side's actor when its slot is ready: its own default motion id
  // (ActorWordAStep 50), and a motion submitted to it. Both answer -1 / 0
  // when the actor is not ready.
  virtual int32_t ActorDefaultMotion(int32_t side) = 0;
  virtual int32_t SubmitMotion(int32_t side, int32_t motionId, int32_t argB, int32_t argC) = 0;
  // The shown fighter made visible again (same participant asked again).
  virtual void ShowAgain(int32_t side) = 0;
  // The side's actor given back to the scene once a record screen closes
  // (its saved mode word, its groups, its status words cleared), and the
  // first side's actor made visible (its status words set). Hosts
  // without actors do nothing.
  // 1 when the host can load a side's fighter into the actor slots (it has
  // the boot registry); a host without one loads none, and nothing should
  // wait for a fighter to be loaded.
  virtual int32_t LoadsFighters() { return 1; }
  virtual void RestoreSide(int32_t /*side*/, int32_t /*savedActorMode*/) {}
  virtual void ShowFirst() {}
  // The side's actor when its slot is ready: its first appearance block's
  // first three words (the fourth is kept; null: left as it is) and its
  // whole second block. 0 when the actor is not ready (nothing written).
  virtual int32_t SetAppearance(int32_t /*side*/, const float* /*first*/, const float (&/*second*/)[4]) {
    return 0;
  }
};
void SetFighterSideHost(FighterSideHost* host);
FighterSideHost* GetFighterSideHost();

class FighterSlotController;

// The placement resource: made by the set-up, it loads the placement pack
// and hands its entries to the placement loaders. The controller deletes it
// with its resources, so a pack delivered late never reaches a released
// controller. Without hooks no placement is loaded.
struct PlacementResourceHooks {
  void* (*make)(FighterSlotController* controller) = nullptr;
  void (*destroy)(void* resource) = nullptr;
};
void SetPlacementResourceHooks(const PlacementResourceHooks& hooks);
const PlacementResourceHooks& GetPlacementResourceHooks();

// The controller's companion objects, made by the set-up on the
// controller's heap: the points object that receives the placement's points
// (deleted through its virtual destructor), the companion the controller
// waits for and steps every frame, and the ring's manager object, stepped
// with 0 when the controller is set up and with 1 when it releases its
// resources. Without a hook the object is not made (no companion counts as
// ready) and the ring is not stepped.
struct FighterCompanionHooks {
  PlacementPointsTarget* (*makePointsTarget)() = nullptr;
  void* (*makeCompanion)(FighterSlotController* controller, int32_t heapIndex) = nullptr;
  void (*destroyCompanion)(void* companion) = nullptr;
  int32_t (*isCompanionReady)(void* companion) = nullptr;
  void (*stepCompanion)(void* companion) = nullptr;
  // The ring manager object's mode word, -1 without the object; its step.
  int32_t (*ringManagerMode)() = nullptr;
  void (*stepRingManager)(int32_t mode) = nullptr;
};
void SetFighterCompanionHooks(const FighterCompanionHooks& hooks);
const FighterCompanionHooks& GetFighterCompanionHooks();

// The run states.
enum FighterRunState : int32_t {
  kRunNotSetUp = 0,
  kRunSetUp = 1,
  kRunRunning = 2,
  kRunReleased = 3,
  kRunClosed = 4,
};

class FighterDrawJob;

class FighterSlotController : public FrameHandler {
 public:
  FighterSlotController(int32_t group, int32_t heapIndex, int32_t argument);
  ~FighterSlotController() override;
  // RunFighterSlotController.
  void Run() override;

  FighterSideRecord sides[2];
  int32_t heapIndex;
  int32_t argument;
  int32_t runState = kRunNotSetUp;
  int32_t ringStepFlag = 0;
  int32_t restartFlag = 0;
  int32_t motionLock = 0;
  int32_t countdownA = 0;
  int32_t countdownB = 0;
  int32_t placementIndex = 0;
  FighterPlacementEntry placement{};
  int32_t placementLoaded = 0;
  FighterBufferGroup bufferGroup{};
  int32_t bufferGroupLoaded = 0;
  int32_t spare[2] = {0, 0};
  int32_t savedActorMode = 0;
  PlacementPointsTarget* pointsTarget = nullptr;  // owned, see FighterCompanionHooks
  void* companion = nullptr;                      // owned, see FighterCompanionHooks
  FighterDrawJob* extra = nullptr;                // the draw job, owned
  void* placementResource = nullptr;              // owned, see PlacementResourceHooks
  // The two players' match records: the block's word each is made from,
  // its flags, and its two sub-blocks (on or off).
  struct MatchPlayerBlock {
    int32_t word = 0;
    int32_t flags = 0;
    int32_t subBlocks[2] = {0, 0};
  };
  MatchPlayerBlock matchPlayers[2];
};

// The side record's initial values (its buffer is kept).
void InitFighterSideRecord(FighterSideRecord* record);
// After a release: a queued reference takes over (state 1), else the side
// record gets its initial values.
void ResetFighterSide(FighterSlotController* controller, int32_t side);
// The per-side steps; each writes the side's state word.
void BeginSideLoad(FighterSlotController* controller, int32_t side);
int32_t CheckSideRegistry(FighterSlotController* controller, int32_t side);
void AttachSideFighter(FighterSlotController* controller, int32_t side);
void EnableSideFighter(FighterSlotController* controller, int32_t side);
void DetachSideFighter(FighterSlotController* controller, int32_t side);
void ReleaseSideSlot(FighterSlotController* controller, int32_t side);
void FinishSideRelease(FighterSlotController* controller, int32_t side);
void ResetSideParams(FighterSlotController* controller, int32_t side);
void SpawnSideFighter(FighterSlotController* controller, int32_t side);
// 1 when a request waits, the side is busy, or it is releasing (states 6..9
// and above 10).
int32_t IsSideBusy(FighterSlotController* controller, int32_t side);
// The waiting reference when one is queued, else the shown one.
void CopySideIdRef(SideIdRef* out, FighterSlotController* controller, int32_t side);
// Asks a side to show a participant: 1, or 0 for a bad side or while the
// controller closes.
int32_t QueueSideIdRef(FighterSlotController* controller, int32_t side, const SideIdRef& reference,
                       int32_t attachNow);
// Starts a motion on a side that is attached or shown and not waiting for
// another participant: 1, or 0 when refused, already running (skipSame 1)
// or without a ready actor. motionId -1 is the actor's own default.
int32_t RequestSideMotion(FighterSlotController* controller, int32_t side, int32_t motionId, int32_t argB,
                          int32_t argC, int32_t skipSame);
int32_t RequestSideDefaultMotion(FighterSlotController* controller, int32_t side, int32_t skipSame);
void MarkControllerRestart(FighterSlotController* controller);
// Side 0 then side 1 given back to the scene; the first side's fighter
// shown. Through the host; nothing without a controller or a host.
void RestoreBothFighters(FighterSlotController* controller);
void ShowFirstFighter(FighterSlotController* controller);
int32_t IsControllerReady(FighterSlotController* controller);
// Running (run state 2) once the companion is ready (or there is none) and
// the placement is loaded.
void UpdateControllerReady(FighterSlotController* controller);
// The companion's readiness (1 without a companion) and its frame step.
int32_t IsCompanionReady(FighterSlotController* controller);
void StepCompanion(FighterSlotController* controller);
// Run state handlers: the set-up (state 0) and the side steps (state 2).
void RunFighterSlotController(FighterSlotController* controller);
void SetUpFighterSlotController(FighterSlotController* controller);
void StepFighterSides(FighterSlotController* controller);
// Frees everything the controller holds; the run machine closes three
// frames later.
void ReleaseFighterSlotResources(FighterSlotController* controller);

// The placement entry's defaults (no records).
void ResetPlacementEntry(FighterPlacementEntry* entry);
// The buffer group emptied: counts 0, blocks freed (array kind) and cleared.
void ReleaseBufferGroup(FighterBufferGroup* group);
// The side's appearance record in placement entry k: out (nine words) first
// {512, eight scale constants}; then the first record of kind 201 for a
// player-record participant, else of kind 100, copied to out: 1; 0 when none
// matches. The controller holds one entry: any k reads entry 0 (logged).
int32_t FindSideEntry(FighterSlotController* controller, int32_t side, int32_t k, uint32_t (&out)[9]);
// Applies the side's appearance record (FindSideEntry on the current
// placement) to its attached or shown fighter: the first appearance block
// takes the record's words 1, 5 and 3 of the side (+ side) when a record
// was found, the second (scale, word 7 + side, scale, the appearance
// constant) always; 1. 0 in any other state or without a ready actor.
int32_t ApplySideEntry(FighterSlotController* controller, int32_t side);

// The controller, or null.
FighterSlotController* GetFighterSlotController();
// Creates the controller on the given heap (an existing one is kept); null
// when the allocation fails. allocMode 0 / 1 allocates it from the bottom /
// the top of the heap; other values keep the thread's mode, which is given
// back afterwards in every case.
void CreateFighterSlotController(int32_t group, int32_t heapIndex, int32_t allocMode);
// Deletes the controller (its blocks freed) and clears the pointer.
void DestroyFighterSlotController();

// Players 0 and 1's match records made again from the controller (its
// argument word, flags set) with their sub-blocks off; then player 0's two
// sub-blocks switched on. Nothing without a controller.
void ResetMatchPlayerBlocks(FighterSlotController* controller);
void EnableMatchPlayerBlocks(FighterSlotController* controller);
