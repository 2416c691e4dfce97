// The results screen of state 5. Its construction applies the match to the
// record store (the points reward and the level gains) and fills its rows:
// points, level rows with their gains and gauges, and the seven stat rows.
// The flow asks it when it is done (its stage passed 3) and which entry was
// chosen (3 whenever the restricted-input word forced the choice).
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/views/sprite_view.h"
#include "screens/float_param.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/results_rewards.h"

class Actor;
class Object2D;

// One row of the screen: the scene element that shows it, its mode (the
// kResultItem* kinds), the count from startValue to targetValue with
// its accelerating step, and the text of the shown value.
struct ResultItem {
  uint32_t id = 0;
  uint32_t mode = kResultItemCounted;
  int32_t startValue = 0;
  int32_t shownValue = 0;
  int32_t targetValue = 0;
  int32_t countStep = 0;
  int32_t frameCount = 0;
  char text[kResultTextBytes] = {};
};

// The rows and values the construction fills: zeroed before it fills them.
struct ResultsBlock {
  const char* nameRef = nullptr;
  ResultItem pointsItem;
  ResultItem pointsGainItem;
  ResultItem levelItems[kLevelRowCount];
  ResultItem levelGainItems[kLevelRowCount];
  int32_t levelPointsStart[kLevelRowCount] = {};
  int32_t levelPointsTarget[kLevelRowCount] = {};
  ResultItem prizeItems[kResultsPrizeCount];
  ResultItem statItems[kResultsStatRowCount];
};

class ResultsScreen {
 public:
  // ConstructResultsScreen: see results_screen.cpp. The actor index names
  // the ActorTable entry whose results are shown; only 0 and 1 name one.
  ResultsScreen(uint32_t heapIndex, uint32_t actorIndex);
  // ResultsScreenDtor: the prize elements stop drawing through the views
  // before the views go (last first).
  virtual ~ResultsScreen();
  ResultsScreen(const ResultsScreen&) = delete;
  ResultsScreen& operator=(const ResultsScreen&) = delete;
  // ResultsScreenUpdate and DrawResultsScreen.
  virtual void Update();
  virtual void Draw();

  uint32_t heapIndex;
  int32_t stage = kResultsStageShown;
  Object2D* sceneObject = nullptr;  // borrowed: entry 11 of the display slot hub
  FloatParam fade{0};
  float pulseValue = kResultsUnitConstant;
  float pulseStep = 0.0f;
  ResultsBlock results;
  uint32_t actorIndex;
  uint32_t inputMode = 0;
  uint32_t step = kResultsStepWait;
  uint32_t nextStep = kResultsStepPoints;
  int32_t waitFrames = kResultsWaitFrames;
  int32_t choice = 0;
  int32_t lastChoice = 2;
  uint32_t drawEnabled = 1;
  uint32_t pulseHeld = 0;
  // The prize pictures; the prize view elements draw through them.
  SpriteView views[kResultsPrizeCount];
  uint32_t cueHandle = 0xFFFF;
  uint32_t forcedChoice = 0;
  uint32_t updates = 0;
  int32_t sceneWait = 0;  // frames waited for the scene
  int32_t padSettle = 0;  // frames left before the pads are read
  uint32_t draws = 0;
  float drawLevel = 0.0f;  // the fade level the last draw handed the object
};

// The texts, numbers, flag words and highlight of the scene's elements.
void RefreshResultsItems(ResultsScreen* screen);
// The highlight's brightness between the lower bound and the unit constant.
void StepResultsPulse(ResultsScreen* screen);

inline uint32_t IsResultsDone(const ResultsScreen* screen) {
  return screen->stage > kResultsStageDoneAfter ? 1 : 0;
}
inline uint32_t GetResultsChoice(const ResultsScreen* screen) {
  return screen->forcedChoice != 0 ? 3u : static_cast<uint32_t>(screen->choice);
}

// Set once a results screen credited the match to the record store; a later
// screen of the same match credits nothing (as with next-sequence code 13).
// ResetFlowOverlay clears it for the next match.
extern uint32_t ResultsCreditedWord;

// The set-up steps of the construction, in the order it runs them:
// ApplyPointsReward, SetupStatRows, ApplyLevelGains, AwardPrizes. Each does without what
// is missing (no store: the rows count from 0 to 0; no scene: no element is
// written).
void ApplyPointsReward(ResultsScreen* screen, const Actor* actor);
void SetupStatRows(ResultsScreen* screen, const Actor* actor);
void ApplyLevelGains(ResultsScreen* screen, const Actor* actor);
// The three prize slots set off with their rows at the prize format of 0;
// then, when PrizesDrawn, up to three prizes drawn from the rule set's
// choices (the entry of the store's prize key, the record its tier word
// ranks), recorded in the record store and shown in their slots. A prize whose
// catalogue record or counted-prize entry is missing is skipped (its slot
// stays off).
void AwardPrizes(ResultsScreen* screen, const Actor* actor);
// Sets views[slot] up with the picture of the prize kind and variant (the
// counted-prize picture for a kind of 0 or below) and answers it. A kind
// above 11 or a variant outside 0..4 has no picture: the view is set up
// empty. A slot outside 0..2: null.
SpriteView* BindPrizeView(ResultsScreen* screen, int32_t slot, int32_t kind, int32_t variant);
// 1 when the match earns the actor prizes: no restricted input, the prize
// draw's sequence code, a first credit of the match, an id below 5,000 and
// the winning side.
uint32_t PrizesDrawn(const ResultsScreen* screen, const Actor* actor);

// The counting and the choice. StepResultItem advances one row (a fixed
// step, or 0 for the accelerating one) and answers 1 once it arrived.
uint32_t StepResultItem(ResultItem* item, int32_t fixedStep);
// The step machine: 0 only from step 8.
uint32_t StepResultsSubState(ResultsScreen* screen);
void CountResultsPoints(ResultsScreen* screen);
void CountResultsLevel(ResultsScreen* screen);
void FinishResultsCounting(ResultsScreen* screen);
void PollResultsCountingInput(ResultsScreen* screen);
void PollResultsChoiceInput(ResultsScreen* screen);
