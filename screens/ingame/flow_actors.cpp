// The fighters the in-game flow follows, their gauge panels and the reset
// for a new match.
#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/results_screen.h"
#include "screens/ingame_screens/round_clock.h"

namespace {

uint32_t RootSlotKind(const Actor* actor) {
  const SlotData* slot = FlowRootSlot(actor->rootSlotIndex);
  return slot != nullptr ? slot->U32(FlowRootSlotLayout::kKindWord) : 0;
}

int32_t ActorController(const Actor* actor) {
  if (FlowLocalOnlyWord() == 0) return actor->controllerWord;
  const SlotData* slot = FlowRootSlot(actor->rootSlotIndex);
  // An actor without a root slot has no controller of its own.
  return slot != nullptr ? slot->U8(FlowRootSlotLayout::kControllerByte) : -1;
}

void BuildFromActorTable(InGameFlowTask* flow) {
  Actor* const actors[2] = {GetActorTableEntry(0), GetActorTableEntry(1)};
  BuildFlowActorList(flow, actors, 2);
}

}  // namespace

int32_t InGameFlowTask::AcceptsFlowActor(Actor* actor) {
  if (actor == nullptr) return 0;
  return actor->roleCode == 0 || actor->roleCode == 2 || actor->roleCode == 3 ? 1 : 0;
}

void BuildFlowActorList(InGameFlowTask* flow, Actor* const* actors, int32_t count) {
  flow->actorList[0] = nullptr;
  flow->actorList[1] = nullptr;
  flow->actorCount = 0;
  if (actors != nullptr) {
    uint32_t n = 0;
    for (int32_t i = 0; i < count && n < 2; ++i) {
      Actor* actor = actors[i];
      if (actor != nullptr && RootSlotKind(actor) == kRootSlotKindLeftOut) continue;
      flow->actorList[n++] = actor != nullptr && flow->AcceptsFlowActor(actor) != 0 ? actor : nullptr;
    }
    flow->actorCount = n;
  }
  flow->controllerSlotFlags[0] = 0;
  flow->controllerSlotFlags[1] = 0;
  for (Actor* actor : flow->actorList) {
    if (actor == nullptr || actor->IsComputerActor() != 0) continue;
    const int32_t e = ActorController(actor);
    if (static_cast<uint32_t>(e) <= 1) flow->controllerSlotFlags[e] = 1;
  }
  flow->DriveFighterPanels();
}

void ReadSideFlags(InGameFlowTask* flow) {
  for (uint32_t k = 0; k < 2; ++k) {
    const Actor* actor = flow->actorList[k];
    if (actor == nullptr) continue;
    flow->sideFlags[k] = actor->roleCode == 2 ? (actor->sideWord & 1) : k;
  }
}

void InGameFlowTask::DriveFighterPanels() {
  ReadSideFlags(this);
  for (uint32_t k = 0; k < 2; ++k) {
    FighterGaugePanel* panel = fighterPanels[k];
    if (panel == nullptr) continue;
    const int32_t active = AcceptsFlowActor(actorList[k]);
    const int32_t s = static_cast<int32_t>(sideFlags[k]);
    panel->sideBit = static_cast<uint32_t>(s) & 1;
    if (active != 0) {
      BindGaugePanel(panel, actorList[k]);
      StepGaugePanel(panel, s);
      panel->drawFlag = 1;
      panel->Update();
    } else {
      BindGaugePanel(panel, nullptr);
      StepGaugePanel(panel, s);
      panel->drawFlag = 0;
    }
  }
}

void InGameFlowTask::CreateFighterPanels() {
  TwoDAlphaScale = 1.0f;
  for (uint32_t k = 0; k < 2; ++k) {
    actorList[k] = nullptr;
    controllerSlotFlags[k] = 0;
    if (fighterPanels[k] != nullptr) DeleteDisplayNode(fighterPanels[k], 1);
    fighterPanels[k] = NewHeapObject<FighterGaugePanel>(gameStatics);
    if (FighterGaugePanel* panel = fighterPanels[k]) {
      panel->drawFlag = 0;
      panel->layer = kHudLayer;
      panel->orderKey = kPanelOrderKey;
      if (displayRoot != nullptr) InsertDisplayNode(displayRoot, panel);
    }
  }
  TwoDAlphaScale = 1.0f;
}

