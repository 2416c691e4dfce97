// The session watch: one service object that follows the online session's
// status step by step and, when the session reaches an outcome, reports it
// to its derived class (the outcome code and a value of the per-user online
// table) and finishes. Its base is SceneHandlerPair (= the scene
// handler pair, match/arena/bout/flow_gate.h); the object lives in one
// global from CreateSessionWatch to DestroySessionWatch.
#pragma once

#include <cstdint>

#include "match/arena/bout/flow_gate.h"
#include "match/flow_statics.h"

// The session watch's class: the base's operations, with none of its own
// (its ready test answers 0, so it never reports).
class SessionWatch : public SceneHandlerPair {};

// `SessionWatchGlobal` (= the second shared object): null when absent.
extern SceneHandlerPair* SessionWatchGlobal;
// The step does nothing while the match's outcome manager
// (`OutcomeManagerObject`, match/flow_statics.h) is absent.

// Allocates and constructs the session watch on the current heap and
// stores it (null when the allocation fails). A watch already held is
// deleted first.
void CreateSessionWatch();
// `DestroySessionWatch` (= DestroySessionWatch): deletes the held
// watch (deleting destructor with 1) and clears the global.
void DestroySessionWatch();

// `SessionWatcherConfirm`: operation 2; when it answers non-zero,
// operations 3 and 4, then 1; else 0.
int32_t SessionWatcherConfirm(SceneHandlerPair* watcher);
// `SessionWatcherForward`: operation 5.
void SessionWatcherForward(SceneHandlerPair* watcher);
// One step of the watch: nothing without the session object or the
// outcome manager. kWatchIdle waits for a non-zero status; kWatchWaiting for
// the ready test, then reports by status (1: result 0, or 5 with the
// session's second flag set, value of the player word; 2: result 2 with the
// player word's value; 3: result 0 with the value of 1 for player word 0,
// else of 0), finishes and enters kWatchReported. There a status 2 after a
// result 0 reports result 2 once more (no second finish).
void SessionOutcomeStep(SceneHandlerPair* watcher);
// `LookupUserValue`: the per-user online table's value for the user.
uint32_t LookupUserValue(uint32_t user);
