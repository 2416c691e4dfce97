#include "match/actors/attack_words.h"

#include "engine/foundation/action_banks.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/character.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"

AttackWords AttackWordsOf(const ActionRecord* record, bool stanceHeld) {
  if (record == nullptr) return {};
  return {record->wordA, stanceHeld ? record->wordC : record->wordB};
}

void TakeAttackWords(Actor* actor) {
  if (actor == nullptr) return;
  const ActionRecord* record =
      GetCachedEntry(uint16_t(actor->actionId), uint8_t(actor->actionSubState), uint8_t(actor->actionParam));
  const auto* pad = static_cast<const TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  const AttackWords words = AttackWordsOf(record, pad != nullptr && IsStanceHeld(pad) != 0);
  actor->pairBlock.attackPower = words.power;
  actor->pairBlock.pairStance = words.stance;
  // Mended: an attack cut short by another action (a reaction to a blow
  // taken in the attack's window) left its window's flags set, so the
  // struck fighter's fists went on landing blows while it reeled. The new
  // action's own motion opens its window at its flag frame.
  StoreWordAtC(&actor->stateRecord, 0);
  // A blow takes its weight out of the thrower's wind as it starts: a
  // fighter who throws heavy blows at every chance empties its gauge and,
  // winded, throws nothing until it has its wind back.
  if (words.power != 0)
    if (auto* chp = static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]))
      ChpActionCost(chp, int32_t(words.power));
}
