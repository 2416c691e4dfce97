// The knock-down: a fighter whose condition is spent (its total at the
// floor, or taken there by a hit since it last went down, though the
// regeneration has lifted it a little since) goes down, into the counted action 2050 with second state 7,
// where the bout outcome task counts over it; a count that reaches the rules' count limit is the knock-out.
// The bout outcome task asks once a frame while it watches: a fighter still playing a hit reaction
// (2100..2159; a blow on a spent fighter is answered with a finishing reaction, 2130..2139) goes down when
// that reaction's motion has reached its end. A fighter already down (2050, 2051, 2089), out of the bout (its
// skip byte), or a bout whose round has already ended is left alone.
#pragma once

#include <cstdint>

class Actor;
class TaskCHP;

// The down action and the second state the count runs on.
inline constexpr uint32_t kKnockDownAction = 2050;
inline constexpr int32_t kKnockDownCountedState = 7;

// Whether the condition's total is at the floor or a hit has spent it since
// the fighter last went down; false without a condition.
bool ConditionSpent(const TaskCHP* chp);
// Puts the fighter down when its condition is spent and nothing above holds
// it (a motion request for the down action, logged); 1 when it went down,
// else 0.
int32_t KnockDownWhenSpent(Actor* fighter);
