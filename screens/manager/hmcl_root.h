// The game manager's root: the singleton that hosts the 'HMCl' task and
// creates the services every front-end screen shares (the request hub, the
// display slot hub, the overlay, the two pair holders, the resource slot
// loader and the root's text resource). Two phase machines run it: the main
// phase (set-up, loading, running, shut-down over six frames, finished) and
// a secondary phase that its derived class fills in. This is the base part;
// the most-derived class is HmclRoot (states/hmcl_root_class.h).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "screens/manager/handler_parts.h"

class FontPackFile;
class HmclPairHolder;

// The creator's record: the heap of every allocation of the root, whether
// the secondary phase runs, and a third word (1 from EnsureHmclRoot; it makes
// the readiness poll wait for the display slots and the pair holders).
struct HmclRootParams {
  int32_t heapIndex = 0;
  int32_t subPhaseEnabled = 0;
  int32_t third = 0;
};

// The owned object of the secondary phase: deleted with its deleting destructor.
class HmclRootSubObject {
 public:
  virtual ~HmclRootSubObject() = default;
};

class HmclRootBase : public ManagerFramePart, public ManagerJobPart {
 public:
  // The base constructor: frame handler (group 0), job handler (group 90),
  // mode, phase 1, sub-phase 1 when the record's flag is set, the task list
  // head, the record copied, the creating thread's id and, unless the mode is
  // 3, the view parameters.
  HmclRootBase(int32_t mode, const HmclRootParams* params);
  // DestroyHmclRootBase: the owned object of the secondary phase and both
  // pair holders deleted, then the task list head and the handlers.
  ~HmclRootBase() override;

  // The frame run: StepHmclRootPhase, then StepHmclRootSubPhase.
  void FrameRun() override;

  // The root's operations by their place in its table. The secondary phase
  // hooks (2 to 5) and the hook pair (47, 48) are the derived class's; the
  // base polls answer 1 and the hooks do nothing.
  virtual void SubPhaseStart();         // 2
  virtual uint32_t SubPhaseLoadPoll();  // 3
  virtual void SubPhaseEnd();           // 4
  virtual uint32_t SubPhaseEndPoll();   // 5
  virtual void HookA();                 // 47
  virtual void HookB();                 // 48
  virtual void SetUp();                 // 49: SetUpHmclRoot
  virtual uint32_t LoadPoll();          // 50: PollHmclRootReady
  virtual void FinalHook();             // 51
  virtual void LoadText(int32_t heap);  // 52: LoadHmclRootText
  virtual void ReleaseText();           // ReleaseHmclRootText
  virtual void Stop();                  // StopHmclRoot
  virtual void StopHook();              // the derived class's stop hook

  int32_t mode;
  // The phases of the main and the secondary machine (`phase`,
  // `subPhase`): set-up, loading, running, then the shut-down's start, its
  // frames and the end.
  enum Phase : int32_t {
    kRootNotStarted = 0,
    kRootSetUp = 1,
    kRootLoading = 2,
    kRootRunning = 3,
    kRootShutDown = 4,
    kRootShuttingDown = 5,
    kRootFinished = 6,
  };
  int32_t phase = kRootNotStarted;
  int32_t subPhase = kRootNotStarted;
  int32_t spareWord = 0;
  TaskBase taskList;
  FontPackFile* textResource = nullptr;
  HmclRootParams params;
  int32_t shutdownCountdown = 0;
  int32_t subReleaseRequest = 0;  // the phase-stepped flag
  HmclRootSubObject* subObject = nullptr;
  uint16_t pairHalves[2] = {};
  uint32_t pairWord = 0;
  HmclPairHolder* pairHolderA = nullptr;
  HmclPairHolder* pairHolderB = nullptr;
  uint64_t ownerThreadId = 0;
};

// The singleton; null while absent.
extern HmclRootBase* gHmclRoot;

// Creates the singleton once: modes 0..3 on heap 44 (the secondary phase for
// mode 0 only), any other mode on the last heap with the secondary phase.
void EnsureHmclRoot(int32_t mode);
// Allocates and constructs the most-derived root; stores it or null.
void CreateHmclRoot(int32_t mode, const HmclRootParams* params);
// Running (3) to shut-down requested (4), once a running secondary phase
// allows it; 1 when it moved.
uint32_t AdvanceHmclRootPhase(HmclRootBase* root);
// 1 once the root has finished (and an enabled secondary phase has ended).
uint32_t IsHmclRootFinished(HmclRootBase* root);
uint32_t StartHmclRootSubPhase(HmclRootBase* root);
// Sub-phase 3 to 4 with the release request; 1 when it moved.
uint32_t EndHmclRootSubPhase(HmclRootBase* root);
// One step of each phase machine.
void StepHmclRootPhase(HmclRootBase* root);
void StepHmclRootSubPhase(HmclRootBase* root);
void CallHmclRootHookPair(HmclRootBase* root);
// The set-up: text, request hub, task, display slot hub, overlay, pair
// holders and resource slot loader, all on the root's heap.
void SetUpHmclRoot(HmclRootBase* root);
void LoadHmclRootText(HmclRootBase* root, int32_t heap);
void ReleaseHmclRootText(HmclRootBase* root);
// Stops at once: task, request hub, display slot hub, overlay, resource slot
// loader, pair holders; then the display mode's 2D view, the stop hook, and
// the pad hold released.
void StopHmclRoot(HmclRootBase* root);
// 1 once the text, the manager list, the machines' tables and (with the
// record's third word) the display slots and pair holders are ready; builds
// slot 0 of the display slot hub while it waits.
uint32_t PollHmclRootReady(HmclRootBase* root);
// {the two 16-bit halves as one word, the word after them}.
void GetHmclRootPair(uint32_t* result, const HmclRootBase* root);
// 1 while the game manager's root is in phase 3 and, where its sub-phase
// is enabled, in sub-phase 3 too; 0 without a root.
int32_t IsHmclRootRunning();
// Releases the entries of a text resource.
void ReleaseTextEntries(FontPackFile* resource);
// Creates the request hub with frame group 4 and the job group unless it exists.
void CreateRequestHub(int32_t jobGroup);
