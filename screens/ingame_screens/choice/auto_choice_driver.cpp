/*
 * Picks a target option once, from the fighter's grades, then on each run counts a wait down and
 * feeds the fighter's pad task a single down or confirm bit when it reaches zero.
 */
#include "screens/ingame_screens/choice/auto_choice_driver.h"

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/pad/task_gpad.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/screens_data.h"

namespace sd = screens_data;

AutoChoiceDriver::AutoChoiceDriver(Actor* actor)
    : FrameHandler(HandlerGroup(sd::kAutoChoiceGroup), 1), actor(actor), wait(sd::kAutoChoiceWait) {}

void AutoChoiceDriver::Run() { RunAutoChoice(this); }

void SetupAutoChoice(AutoChoiceDriver* driver) {
  const TaskCHP* counters = ChoiceCountersOf(driver->actor);
  int32_t best = 0;
  int32_t target = sd::kChoiceOptions - 1;
  for (int32_t a = 0; a < 4; ++a) {
    if (a == 2 && OptionTwoLock(driver->actor) == sd::kOptionLocked) continue;
    if (a == 3 && OptionThreeLock(driver->actor) == sd::kOptionLocked) continue;
    const int32_t grade = counters != nullptr ? ChpPartGrade(counters, sd::kAutoChoiceEntryTable[a]) : 0;
    // Strictly greater, so the first of equal grades wins: grades 1, 3, 3, 0 give target 1.
    if (grade > best) {
      best = grade;
      target = a;
    }
  }
  driver->target = target;
}

void RunAutoChoice(AutoChoiceDriver* driver) {
  if (driver->done != 0) return;
  if (driver->wait > 0) --driver->wait;
  if (driver->wait != 0) return;
  TaskgPAD* input = ActorPadTask(driver->actor);
  // The presses are counted instead of reading the screen's cursor, which starts at option 0. With
  // target 4 the downs fall on runs 120, 128, 136 and 144, the confirm on run 152.
  if (driver->presses == driver->target) {
    driver->done = 1;
    if (input != nullptr) ApplyInterpreterValue(input, sd::kInputConfirmBit);
  } else {
    ++driver->presses;
    driver->wait = sd::kAutoChoiceInterval;
    if (input != nullptr) ApplyInterpreterValue(input, sd::kInputDownBit);
  }
}

AutoChoiceDriver* DeleteAutoChoiceDriver(AutoChoiceDriver* driver, uint32_t flags) {
  return DeleteHeapObject(driver, flags);
}
