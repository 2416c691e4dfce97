// The knock-down: a landed blow that leaves the struck fighter's condition
// spent (its total at the floor) puts the fighter down, into the counted
// action 2050 with second state 7, where the bout outcome task counts over
// it; a count that reaches the rules' count limit is the knock-out. A
// fighter already down (2050, 2051, 2089), out of the bout (its skip
// byte), or a bout whose round has already ended is left alone.
#pragma once

#include <cstdint>

class Actor;
class TaskCHP;

// The down action and the second state the count runs on.
inline constexpr uint32_t kKnockDownAction = 2050;
inline constexpr int32_t kKnockDownCountedState = 7;

// Whether the condition's total has fallen to the floor; false without one.
bool ConditionSpent(const TaskCHP* chp);
// Puts the defender down when its condition is spent (a motion request for
// the down action, logged); 1 when it went down, else 0.
int32_t KnockDownWhenSpent(Actor* defender);
