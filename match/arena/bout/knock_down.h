// The knock-down: a fighter whose condition is spent (its total at the
// floor, or taken there by a hit since it last went down, though the
// regeneration has lifted it a little since) goes down, into the down
// action 2050 in its first state. There its input handler starts its
// engagement on the mat ('DWMG'), whose held action (2051 in its held
// state 7) the bout outcome task counts over: the fighter gets up by the
// engagement (the player's input fills its parts, the computer's schedule
// reaches its stages), or a count that reaches the rules' count limit is
// the knock-out. The bout outcome task asks once a frame while it watches:
// a fighter still playing a hit reaction (2100..2159; a blow on a spent
// fighter is answered with a finishing reaction, 2130..2139) goes down when
// that reaction's motion has reached its end. A fighter already down (2050,
// 2051, 2089), out of the bout (its skip byte), or a bout whose round has
// already ended is left alone.
#pragma once

#include <cstdint>

class Actor;
class TaskCHP;

// The down action and the state a knock-down starts it in: the only state
// of it in which an engagement may begin.
inline constexpr uint32_t kKnockDownAction = 2050;
inline constexpr int32_t kKnockDownFirstState = 0;

// Whether the condition's total is at the floor or a hit has spent it since
// the fighter last went down; false without a condition.
bool ConditionSpent(const TaskCHP* chp);
// Puts the fighter down when its condition is spent and nothing above holds
// it (a motion request for the down action, logged); 1 when it went down,
// else 0.
int32_t KnockDownWhenSpent(Actor* fighter);
