// The flow gate: the one object through which the arena scene opens and
// closes the in-game flow's overlay (the flow's interrupt overlay), and
// which watches the online session while an overlay is up. A frame handler
// of group 0 and a job handler of group 48 (49 unless the arena managers'
// mode word is 5). Game thread.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

// What the gate asks of the neighbours above it: the online session's state
// and the arena managers' mode word. Each installed by the boot, null until
// then (the session answers -1, the mode word 0). The in-game flow (its
// overlay and hold words) and the front end's state word are called
// directly.
struct FlowGatePorts {
  // The online session's state when the session object exists and is
  // linked; -1 otherwise.
  int32_t (*onlineSessionState)() = nullptr;
  int32_t (*arenaManagerModeWord)() = nullptr;
};
extern FlowGatePorts gFlowGatePorts;

class SceneHandlerFramePart : public FrameHandler {
 public:
  SceneHandlerFramePart() : FrameHandler(0) {}
  // The frame handler's run: the frame side's own step (the job side's run
  // stays its own).
  void Run() override { FrameStep(); }
  virtual void FrameStep() {}
};
class SceneHandlerJobPart : public JobHandler {
 public:
  explicit SceneHandlerJobPart(HandlerGroup group) : JobHandler(group) {}
};

// ConstructSceneHandlerPair (= ConstructSessionOutcomeWatcher): the two
// handlers, a counter, a -1 word and a mode word 6. It is the base of the
// session watch (match/arena/bout/session_outcome_watcher.h): its state
// (0 idle, 1 waiting, 3 reported), words A (`counter`), B (`minusOneWord`)
// and C, and the outcome code it reported (`pairMode`: 6, then 0, 2 or 5).
// The derived class supplies operations 2 to 8; the base's do nothing and
// its ready test answers 0.
class SceneHandlerPair : public SceneHandlerFramePart, public SceneHandlerJobPart {
 public:
  SceneHandlerPair();
  virtual int32_t ConfirmQuery() { return 0; }                   // operation 2
  virtual void ConfirmFirst() {}                                 // operation 3
  virtual void ConfirmSecond() {}                                // operation 4
  virtual void ForwardFive() {}                                  // operation 5
  virtual void FinishWatch() {}                                  // operation 6
  virtual int32_t ReadyToReport() { return 0; }                  // operation 7
  virtual void ReportOutcome(uint32_t result, uint32_t value) {  // operation 8
    (void)result;
    (void)value;
  }

  // The watch's states (`state`).
  enum WatchState : uint32_t {
    kWatchIdle = 0,      // no session status yet
    kWatchWaiting = 1,   // the derived class's ready test
    kWatchReported = 3,  // the outcome reported
  };
  uint32_t state = kWatchIdle;
  int32_t counter = 0;
  int32_t minusOneWord = -1;
  uint32_t wordC = 0;
  int32_t pairMode = 6;
};

class FlowGate : public SceneHandlerPair {
 public:
  FlowGate() = default;  // ConstructFlowGate
  // Each frame: the arena scene's watch of the system's notifications, then
  // FlowGateStep.
  void FrameStep() override;
  // The ninth operation: told once after three seconds of the session in
  // state 6 (the value 4 and a constant record). Nothing here.
  virtual void FlowGateNotify(int32_t value, const void* record) {
    (void)value;
    (void)record;
  }

  // The overlay mode the gate opened (`mode`); this one when none is open.
  static constexpr int32_t kNoOverlayMode = 6;
  int32_t mode = kNoOverlayMode;
  uint32_t savedFlag = 0;
  uint32_t savedHoldA = 0;
  uint32_t savedHoldB = 0;
};

// 1 when the overlay was opened (the flow's hold words saved and set when
// no overlay was up), else 0.
int32_t FlowGateOpen(FlowGate* gate, int32_t overlayMode, int32_t overlayArgument);
// Counts the frames of the session in state 6 (notifying once at three
// seconds, stepping the overlay from then on); otherwise closes a mode-4
// overlay and puts the hold words back. Answers 1.
int32_t FlowGateStep(FlowGate* gate);
int32_t FlowGateRootWord(const FlowGate* gate);
int32_t FlowTaskExists(const FlowGate* gate);

// The arena scene's gate: null while no bout runs.
extern FlowGate* gArenaFlowGate;
// The arena scene's restart makes the gate (once a bout) with a listener
// of the system's notifications; its release deletes both. While the fight
// runs, a storage device removed from under the game's saves puts the
// storage overlay over the fight (match/arena/bout/bout_data.h).
void CreateArenaFlowGate();
void ReleaseArenaFlowGate();
