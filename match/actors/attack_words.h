// The fighter's own reading of its action records: when an action is
// requested, the record of the new action gives the pair block the power of
// its attack and the stance it attacks from, which the contact deciders
// read. Word A of the record is the power, word B the stance, word C the
// stance of the same action started while the fighter holds its stance
// command (X). An action without a record attacks with no power from the
// first stance.
#pragma once

#include <cstdint>

class Actor;
struct ActionRecord;

struct AttackWords {
  uint16_t power = 0;
  uint16_t stance = 0;
};

// What the record gives an action started with or without the stance
// command held.
AttackWords AttackWordsOf(const ActionRecord* record, bool stanceHeld);

// The pair block's `attackPower` and `pairStance` from the record of the
// actor's current action (its action id, sub-state and parameter), the
// stance command read from the actor's pad; the attack window of the action
// before is closed. Nothing for a null actor.
void TakeAttackWords(Actor* actor);
