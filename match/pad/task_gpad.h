// The 'gPAD' task: an actor's pad task and byte-code interpreter context
// (`InterpreterContext`): the input value of the frame and the two result
// words the interpreter leaves for the actor. It runs in frame group 7 unless
// the actor's 'COPE' task switches its handler off and steps it itself. The
// pad reading and the interpreter belong to the pad code, which is not built
// yet: a step does nothing.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/foundation/input_value.h"

class Actor;

inline constexpr HandlerGroup kPadTaskFrameGroup = 7;

class TaskgPAD : public TaskBase, public FrameHandler {
 public:
  // Tag 'gPAD', payload the task; frame handler group 7, enabled.
  explicit TaskgPAD(Actor* actor);
  void Run() override;

  Actor* actor;
  InputStateOwner ownerRole{};  // the actor's role, as the input state reads it
  ActorInputState input{};      // `value` is input.inputWord
  int32_t resultA = 0;          // the interpreter's two result words
  int32_t resultB = 0;
};

// The context's `enabled` word: its frame handler's.
inline std::atomic<uint32_t>& PadEnabled(TaskgPAD* pad) { return pad->FrameHandler::enabled; }
// Allocates and constructs the actor's pad task; null when the allocation
// fails.
TaskgPAD* CreatePadTask(Actor* actor);
// Non-zero while the pad task's command stream is busy. The command streams
// are not built: 0 (never busy).
inline int32_t InterpretStream51B(const TaskgPAD* /*pad*/) { return 0; }
// One step of the pad task's input handling (not built: nothing).
void RunPadTaskStep(TaskgPAD* pad);
// The interpreter value for the actor: its role as of now, then the input
// state's ApplyInterpreterValue.
void ApplyInterpreterValue(TaskgPAD* pad, uint32_t value);
