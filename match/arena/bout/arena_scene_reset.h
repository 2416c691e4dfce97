// The arena scene reset: puts the match scene back into its starting
// condition. The full reset (0, before the fade-in of a bout) also clears
// the per-bout data: the match globals, the root's first slots from their
// backup, the statics' result block, the bout outcome task, the actors'
// 'HIDC' tasks, the 'CMSL' tasks, the 'C3DD' part and the 'CMVB' task. Every
// reset re-places the actors and switches the actor slots and, unless the
// match opening keeps them in mode 6, the stage parts off.
#pragma once

#include <cstdint>

class TaskBase;
class TaskC3DD;

// `ResetArenaScene` (`ArenaSceneUpdate`): full is 0 for the full reset.
void ResetArenaScene(int32_t full);
// The arena scene's restart at the start of a bout: the scene's cameras (the
// ring camera and the match camera) registered anew on the camera manager,
// unless the match opening keeps the scene in mode 6.
// It also makes the scene's flow gate and puts its handler chain in place
// (the scene handler table), once a bout.
void RestartArenaScene();
// The arena scene's release when the bout is torn down: the flow gate
// deleted, the handler chain emptied and taken away.
void ReleaseArenaScene();
// The payload of the first 'C3DD' member found from the anchor, or null.
TaskC3DD* GetTaskC3DD(TaskBase* anchor);
// `GetMatchOpeningWord` is match control's opening word (screens/match_control/match_globals.h).
