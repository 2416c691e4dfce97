// The action facade of the boot-created subsystems: through it the match
// builds an actor's action against a partner from a reaction block, and the
// 'S4AT' event operations hand it an action. Until the boot-created
// subsystems are written there is no facade behind these calls: nothing is
// built or handed on, and the queries answer -1, their result in every
// case.
#pragma once

#include <cstdint>

class Actor;
class TaskS4AT;

void FacadeActionBuild(Actor* owner, Actor* partner, int32_t block);
// Hands the record's first operand byte and the task's character to the
// facade, which carries the action out; -1.
int32_t FacadeActionQuery(TaskS4AT* task, const uint8_t* record, uint32_t recordLength);
// The same with the 16-bit id rec[1] + 256 x rec[2]; -1.
int32_t FacadeActionQueryWord(TaskS4AT* task, const uint8_t* record, uint32_t recordLength);