uint32_t PanelMatchesActor(InGameFlowTask*, FighterGaugePanel* panel, Actor* actor) {
  if (panel->fighter != actor) return 0;
  if (FlowRootPartFirstWord() != 0 || actor == nullptr) return 1;
  const int32_t p = panel->displayIndex;
  if (actor->IsComputerActor() != 0) return p == kComputerDisplayIndex ? 1 : 0;
  return ActorController(actor) == p ? 1 : 0;
}

void InGameFlowTask::CheckPanelsMatchActors() {
  for (uint32_t k = 0; k < 2; ++k) {
    FighterGaugePanel* panel = fighterPanels[k];
    if (panel == nullptr) continue;
    Actor* actor = GetActorTableEntry(static_cast<int32_t>(k));
    if (actor != nullptr && AcceptsFlowActor(actor) == 0) continue;
    if (PanelMatchesActor(this, panel, actor) == 0) {
      BuildFromActorTable(this);
      return;
    }
  }
}

FighterGaugePanel* FindFighterPanel(InGameFlowTask* flow, Actor* actor) {
  if (actor == nullptr) return nullptr;
  for (FighterGaugePanel* panel : flow->fighterPanels) {
    if (panel != nullptr && panel->fighter == actor) return panel;
  }
  return nullptr;
}

namespace {

// The fighters' panels follow the actor table: the HUD side of a fighter is
// its table slot.
FighterGaugePanel* PanelOfActor(const Actor* actor) {
  InGameFlowTask* flow = InGameFlowHolder;
  if (flow == nullptr || actor == nullptr) return nullptr;
  const int32_t i = actor->tableIndex;
  if (i != 0 && i != 1) return nullptr;
  return flow->fighterPanels[i];
}

// The text id of a record of the record table; the flow reads it through
// the record-data singleton.
int32_t RecordTextId(int32_t record) { return record; }

}  // namespace

void QueueFighterNotice(const Actor* actor, int32_t key, int32_t amount) {
  if (FighterGaugePanel* panel = PanelOfActor(actor)) PostGaugeNotice(panel, key, amount);
}

void FeedFighterPanel(Actor* actor) {
  if (actor == nullptr || actor->recordHolder == nullptr) return;
  const int32_t record = actor->recordHolder->currentRecord;
  if (record == 0) return;
  if (FighterGaugePanel* panel = PanelOfActor(actor)) StartGaugeBanner(panel, RecordTextId(record));
}

void FlowObjectListStep() {
  for (int32_t k = 0; k < 2; ++k) {
    if (Actor* actor = GetActorTableEntry(k)) FeedFighterPanel(actor);
  }
}

void ResetFlowOverlay(InGameFlowTask* flow) {
  flow->stateCode = kFlowFight;
  flow->savedStateCode = kFlowFight;
  flow->overlayKind = kOverlayNone;
  flow->actorList[0] = nullptr;
  flow->actorList[1] = nullptr;
  BuildFromActorTable(flow);
  flow->sideFlags[0] = 0;
  flow->sideFlags[1] = 0;
  flow->controllerSlotFlags[0] = 0;
  flow->controllerSlotFlags[1] = 0;
  flow->groupWords[0] = FlowGroupWord(0);
  flow->groupWords[1] = FlowGroupWord(1);
  OverlayPauseState(flow, &flow->watchRecord);
  TwoDAlphaScale = 1.0f;
  // A new match: its results are not credited yet.
  ResultsCreditedWord = 0;
  flow->gameStatics = GetGameStatics();
  // Mended: the notices queued while the flow did not pump (a box of the
  // title or the front end opens and closes the interface) are dropped, so
  // the next fight's first frame does not open a pause nobody asked for.
  DropQueuedSystemUiNotices();
  flow->StartInGameFlow();
  // Mended: the round clock waits for the round's first frame again; left
  // in its final state it showed the whole next round and the next match.
  if (flow->timerDisplay != nullptr) ResetRoundClock(flow->timerDisplay);
  flow->FlowRefreshHook();
}
