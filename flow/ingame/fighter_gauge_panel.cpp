#include "flow/ingame/fighter_gauge_panel.h"

#include "engine/core/task_list.h"
#include "engine/frame_timer.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/in_game_flow_task.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

FighterGaugePanel::FighterGaugePanel(GameStatics* statics)
    : statics(statics), bannerLevel(kGaugeHiddenLevel), noticeFade(kGaugeHiddenLevel) {}

void FighterGaugePanel::Update() {
  ++updates;
  if (chp != nullptr) StepGaugeNotice(this);
}

int32_t GetFighterDisplayIndex(Actor* actor) {
  return actor->IsComputerActor() != 0 ? kComputerDisplayIndex : actor->playerWord;
}

namespace {

void* PayloadOf(TaskBase* list, uint32_t tag) {
  TaskBase* task = list != nullptr ? FindTaskByTag(list, tag) : nullptr;
  return task != nullptr ? task->payload : nullptr;
}

// A root-slot number outside the table reads its nearest entry.
int32_t ClampIndex32(int32_t index) { return index < 0 ? 0 : (index >= kScannedRootSlots ? kScannedRootSlots - 1 : index); }

}  // namespace

void BindGaugePanel(FighterGaugePanel* panel, Actor* fighter) {
  panel->fighter = fighter;
  panel->chp = nullptr;
  panel->cpro = nullptr;
  panel->pad = nullptr;
  if (fighter != nullptr) {
    panel->chp = PayloadOf(fighter->auxTaskList, kTagCHP);
    panel->cpro = PayloadOf(fighter->auxTaskList, kTagCPRO);
    panel->pad = PayloadOf(&fighter->taskRoot, kTaggPAD);
  }
  if (fighter != nullptr && panel->chp != nullptr && panel->cpro != nullptr) {
    panel->displayIndex = GetFighterDisplayIndex(fighter);
    if (FlowLocalOnlyWord() != 0) {
      if (const RootSlotEntry* slot = FlowRootSlot(ClampIndex32(fighter->rootSlotIndex))) {
        panel->displayIndex = slot->U8(FlowRootSlotLayout::kControllerByte);
      }
    }
    panel->bannerLevel = kGaugeHiddenLevel;
    panel->bannerTimer = 0;
    panel->bannerCode = 0;
    panel->bannerState = 0;
    panel->noticeFade = kGaugeHiddenLevel;
    panel->noticeTimer = 0;
    panel->noticeState = kNoticeIdle;
    panel->notices.Empty();
    panel->noticeKey = 0;
    panel->noticeAmount = 0;
    return;
  }
  panel->fighter = nullptr;
  panel->chp = nullptr;
  panel->cpro = nullptr;
  panel->pad = nullptr;
}

void StepGaugePanel(FighterGaugePanel* panel, int32_t side) {
  panel->side = side;
  panel->Prepare();
}

void StartGaugeBanner(FighterGaugePanel* panel, int32_t textId) { panel->bannerText = textId; }

void PostGaugeNotice(FighterGaugePanel* panel, uint32_t key, int32_t amount) {
  RingQueue* queue = &panel->notices.queue;
  // The head merges first, so a full queue still takes its key.
  if (queue->count != 0) {
    auto* head = static_cast<GaugeNotice*>(RingQueueAt(queue, 0));
    if (head->key == key) {
      head->amount += amount;
      return;
    }
  }
  if (queue->count >= kGaugeNoticeCapacity) return;
  const GaugeNotice notice{key, amount};
  RingQueuePush(queue, &notice);
}

void StepGaugeNotice(FighterGaugePanel* panel) {
  const float step = kGaugeNoticeFadeRate / FrameTimer.frameRate;
  switch (panel->noticeState) {
    case kNoticeIdle: {
      RingQueue* queue = &panel->notices.queue;
      if (queue->count == 0) break;
      const auto* head = static_cast<const GaugeNotice*>(RingQueueFront(queue));
      panel->noticeKey = head->key;
      panel->noticeAmount = head->amount;
      panel->noticeFade = kGaugeHiddenLevel;
      panel->noticeTimer = kGaugeNoticeShownSteps;
      panel->noticeState = kNoticeFadingIn;
      RingQueuePop(queue);
      break;
    }
    case kNoticeFadingIn:
      panel->noticeFade += step;
      if (!(kGaugeFullLevel > panel->noticeFade)) panel->noticeState = kNoticeShown;
      break;
    case kNoticeShown:
      --panel->noticeTimer;
      panel->noticeFade = kGaugeFullLevel;
      if (panel->noticeTimer <= 0) panel->noticeState = kNoticeFadingOut;
      break;
    case kNoticeFadingOut:
      panel->noticeFade -= step;
      if (!(kGaugeHiddenLevel < panel->noticeFade)) panel->noticeState = kNoticeIdle;
      break;
    default: break;
  }
}
