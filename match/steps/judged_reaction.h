// The call the 'S4AT' event operations make when a reaction is judged. The
// judges' scorecards ('JdgP') credit their awards from the hit reactions
// themselves, so this call adds nothing to them.
#pragma once

class Actor;

// A judged reaction of the target: no effect. The first argument is always
// none.
void RegisterJudgedReaction(Actor* none, Actor* target);
