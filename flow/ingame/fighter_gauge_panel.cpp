/*
 * Drives one fighter's gauge panel: two sets of bars, the number beside them and a queue of short
 * notices. BindGaugePanel ties the panel to a fighter by finding its task payloads, and the gauge
 * code does nothing while the 'CHP ' payload is null. Each update then steps the notice state
 * machine, while the two gauge functions read the current values, scale layout records by them and
 * place the screen elements. The primary gauge also remembers the last totals it saw, so that a
 * drop can be shown as a trail.
 */
#include "flow/ingame/fighter_gauge_panel.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/frame_timer.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/gauge_layout.h"
#include "flow/ingame/in_game_flow_task.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/task_tags.h"

FighterGaugePanel::FighterGaugePanel(GameStatics* statics)
    : statics(statics),
      keys(2, kFlowFrameGroup),
      params{FloatParam(kFlowFrameGroup), FloatParam(kFlowFrameGroup)},
      trailLastA(kGaugeHiddenLevel),
      trailLastB(kGaugeHiddenLevel),
      fade(kFlowFrameGroup),
      bannerLevel(kGaugeHiddenLevel),
      noticeFade(kGaugeHiddenLevel) {
  // The text objects live on the screen heap; a failed one stays null.
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  for (ScreenTextItem*& text : textObjects) text = NewHeapObject<ScreenTextItem>();
  extraText = NewHeapObject<ScreenTextItem>();
}

FighterGaugePanel::~FighterGaugePanel() {
  DeleteHeapObject(extraText, 1);
  extraText = nullptr;
  for (ScreenTextItem*& text : textObjects) {
    DeleteHeapObject(text, 1);
    text = nullptr;
  }
}

void FighterGaugePanel::Update() {
  ++updates;
  // An unbound panel still counts its updates, but its queued notices wait.
  if (chp != nullptr) StepGaugeNotice(this);
}

int32_t GetFighterDisplayIndex(Actor* actor) {
  return actor->IsComputerActor() != 0 ? kComputerDisplayIndex : actor->playerWord;
}

namespace {

// A null list and a tag that is not found both give null, so the caller needs only one test per
// payload.
void* PayloadOf(TaskBase* list, uint32_t tag) {
  TaskBase* task = list != nullptr ? FindTaskByTag(list, tag) : nullptr;
  return task != nullptr ? task->payload : nullptr;
}

// A root-slot number outside the table reads its nearest entry.
int32_t ClampIndex32(int32_t index) { return index < 0 ? 0 : (index >= kScannedRootSlots ? kScannedRootSlots - 1 : index); }

}  // namespace

// Binding is all or nothing for the 'CHP ' and 'CPRO' payloads: if either is missing, the fighter
// and all three payloads are cleared. The pad comes from the fighter's own task root and may stay
// null in a bound panel.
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
    // In local-only play the slot's controller byte replaces the index chosen above; without a
    // slot entry that index stands.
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

