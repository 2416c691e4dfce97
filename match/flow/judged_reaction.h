// The judges' bookkeeping of a judged reaction. Least form of the call the
// 'S4AT' event operations make; the bookkeeping belongs to the hit and blend
// tasks of the match flow, which are not built yet.
#pragma once

class Actor;

// Records a judged reaction of the target: not built yet, no effect. The
// first argument is always none.
void RegisterJudgedReaction(Actor* none, Actor* target);
