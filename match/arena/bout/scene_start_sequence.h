// The scene event objects the arena's event factory builds by kind, and the
// scene start sequence (kind 13): a ten-state sequence that brings the match
// scene from its entry to play. It waits for the in-game screen, resets the
// arena scene with each actor's start word set, fades the screen to black
// and back, waits for the round's text step, sets cue states 8 and 9, arms
// the deferred cue and clears the start words again. Its step advances the
// state (one state per call); Done reports state 9.
#pragma once

#include <cstdint>

class SceneEvent {
 public:
  explicit SceneEvent(int32_t kind) : kind(kind) {}
  virtual ~SceneEvent() = default;
  virtual int32_t Done() { return 1; }
  virtual void Step() {}
  int32_t kind;
};

class SceneStartSequence : public SceneEvent {
 public:
  // ConstructSceneStartSequence: kind 13, state 9 (finished until its
  // state is set to 0), frame counter 0.
  SceneStartSequence();
  int32_t Done() override;  // SceneStartSequenceDone
  void Step() override;     // SceneStartSequenceStep

  int32_t state = 9;
  int32_t frameCounter = 0;
};

inline constexpr int32_t kSceneStartEventKind = 13;

// `CreateSceneEvent`: the scene event of a kind 1..20 on the current heap
// (kind 13 the start sequence; the other kinds are the arena managers' and
// not built: null), or null when the allocation fails.
SceneEvent* CreateSceneEvent(int32_t kind);

// The scene words the sequence writes: the scene pass word (1 unless
// positive in states 4 and 6..8) and the start word (cleared in state 0).
extern int32_t ScenePassWord;
extern uint32_t SceneStartWord;

int32_t SceneStartSequenceDone(const SceneStartSequence* sequence);
void SceneStartSequenceStep(SceneStartSequence* sequence);
// 1 when the in-game screen is ready (after the layout computation).
int32_t SceneStartReadyCheck();
// The actor slots' switches and the stage parts switched on again.
void SceneRefreshSlotsAndParts();
