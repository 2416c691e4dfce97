// The 'CNSP' task (an actor's contact targets). This form holds the tag, the
// owning actor and the contact spot table it was given; the four contact
// slots, their targets and the contact points belong to the contact target
// task, which is not built yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/actors/figure_resource.h"
#include "match/task_tags.h"

class Actor;

class TaskCNSP : public TaskBase {
 public:
  // The spot table is the one held by the figure's spot holder (none
  // without a figure or a holder).
  TaskCNSP(Actor* actor, FigureResource* figure) : TaskBase(kTagCNSP), actor(actor) {
    payload = this;
    SpotHolder* holder = figure != nullptr ? figure->spotHolder : nullptr;
    spotTable = holder != nullptr ? holder->spots : nullptr;
    spotCount = holder != nullptr ? holder->count : 0;
  }

  Actor* actor;            // the owning actor
  ContactSpot* spotTable;  // the actor's contact spots, or null
  uint32_t spotCount;      // the spots in the table
};

inline TaskCNSP* ConstructTaskCNSP(void* task, Actor* actor, FigureResource* figure) {
  return task != nullptr ? new (task) TaskCNSP(actor, figure) : nullptr;
}