// Adds up repeated notices only at the head of the queue. With {7, 100} at the head, posting key 7
// with 50 makes it {7, 150}. The same key further back is not searched for and gets a second
// entry, and a new entry is dropped when the queue is full.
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
  // Dividing by the frame rate makes a fade last equally long at any rate. The shown time, by
  // contrast, counts calls.
  const float step = kGaugeNoticeFadeRate / FrameTimer.frameRate;
  switch (panel->noticeState) {
    case kNoticeIdle: {
      RingQueue* queue = &panel->notices.queue;
      if (queue->count == 0) break;
      // The head points into the queue, so its key and amount are copied out before the pop.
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
      // The negated comparison is also true for NaN, so a bad fade value cannot hold the notice in
      // this state.
      if (!(kGaugeFullLevel > panel->noticeFade)) panel->noticeState = kNoticeShown;
      break;
    case kNoticeShown:
      --panel->noticeTimer;
      // Sets the exact full level, because the last fade step may have gone past it.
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

namespace {

// Converts with saturation, since casting an out-of-range float to an integer is undefined in C++.
// The upper bound written as a float rounds to 2147483648, so the largest value that reaches the
// cast is 2147483520. NaN gives the minimum.
int32_t IntegerOf(float value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A maximum that is not above 0 gives an empty bar.
float Fill(float value, float maximum) { return maximum > 0.0f ? value / maximum : 0.0f; }

// The 'CHP ' values the gauges show: the totals and their maximum, the
// gauge and its maximum, the exhausted word and the first four parts.
struct ChpView {
  float first;
  float second;
  float maximum;
  float gauge;
  float gaugeMaximum;
  uint32_t alternate;
  float parts[4];
};

ChpView ViewOf(const void* payload) {
  const auto* chp = static_cast<const TaskCHP*>(payload);
  // The values are matched to the fields by position, and most are floats, so a swapped pair would
  // still compile.
  return ChpView{chp->totalCurrent, chp->totalCeiling, chp->totalMaximum, chp->gauge, chp->gaugeMax, chp->exhausted,
                 {chp->parts[0].current, chp->parts[1].current, chp->parts[2].current, chp->parts[3].current}};
}

// Anything but 1 counts as side 0, which keeps the layout table index in range.
int32_t SideOf(const FighterGaugePanel* panel) { return panel->side == 1 ? 1 : 0; }

int32_t FadedAlpha(const FighterGaugePanel* panel, int32_t baseAlpha) {
  return IntegerOf(kGaugeAlphaScale * FloatParamCurrent(&panel->fade) * static_cast<float>(baseAlpha));
}

}  // namespace

// Draws two bars against the same maximum, the ceiling total behind and the current total in
// front, plus the current total as a number. While a trail runs, all three follow the animated
// values instead of the real ones.
void UpdatePrimaryGauge(FighterGaugePanel* panel, const ScreenOrigin& origin) {
  if (panel->chp == nullptr) return;
  const ChpView chp = ViewOf(panel->chp);
  const float a = chp.first;
  const float b = chp.second;
  if (panel->trailState != 0) {
    if (panel->params[0].done != 0 && panel->params[1].done != 0) {
      panel->trailState = 0;
      panel->trailFlags = 0;
    }
    // A further drop during a trail ends it here so that the next block can start a new one. With
    // totals of 100, 80 and 60 on successive calls, the second trail runs from 80 to 60, wherever
    // the first had got to.
    if (panel->trailLastA > a) {
      panel->trailState = 0;
      panel->trailFlags = 0;
    }
  }
  if (panel->trailState == 0 && panel->trailLastA > a) {
    panel->trailState = 1;
    SetFloatParamKey(&panel->keys, 1, kGaugeFlashStartLevel, kGaugeAlphaMaximum, kGaugeFlashSteps);
    FloatParamInitFrom(&panel->params[1], FloatParamBlock{panel->trailLastB, panel->trailLastB, b, kGaugeTrailDuration,
                                                          kGaugeHiddenLevel, kGaugeHiddenLevel});
    FloatParamInitFrom(&panel->params[0], FloatParamBlock{panel->trailLastA, panel->trailLastA, a, kGaugeTrailDuration,
                                                          kGaugeHiddenLevel, kGaugeHiddenLevel});
    uint8_t flags = 0;
    // The bits do not follow the part order: part 1 sets bit 0 and part 0 sets bit 1. Parts 0 and
    // 2 above the threshold give 2 | 4 = 6.
    if (chp.parts[1] > kGaugePartThreshold) flags |= 1;
    if (chp.parts[0] > kGaugePartThreshold) flags |= 2;
    if (chp.parts[2] > kGaugePartThreshold) flags |= 4;
    if (chp.parts[3] > kGaugePartThreshold) flags |= 8;
    panel->trailFlags = flags;
  }
  // Stored only after the drop test and the trail set-up have used the old totals; any earlier and
  // no drop would be seen.
  panel->trailLastA = a;
  panel->trailLastB = b;
  const int32_t side = SideOf(panel);
  const bool trail = panel->trailState != 0;

  const float backFill = Fill(trail ? FloatParamCurrent(&panel->params[1]) : b, chp.maximum);
  ScreenLayoutRecord back = kGaugeLayoutTable.blockA[side][1];
  back.width = kGaugePrimaryBarLength * backFill;
  // The texel extent shrinks with the width, so the bar is cut off rather than squeezed: 200 at a
  // fill of 0.25 becomes 50.
  back.texel[2] = IntegerOf(static_cast<float>(back.texel[2]) * backFill);
  PlaceScreenElement(&panel->blockA[1], origin, kGaugeDefaultScale, back);
  panel->blockA[1].SetAlpha(FadedAlpha(panel, back.colour[3]));

  const float frontFill = Fill(trail ? FloatParamCurrent(&panel->params[0]) : a, chp.maximum);
  ScreenLayoutRecord front = kGaugeLayoutTable.blockA[side][2];
  front.width = kGaugePrimaryBarLength * frontFill;
  front.texel[2] = IntegerOf(static_cast<float>(front.texel[2]) * frontFill);
  PlaceScreenElement(&panel->blockA[2], origin, kGaugeDefaultScale, front);
  // Tests the fill being drawn, so during a trail the low tint appears when the moving bar gets
  // there, not when the total drops.
  if (frontFill <= kGaugeLowThreshold) panel->blockA[2].SetTint(kGaugeLowTint);
  panel->blockA[2].SetAlpha(FadedAlpha(panel, front.colour[3]));

  // The fraction is cut off, so 79.9 shows as 79.
  const int32_t n = IntegerOf(trail ? FloatParamCurrent(&panel->params[0]) : a);
  std::snprintf(panel->numberText, sizeof(panel->numberText), "%d", n);
  if (ScreenTextItem* number = panel->extraText) {
    const ScreenTextRecord& record = kGaugeLayoutTable.number[side][0];
    PlaceTextObject(number, origin, kGaugeDefaultScale, record, panel->numberText);
    number->alphaWord =
        IntegerOf(static_cast<float>(record.baseAlpha) * (FloatParamCurrent(&panel->fade) * kGaugeAlphaScale));
  }
}

// Places both secondary bars on every call with the same fill. The second gets its length only
// while the exhausted word is set and otherwise the hidden level as its width.
void UpdateSecondaryGauge(FighterGaugePanel* panel, const ScreenOrigin& origin) {
  if (panel->chp == nullptr) return;
  const ChpView chp = ViewOf(panel->chp);
  const bool alternate = chp.alternate != 0;
  const float fill = Fill(chp.gauge, chp.gaugeMaximum);
  const float length = kGaugeSecondaryBarLength * fill;
  const int32_t side = SideOf(panel);
  ScreenLayoutRecord plain = kGaugeLayoutTable.blockA[side][4];
  plain.width = length;
  plain.texel[2] = IntegerOf(static_cast<float>(plain.texel[2]) * fill);
  PlaceScreenElement(&panel->blockA[4], origin, kGaugeDefaultScale, plain);
  ScreenLayoutRecord filled = kGaugeLayoutTable.blockA[side][5];
  filled.width = alternate ? length : kGaugeHiddenLevel;
  filled.texel[2] = IntegerOf(static_cast<float>(filled.texel[2]) * fill);
  PlaceScreenElement(&panel->blockA[5], origin, kGaugeDefaultScale, filled);
  // Key 0 sets the text's alpha here; key 1 is the one the primary gauge restarts on a drop.
  const int32_t k = GetFloatParamKeyInt(&panel->keys, 0);
  if (ScreenTextItem* text = panel->textObjects[3]) {
    text->alphaWord = IntegerOf(kGaugeAlphaScale * static_cast<float>(k) * static_cast<float>(filled.colour[3]));
  }
}
