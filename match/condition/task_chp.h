// The fighter's condition task 'CHP ': its totals and the questions the hit
// handling asks it. The gauge, the damage intake, the costs, chances and
// recovery belong to the condition code, which is not built yet; this form
// holds the fields the contact tasks read and answers those questions in
// the plainest way (below), saying so at each.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

class TaskCHP : public TaskBase {
 public:
  // ConstructTaskCHP: tag 'CHP ', payload the task; totals 0, gate 0.
  explicit TaskCHP(Actor* actor);

  Actor* actor;
  float totalCurrent = 0.0f;  // `chpValue`: what is left of the whole condition
  float totalMaximum = 0.0f;  // `chpLimit`: the whole condition
  // Whether a hit arms a finish. No rule for it is given: it answers 0.
  int32_t ChpFinishCheck() const { return 0; }

  // A word that the contact resolution reads: 0 from construction, and no
  // operation writes it.
  uint32_t chpGate = 0;
};

TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, int32_t unused);

// The damage a hit of raw damage would do (low 16 bits). The intake's
// factors are not built: the raw damage.
uint32_t ChpPreviewDamage(const TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t damage);
// The reaction block of an amount k (its low 16 bits): 20 from the third
// grade threshold, 10 from the second, 0 from the first, else -1 (special).
// (The grade cue of the first band is not built.)
int32_t ChpGradeValueA(const TaskCHP* chp, uint32_t k);
// Whether a hit on a part triggers a part reaction, writing the reaction
// code; the chances are not built: 0, outCode untouched.
int32_t FloatKernelK(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t* outCode);
// Whether a hit triggers a reaction of the whole condition; not built: 0.
int32_t ChpRandomReactionCheck(TaskCHP* chp, const Actor* opponent, uint32_t mask);
