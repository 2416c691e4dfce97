// The 'COBL' screen colour task: switches the screen-effect object on with a
// colour, a scale and a centre, and drives its strength through a fade-in
// and a fade-out, optionally centred on a node of an actor and ended early
// when that actor's action changes. At most one exists: building a new one
// removes the old one. A frame handler of group 7 on the game thread.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

// Twelve 32-bit words.
struct CoblParams {
  int32_t colourR;  // 0..255; all three 0: white, no colour given
  int32_t colourG;
  int32_t colourB;
  int32_t alpha;  // 0..255; 0 becomes 128
  float scale;
  float rateIn;                // level step per frame fading in
  float rateOut;               // fading out; both at rest: no effect
  int32_t actorIndex;          // the followed actor's table slot, -1 none
  int32_t nodeSlot;            // the actor's node giving the centre, -1 the fixed centre
  int32_t keepOnActionChange;  // 0: the task ends when the actor's action changes
  int32_t unused[2];
};
static_assert(sizeof(CoblParams) == 12 * 4);

class CoblFramePart : public FrameHandler {
 public:
  CoblFramePart();
  void Run() override;  // UpdateTaskCOBL
};

class TaskCOBL : public CoblFramePart, public TaskBase {
 public:
  TaskCOBL();  // ConstructTaskCOBL
  // DeleteTaskCOBL's body: the screen effect is reset.
  ~TaskCOBL() override;

  CoblParams params = {};
  enum State : int32_t {
    kCoblOff = 0,  // deleted on the next run
    kCoblRunning = 1,
  };
  int32_t state = kCoblOff;
  float level;
  int32_t watchedAction = -1;
};

// Clears the twelve words.
CoblParams* ClearCoblParams(CoblParams* params);
// rateIn = M / framesIn and rateOut = M / framesOut for positive counts,
// else the rest value.
void SetCoblFrames(CoblParams* params, int32_t framesIn, int32_t framesOut);
// Removes the current task, makes a new one, sets it up and appends it to
// the actor's second task list (or, with no actor index, the scene's list).
// Nothing is made for null params or a failed allocation; an empty actor
// slot leaves the task running unattached.
TaskCOBL* BuildCobl(const CoblParams* params);
// Resets the screen effect and deletes the scene list's 'COBL' task.
void RemoveTaskCOBL();
void InitTaskCOBL(TaskCOBL* task, const CoblParams* params);
void UpdateTaskCOBL(TaskCOBL* task);
TaskCOBL* DeleteTaskCOBL(TaskCOBL* task, uint32_t flags);

// The screen position of the actor's node of the slot (px, py); installed
// by the renderer's view code, null until then (the centre then stays).
inline bool (*gCoblNodeToScreen)(const Actor* actor, int32_t nodeSlot, float* px, float* py) = nullptr;
