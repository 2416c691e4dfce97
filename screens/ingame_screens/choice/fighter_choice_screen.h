// The fighter choice screen (`FighterChoiceScreen`): each fighter picks one
// of five options (0..3 the four graded entries of its counters block, 4 an
// option of its own) on the 2D layer of display slot 10: names, grade
// icons, three numbers, a status message, the option labels and a cursor.
// A 31-second countdown runs once the opening animation (element 10) has
// ended; time up picks a random option for a fighter still choosing. A
// fighter no player controls chooses through an `AutoChoiceDriver`. Once
// both have chosen, 80 frames of closing (the fade-out from the 70th) and
// the flow may go on.
//
// The screen runs itself: its update is a frame handler of group 10, its
// draw a job of group 48 (after the frame handlers, on a job worker).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/ingame_screens/result/result_common.h"
#include "screens/ingame_screens/screens_data.h"

class Actor;
class AutoChoiceDriver;
class Object2D;
class TaskCHP;

struct FighterChoiceBlock {
  char numberText[3][screens_data::kNumberTextBytes];
  int32_t valueA;
  int32_t valueATarget;
  int32_t valueAShown;
  int32_t valueB;
  int32_t valueBTarget;
  int32_t valueBShown;
  int32_t valueC;
  int32_t valueCShown;
  int32_t cursor;
  int32_t confirmed;
  uint32_t nameDiffers;
};

// The screen's two handler parts: each base's run is its own operation.
class ChoiceDrawPart : public JobHandler {
 public:
  using JobHandler::JobHandler;
  void Run() final { RunDraw(); }
  virtual void RunDraw() = 0;
};
class ChoiceUpdatePart : public FrameHandler {
 public:
  using FrameHandler::FrameHandler;
  void Run() final { RunUpdate(); }
  virtual void RunUpdate() = 0;
};

class FighterChoiceScreen final : public ChoiceDrawPart, public ChoiceUpdatePart {
 public:
  // ConstructFighterChoiceScreen (heap index).
  explicit FighterChoiceScreen(int32_t heapIndex);
  // DestroyFighterChoiceScreen: the drivers first.
  ~FighterChoiceScreen() override;
  // DrawFighterChoiceScreen and UpdateFighterChoiceScreen.
  void RunDraw() override;
  void RunUpdate() override;

  int32_t heapIndex;
  int32_t closeWord = 0;
  Object2D* layer = nullptr;
  void* layerSecond = nullptr;
  FloatParamArray fade{1, 0};
  float pulse[2] = {};
  float pulseStep[2] = {};
  char secondsText[screens_data::kNumberTextBytes] = {};
  int32_t countdown = 0;
  FighterChoiceBlock fighter[2] = {};
  AutoChoiceDriver* driver[2] = {};
  int32_t finished = 0;
  int32_t finishCountdown = -1;
  char lineA[2][screens_data::kStatusLineBytes] = {};
  char lineB[2][screens_data::kStatusLineBytes] = {};
  result_screens::NameTexts names = {};
};

FighterChoiceScreen* ConstructFighterChoiceScreen(void* memory, int32_t heapIndex);
FighterChoiceScreen* DeleteFighterChoiceScreen(FighterChoiceScreen* screen, uint32_t flags);
void DestroyFighterChoiceScreen(FighterChoiceScreen* screen);
void DrawFighterChoiceScreen(FighterChoiceScreen* screen);
void UpdateFighterChoiceScreen(FighterChoiceScreen* screen);
// The fixed element state every update starts from.
void ResetChoiceDisplay(FighterChoiceScreen* screen);

// What the screen and its drivers read of a fighter: its counters block
// ('CHP ' on its second task list; null without one) and the lock words of
// options 2 and 3.
TaskCHP* ChoiceCountersOf(Actor* actor);
int32_t OptionTwoLock(const Actor* actor);
int32_t OptionThreeLock(const Actor* actor);
// The counters block's choice values (`CountersValueA`, `B`, `BScaled`,
// `C`) and the choice applied (`ApplyFighterChoice`), on the condition
// task.
int32_t CountersValueA(const TaskCHP* counters);
int32_t CountersValueB(const TaskCHP* counters);
int32_t CountersValueBScaled(const TaskCHP* counters);
int32_t CountersValueC(const TaskCHP* counters);
void ApplyFighterChoice(TaskCHP* counters, int32_t option);
