// Two per-actor services of the match's navigation tasks that other code
// reaches through forwarders: the 'YNav' manager (which adds and drops the
// actor's 'YNav' tasks) and an actor byte test. Both belong to the
// navigation code, which is not built yet: the manager does nothing and the
// test answers 0.
#pragma once

#include <cstdint>

class Actor;

void ManageYNavTask(Actor* actor);
int32_t ActorByteCheckA(Actor* actor);
