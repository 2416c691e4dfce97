// A second frame-phase handler of the system services, made once at boot:
// the session phase object of a match (`MatchPreparationStatus`). Its
// phase word runs from 0 (not started) to 9 (ready); the match set-up
// waits for 9.
//
// Least form: the preparation task of the system services is not built, so
// a started preparation (phase 1 or 2) is ready at the next frame start.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"

class ServicePhaseHandler final : public FramePhaseHandler {
 public:
  ServicePhaseHandler();
  ~ServicePhaseHandler() override;
  // The least form's preparation: 1 or 2 becomes 9.
  void OnFrameStart() override;

  std::atomic<int32_t> phase{0};     // the progress word
  std::atomic<int32_t> subPhase{0};  // the sub-phase word
};
using MatchPreparationStatus = ServicePhaseHandler;

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern ServicePhaseHandler* gServicePhaseHandler;
inline constexpr ServicePhaseHandler*& gMatchPreparationStatus = gServicePhaseHandler;

ServicePhaseHandler* ConstructServicePhaseHandler(void* memory);
// Boot step: allocate, construct, store (null when the allocation fails).
void CreateServicePhaseHandler();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyServicePhaseHandlerSingleton();

// What the preparation does in the match (installed by the boot; null
// entries do nothing): the participants' set-up and the game mode 6.
struct MatchPreparationHooks {
  void (*setupMatchParticipants)() = nullptr;
  void (*enterMatchMode)() = nullptr;
  void (*setPairedHostMode)(int32_t mode) = nullptr;
};
extern MatchPreparationHooks gMatchPreparationHooks;

// Both words 1, the game mode 6 and the participants' set-up (the
// preparation's start; the match's phase-1 entry). Null: nothing.
void StartMatchPreparation(ServicePhaseHandler* status);
inline void StartServicePhase1(ServicePhaseHandler* status) { StartMatchPreparation(status); }
// Both words 2 and the paired host's mode 1 (the set-up's restart).
void EnterSessionPhase2(ServicePhaseHandler* status);
inline void StartServicePhase2(ServicePhaseHandler* status) { EnterSessionPhase2(status); }
// The service flows' match load: the sub-phase word 4 (its kind), the
// progress word 2 and the participants' set-up; the callers set the paired
// host's mode themselves. Null: nothing.
void StartServicePhase4(ServicePhaseHandler* status);
// Both words 0.
void ClearWord4And8(ServicePhaseHandler* status);
// The progress word, 0 without the object.
int32_t MatchPreparationProgress();
