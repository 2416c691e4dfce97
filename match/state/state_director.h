// The state director: presents one actor at a time on the item-set screens
// and replaces it without a visible gap. It owns two actor slots: the
// current slot's actor is shown; the next actor is built into the other
// slot (the build slot) on the asynchronous-job (I/O service) thread while
// the current one stays shown. Two updates after the build has finished the
// slots are swapped: the new actor is lit and shown, the old one hidden
// and kept in the build slot until the next request or the tear-down.
//
// Threads: the update, show, hide and placement operations run on the game
// thread; the build job runs on the I/O service thread holding the module
// lock, then the graphics device (lock order: module lock, device, heap
// locks), giving the device back at its yield points. `SwapCountdown` is
// written by the job after the actor is in its slot (released) and counted
// down by the game thread (acquired). A request that arrives while a build
// is outstanding (posted and not yet swapped) is held until that swap; the
// tear-down drops a build that has not started and waits for one that runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"

class Actor;
class StateModule;
class TaskMoDt;
class TaskMoHo;
struct FigureResource;
struct ParamBuffer;
struct ParamRecord;
struct DirectorJobTicket;

inline constexpr HandlerGroup kStateDirectorFrameGroup = 0;

struct DirectorSlot {
  FigureResource* ResourceRecord = nullptr;
  ::Actor* Actor = nullptr;
};

// The pair a build job works on: {director, state module}.
struct DirectorJobArgs {
  class StateDirector* director = nullptr;
  StateModule* module = nullptr;
};

class StateDirector : public FrameHandler {
 public:
  // ConstructStateDirector: frame handler group 0, enabled; the fields at
  // their start values; the boot-created twelve-entry slot table emptied.
  StateDirector();
  // DestroyStateDirector: ReleaseDirectorActors, then both slots' actors
  // and records released and the descriptors given their defaults back.
  ~StateDirector() override;
  void Run() override;  // StateDirectorFrameRun

  uint32_t CurrentSlot = 1;
  uint32_t BuildSlot = 0;
  uint32_t BuildRequested = 0;
  std::atomic<uint32_t> BuildComplete{0};
  std::atomic<int32_t> SwapCountdown{0};
  ParamRecord* SlotDescriptor[2] = {};
  DirectorSlot Slots[2];
  TaskMoDt* SharedMoDt = nullptr;
  TaskMoHo* SharedMoHo = nullptr;
  uint32_t ForceInitialMotion = 0;
  uint32_t SlotsInitialised = 0;

  // A build posted and not yet swapped (game thread), and its job's ticket.
  uint32_t BuildOutstanding = 0;
  DirectorJobTicket* buildTicket = nullptr;
};

StateDirector* ConstructStateDirector(void* memory);
StateDirector* DeleteStateDirector(StateDirector* director, uint32_t flags);
void DestroyStateDirector(StateDirector* director);

// Both actors and the shared tasks deleted (the draw sets released while
// their actors live); the records released; the slots keep their records.
void ReleaseDirectorActors(StateDirector* director);
// Shows (value non-zero) or hides the current actor: ShowState := value,
// its display flags A, B, C := 1 or 0, its 'DRTR' task's enabled word :=
// value.
void SetActorWordAAndNotifyDirector(StateDirector* director, int32_t value);
// The same for one actor: the current one, or one the swap shows or hides.
void SetDirectorActorShown(Actor* actor, int32_t value);
// GetSlotEntryWord: the first word of the current slot's entry (its figure
// resource), as a flag: non-zero once the current slot has its figure, 0
// before and without a director.
uint32_t GetSlotEntryWord(const StateDirector* director);
void SetDescriptorsPlacementA(StateDirector* director, const Vector4* placement);
void SetDescriptorsPlacementB(StateDirector* director, const Vector4* placement);
void SetCurrentActorPlacementA(StateDirector* director, const Vector4* placement);
void SetCurrentActorPlacementB(StateDirector* director, const Vector4* placement);
void CopyCurrentPlacementToDescriptors(StateDirector* director);
void StateDirectorFrameRun(StateDirector* director);
void StateDirectorUpdate(StateDirector* director);
// The build job (asynchronous-job thread); its argument is its ticket.
uint32_t RunDirectorBuildJob(uintptr_t argument);
void BuildNextActorKeepingPlacement(StateDirector* director, StateModule* module);
// Drops a build job that has not started and waits for one that runs.
void CancelDirectorBuild(StateDirector* director);

// The build (director_build.cpp): a complete actor with its fourteen tasks
// into the build slot; the caller holds the module lock and the device.
void BuildActorTasksFromState(StateDirector* director, StateModule* module);
// The yield point of a build: the device is handed to a waiting thread
// when it has been held for the device's time slice.
void DirectorYieldPoint();

// The swap (director_swap.cpp).
void SwapDirectorSlots(StateDirector* director);
// One entry of the light rig: a colour or a rotation of the axis.
struct LightRigEntry {
  enum Kind { kColour, kRotation } kind;
  float p1, p2, p3;
  int32_t destination;  // LightDirection 0..3 = 0..3, LightColour 0..3 = 4..7, ExtraColour 0..1 = 8..9
};
inline constexpr int32_t kLightRigEntries = 10;
extern const LightRigEntry kLightRig[kLightRigEntries];
// Writes the rig into the actor's light fields.
void ApplyLightRig(Actor* actor);
// The direction of a rotation entry: the axis (RigAxisLength, 0, 0, 1)
// turned by the quaternion (p1, p2, p3 scaled by RigRotationScale, 1).
Vector4 LightRigDirection(float p1, float p2, float p3);

// Queries (director_queries.cpp).
Actor* GetStateEntryBySlot(const StateDirector* director);
Actor* GetBuildSlotActor(const StateDirector* director);
int32_t HasCurrentDirectorActor(const StateDirector* director);
void RequestDirectorBuild(StateDirector* director);
uint32_t BindCurrentActorParam(StateDirector* director, uint32_t keyA, uint32_t keyB, const char* name,
                               const ParamBuffer* holder);
float GetCurrentActorParam(StateDirector* director, uint32_t keyA, uint32_t keyB);
