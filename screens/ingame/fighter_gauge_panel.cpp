/*
 * Binds a gauge panel to one fighter, then lays out, animates and draws its bars, body parts,
 * texts, badge, banner, notices and popup. BindGaugePanel finds the fighter's task payloads, and
 * StepGaugePanel places both blocks and starts the slide and fade. From then on Update reads the
 * 'CHP ' payload, moves the small state machines one step and writes sizes, positions and alphas
 * into the quads and text items. Draw shows what Update left there, except that banner and notice
 * texts are placed while drawing. One fade value scales the alphas of the placed bars and names,
 * while banner, notice and popup have levels of their own.
 */
#include "screens/ingame/fighter_gauge_panel.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/frame_note.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "engine/text/text_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/facade_cues.h"
#include "match/task_tags.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "screens/ingame/flow_timing.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_queries.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "ui/text/font_asset.h"
#include "ui/text/text_label.h"

// trailLastA starts at the hidden level, so the first total read, when it is at or above that
// level, is not taken for a drop and starts no trail.
FighterGaugePanel::FighterGaugePanel(GameStatics* statics)
    : statics(statics),
      keys(kFlowFrameGroup, 2),
      params{FloatParam(kFlowFrameGroup), FloatParam(kFlowFrameGroup)},
      trailLastA(kGaugeHiddenLevel),
      trailLastB(kGaugeHiddenLevel),
      fade(kFlowFrameGroup),
      slide(kFlowFrameGroup),
      bannerLevel(kGaugeHiddenLevel),
      noticeFade(kGaugeHiddenLevel),
      popupScale(kGaugeFullLevel),
      popupVisibility(kGaugeHiddenLevel) {
  // The text objects and scene objects live on the screen heap; a failed
  // one stays null.
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  // The texts take their fonts from display sets 1 (the twelve) and 2 (the
  // extra text); an empty set leaves a text without a font.
  const FontAsset* textStyle = GetDisplaySetEntry(FlowResourceHolderGlobal, kGaugeTextStyleSet);
  const FontAsset* extraStyle = GetDisplaySetEntry(FlowResourceHolderGlobal, kGaugeExtraTextStyleSet);
  for (ScreenTextItem*& text : textObjects) {
    text = ConstructScreenTextItem(AllocHeapBlock(sizeof(ScreenTextItem), kAllocObject));
    StyleGaugeText(text, textStyle, kGaugeTextStyleWord);
  }
  extraText = ConstructScreenTextItem(AllocHeapBlock(sizeof(ScreenTextItem), kAllocObject));
  StyleGaugeText(extraText, extraStyle, kGaugeExtraTextStyleWord);
  badge = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, kGaugeBadgeId);
  if (badge != nullptr) badge->SetSceneState(0);
  // The banner scene waits in state 0. StepGaugeBanner moves it to state 2 once the banner has
  // fully risen and to state 1 when it begins to fall.
  banner = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, kGaugeBannerId);
  if (banner != nullptr) banner->SetSceneState(0);
}

// The panel owns its two scene objects and its text items and deletes them here. The fighter and
// the chp, cpro and pad pointers belong to the fighter's tasks, so they are left alone.
FighterGaugePanel::~FighterGaugePanel() {
  if (badge != nullptr) DeleteDisplayNode(badge, 1);
  if (banner != nullptr) DeleteDisplayNode(banner, 1);
  badge = nullptr;
  banner = nullptr;
  DeleteScreenTextItem(extraText, 1);
  extraText = nullptr;
  for (ScreenTextItem*& text : textObjects) {
    DeleteScreenTextItem(text, 1);
    text = nullptr;
  }
}

int32_t GetFighterDisplayIndex(Actor* actor) { return GetActorControlCode(actor); }

// A null item is skipped, so callers can pass the result of a failed construction. A null style
// leaves the font unset, but the layout word is still written.
void StyleGaugeText(ScreenTextItem* text, const FontAsset* style, uint32_t word) {
  if (text == nullptr) return;
  if (style != nullptr) SetTextFont(text, &style->texture, &style->font);
  text->textLayoutModeWord = word;
}

// Element i takes picture images[i] of the one image scene, so both arrays must hold at least
// count entries. The callers pass 6, 5 and 2, the sizes of blocks A, B and C.
void SetUpGaugePictures(AnchoredQuad* elements, const int32_t* images, int32_t count) {
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  for (int32_t i = 0; i < count; ++i) {
    HandleRef key{0, nullptr};
    GetFlowViewKey(&key, FlowResourceHolderGlobal, kGaugeImageScene, images[i]);
    SetUpQuadView(&elements[i], key);
  }
}

namespace {

// The 2D drawing state, saved for the length of a panel step and restored.
struct SavedTwoDState {
  SavedTwoDState() { Save2DState(&record); }
  ~SavedTwoDState() { Restore2DState(&record); }
  // A copy would restore the same record a second time from its own destructor, so copying is
  // ruled out.
  SavedTwoDState(const SavedTwoDState&) = delete;
  SavedTwoDState& operator=(const SavedTwoDState&) = delete;
  TwoDStateRecord record;
};

// A null list, a missing task and a task without a payload all give null, so callers have one test
// to make.
void* PayloadOf(TaskBase* list, uint32_t tag) {
  TaskBase* task = list != nullptr ? FindTaskByTag(list, tag) : nullptr;
  return task != nullptr ? task->payload : nullptr;
}

// A root-slot number outside the table reads its nearest entry.
int32_t NearestRootSlotIndex(int32_t index) {
  return index < 0 ? 0 : (index >= kScannedRootSlots ? kScannedRootSlots - 1 : index);
}

}  // namespace

// Binding is all or nothing: a fighter that lacks the 'CHP ' or the 'CPRO' payload leaves all four
// pointers null. The layout and draw code can therefore test panel->fighter alone. The pad payload
// may be missing without undoing the binding. Trail, popup and intro fields are not touched here.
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
    // In the local-only flow the display index is the controller byte of the fighter's root slot.
    // If there is no such slot, the control code set just above stays.
    if (FlowLocalOnlyWord() != 0) {
      if (const SlotData* slot = FlowRootSlot(NearestRootSlotIndex(fighter->rootSlotIndex))) {
        panel->displayIndex = slot->U8(FlowRootSlotLayout::kControllerByte);
      }
    }
    // A panel can be bound again while a banner or notice is running. Both state machines go back
    // to their resting state and the queue is emptied, so nothing posted for the earlier fighter
    // shows up for the new one.
    panel->bannerLevel = kGaugeHiddenLevel;
    panel->bannerTimer = 0;
    panel->bannerCode = 0;
    panel->bannerState = kBannerHidden;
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

// The intro is started last, so on the first call the blocks are placed with the slide and fade
// values from before it. Later calls lay out the blocks again without replaying the intro, because
// its guard is already set.
void StepGaugePanel(FighterGaugePanel* panel, int32_t side) {
  panel->side = side;
  panel->Prepare();
  LayoutGaugeBlockA(panel, GetGaugeOriginA(side), side);
  LayoutGaugeBlockB(panel, GetGaugeOriginB(side), side);
  StartGaugePanelIntro(panel);
}

GaugeNoticeQueue* DeleteGaugeNoticeQueue(GaugeNoticeQueue* queue, uint32_t flags) {
  return DeleteHeapObject(queue, flags);
}

// Merging looks at the queue's head alone. With {A, 10} and {B, 5} waiting, posting A with 3 makes
// the head {A, 13}, but posting B with 2 adds a third entry {B, 2}. A notice already on screen has
// left the queue, so the same key then starts a new entry instead of raising the amount shown.
void PostGaugeNotice(FighterGaugePanel* panel, uint32_t key, int32_t amount) {
  RingQueue* queue = &panel->notices.queue;
  // The head merges first, so a full queue still takes its key.
  if (queue->count != 0) {
    auto* head = static_cast<GaugeNotice*>(RingQueueAt(queue, 0));
    if (head->key == key) {
      // The sum wraps at 32 bits: scored points near the limit must not
      // overflow.
      head->amount =
          static_cast<int32_t>(static_cast<uint32_t>(head->amount) + static_cast<uint32_t>(amount));
      return;
    }
  }
  // A full queue drops the notice, and the caller is not told.
  if (queue->count >= kGaugeNoticeCapacity) return;
  const GaugeNotice notice{key, amount};
  RingQueuePush(queue, &notice);
}

// Shows one notice at a time, going from idle through fading in, shown and fading out back to
// idle. The fade step is divided by the frame rate, so a fade takes the same time at 30 and at 60
// frames a second. The hold is a fixed number of steps instead.
void StepGaugeNotice(FighterGaugePanel* panel) {
  const float step = kGaugeNoticeFadeRate / static_cast<float>(gDisplayTiming.frameRate);
  switch (panel->noticeState) {
    case kNoticeIdle: {
      RingQueue* queue = &panel->notices.queue;
      if (queue->count == 0) break;
      const auto* head = static_cast<const GaugeNotice*>(RingQueueFront(queue));
      // Key and amount are copied out before the pop, because after it the head no longer stands
      // for this notice.
      panel->noticeKey = head->key;
      panel->noticeAmount = head->amount;
      panel->noticeFade = kGaugeHiddenLevel;
      panel->noticeTimer = kGaugeNoticeShownSteps;
      panel->noticeState = kNoticeFadingIn;
      RingQueuePop(queue);
      EngineLog().debug(LOGLINE_GAUGE_NOTICE_SHOWS({}, {}, {}), panel->side == 1 ? 1 : 0, panel->noticeKey,
                        panel->noticeAmount);
      break;
    }
    case kNoticeFadingIn:
      panel->noticeFade += step;
      // The comparison is negated so that a level that is not a number also moves on instead of
      // holding the state forever. The last step may pass the full level; the shown state sets it
      // back to full on its next step.
      if (!(kGaugeFullLevel > panel->noticeFade)) panel->noticeState = kNoticeShown;
      break;
    case kNoticeShown:
      --panel->noticeTimer;
      panel->noticeFade = kGaugeFullLevel;
      if (panel->noticeTimer <= 0) panel->noticeState = kNoticeFadingOut;
      break;
    case kNoticeFadingOut:
      panel->noticeFade -= step;
      // The level may end a little below hidden. That does not show, since DrawGaugeNotices draws
      // nothing when idle, and the next notice sets the level again.
      if (!(kGaugeHiddenLevel < panel->noticeFade)) panel->noticeState = kNoticeIdle;
      break;
    default:
      break;
  }
}

namespace {

// Converting a NaN or a float outside the int32_t range is undefined in C++, so these cases are
// caught first. 2147483647.0f is rounded to 2147483648, the first value out of range, which is why
// the test is >= and not >. Values in range are cut toward zero: 57.9 gives 57 and -2.9 gives -2.
int32_t IntegerOf(float value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The 'CHP ' payload is the condition task itself.
const TaskCHP* ChpOf(const FighterGaugePanel* panel) {
  // The void pointer goes back to TaskBase before the downcast, so the stored payload must be a
  // TaskBase pointer to a TaskCHP.
  return static_cast<const TaskCHP*>(static_cast<const TaskBase*>(panel->chp));
}

// A maximum that is not above 0 gives an empty bar.
float Fill(float value, float maximum) { return maximum > 0.0f ? value / maximum : 0.0f; }

// The 'CHP ' values the gauges show: the totals and their maximum, the
// gauge and its maximum, the exhausted word and the first four parts.
struct ChpView {
  // The current total drives the front bar and the number, and the ceiling in second drives the
  // back bar. Both are divided by maximum.
  float first;
  float second;
  float maximum;
  float gauge;
  float gaugeMaximum;
  // Nonzero while the fighter is exhausted; it gives the second of the two secondary bars its
  // length.
  uint32_t alternate;
  float parts[4];
};

// Takes the values in one go, so an update works with a single reading. The payload must not be
// null; both gauge updates return early when it is.
ChpView ViewOf(const void* payload) {
  const auto* chp = static_cast<const TaskCHP*>(static_cast<const TaskBase*>(payload));
  return ChpView{
      chp->totalCurrent,
      chp->totalCeiling,
      chp->totalMaximum,
      chp->gauge,
      chp->gaugeMax,
      chp->exhausted,
      {chp->parts[0].current, chp->parts[1].current, chp->parts[2].current, chp->parts[3].current}};
}

// Any side other than 1 counts as 0, so the result can index the two-sided layout tables directly.
int32_t SideOf(const FighterGaugePanel* panel) { return panel->side == 1 ? 1 : 0; }

// The same product as TextAlpha, multiplied in another order, so the two may differ in the last
// rounding before the cut to an integer.
int32_t FadedAlpha(const FighterGaugePanel* panel, int32_t baseAlpha) {
  return IntegerOf(kGaugeAlphaScale * FloatParamCurrent(&panel->fade) * static_cast<float>(baseAlpha));
}

}  // namespace

// The front bar shows the current total and the back bar the ceiling. When the total drops, a
// trail starts and both bars run from the last values to the new ones over kGaugeTrailDuration.
// Without a trail the bars follow the readings at once, which is how a rise is shown. A rise
// during a trail waits until that trail has finished.
void UpdatePrimaryGauge(FighterGaugePanel* panel, const LayoutPoint& origin) {
  if (panel->chp == nullptr) return;
  const ChpView chp = ViewOf(panel->chp);
  const float a = chp.first;
  const float b = chp.second;
  if (panel->trailState != 0) {
    if (panel->params[0].finished != 0 && panel->params[1].finished != 0) {
      panel->trailState = 0;
      panel->trailFlags = 0;
    }
    // A further drop ends the running trail so that the next block starts a new one from the last
    // reading. After a fall from 100 to 80, a reading of 70 starts a trail from 80 to 70.
    if (panel->trailLastA > a) {
      panel->trailState = 0;
      panel->trailFlags = 0;
    }
  }
  if (panel->trailState == 0 && panel->trailLastA > a) {
    panel->trailState = 1;
    // Key 1 runs the alpha of the red flash that ColourBodyParts puts on the flagged body parts.
    SetFloatParamKey(&panel->keys, 1, kGaugeFlashStartLevel, kGaugeAlphaMaximum, kGaugeFlashSteps);
    FloatParamInitFrom(&panel->params[1],
                       FloatParamDescriptor{panel->trailLastB, panel->trailLastB, b, kGaugeTrailDuration,
                                            kGaugeHiddenLevel, kGaugeHiddenLevel});
    FloatParamInitFrom(&panel->params[0],
                       FloatParamDescriptor{panel->trailLastA, panel->trailLastA, a, kGaugeTrailDuration,
                                            kGaugeHiddenLevel, kGaugeHiddenLevel});
    uint8_t flags = 0;
    // Bit k belongs to row k of kGaugeBodyParts, where ColourBodyParts tests it. The first two are
    // crossed: bit 0 stands for part 1 and bit 1 for part 0. With parts 0 and 3 above the
    // threshold the flags are 2 | 8 = 10. Changing the order here means changing those rows too.
    if (chp.parts[1] > kGaugePartThreshold) flags |= 1;
    if (chp.parts[0] > kGaugePartThreshold) flags |= 2;
    if (chp.parts[2] > kGaugePartThreshold) flags |= 4;
    if (chp.parts[3] > kGaugePartThreshold) flags |= 8;
    panel->trailFlags = flags;
  }
  // Stored after the drop test and after the trail took its start values. Stored earlier, they
  // would equal the new reading and no drop would ever be seen.
  panel->trailLastA = a;
  panel->trailLastB = b;
  const int32_t side = SideOf(panel);
  const bool trail = panel->trailState != 0;

  const float backFill = Fill(trail ? FloatParamCurrent(&panel->params[1]) : b, chp.maximum);
  // This is a copy, so scaling it leaves the layout table unchanged. The half width and the third
  // pixel rect value take the same factor and shrink together: a rect value of 200 at a fill of
  // 0.25 becomes 50.
  QuadTemplate back = kGaugeLayoutTable.blockA[side][1];
  back.halfWidth = kGaugePrimaryBarLength * backFill;
  back.pixelRect[2] = IntegerOf(static_cast<float>(back.pixelRect[2]) * backFill);
  ApplyQuadTemplate(&panel->blockA[1], origin, kGaugeDefaultScale, back);
  panel->blockA[1].SetAlpha(FadedAlpha(panel, back.colour[3]));

  const float frontFill = Fill(trail ? FloatParamCurrent(&panel->params[0]) : a, chp.maximum);
  QuadTemplate front = kGaugeLayoutTable.blockA[side][2];
  front.halfWidth = kGaugePrimaryBarLength * frontFill;
  front.pixelRect[2] = IntegerOf(static_cast<float>(front.pixelRect[2]) * frontFill);
  ApplyQuadTemplate(&panel->blockA[2], origin, kGaugeDefaultScale, front);
  // The fill tested is the one on screen, so during a trail the low tint comes when the moving bar
  // reaches the threshold, not when the total drops.
  if (frontFill <= kGaugeLowThreshold) panel->blockA[2].SetTint(kGaugeLowTint);
  panel->blockA[2].SetAlpha(FadedAlpha(panel, front.colour[3]));

  // The number runs along with the front bar during a trail. Its digits are kept in the panel
  // because the text item still points at them when it is drawn.
  const int32_t n = IntegerOf(trail ? FloatParamCurrent(&panel->params[0]) : a);
  std::snprintf(panel->numberText, sizeof(panel->numberText), "%d", n);
  if (ScreenTextItem* number = panel->extraText) {
    const TextTemplate& record = kGaugeLayoutTable.number[side][0];
    // PlaceTexts has already applied this template with a null text in the same update, so the
    // number must be applied after it.
    ApplyTextTemplate(number, origin, kGaugeDefaultScale, record, panel->numberText);
    number->colour[3] = IntegerOf(static_cast<float>(record.colour[3]) *
                                  (FloatParamCurrent(&panel->fade) * kGaugeAlphaScale));
  }
}

// Sizes quads 4 and 5 for the same gauge fraction. DrawGaugeElements then draws one of them,
// picked by the same exhausted word. Quad 5 gets kGaugeHiddenLevel as its half width while the
// fighter is not exhausted.
void UpdateSecondaryGauge(FighterGaugePanel* panel, const LayoutPoint& origin) {
  if (panel->chp == nullptr) return;
  const ChpView chp = ViewOf(panel->chp);
  const bool alternate = chp.alternate != 0;
  const float fill = Fill(chp.gauge, chp.gaugeMaximum);
  const float length = kGaugeSecondaryBarLength * fill;
  const int32_t side = SideOf(panel);
  QuadTemplate plain = kGaugeLayoutTable.blockA[side][4];
  plain.halfWidth = length;
  plain.pixelRect[2] = IntegerOf(static_cast<float>(plain.pixelRect[2]) * fill);
  ApplyQuadTemplate(&panel->blockA[4], origin, kGaugeDefaultScale, plain);
  QuadTemplate filled = kGaugeLayoutTable.blockA[side][5];
  filled.halfWidth = alternate ? length : kGaugeHiddenLevel;
  filled.pixelRect[2] = IntegerOf(static_cast<float>(filled.pixelRect[2]) * fill);
  ApplyQuadTemplate(&panel->blockA[5], origin, kGaugeDefaultScale, filled);
  // Text 3 is drawn while the fighter is exhausted. Its alpha follows key 0 and quad 5's template
  // alpha, replacing the faded alpha that PlaceTexts wrote.
  const int32_t k = GetFloatParamKeyInt(&panel->keys, 0);
  if (ScreenTextItem* text = panel->textObjects[3]) {
    text->colour[3] =
        IntegerOf(kGaugeAlphaScale * static_cast<float>(k) * static_cast<float>(filled.colour[3]));
  }
}

// One buffer serves all panels, so its text is good until the next two-line banner is drawn.
// DrawLine draws the item right after pointing it here.
char GaugeLineBuffer[kGaugeLineBufferBytes] = {};
// The second banner line's own buffer: each text item keeps pointing at its
// text after it was drawn.
char GaugeSecondLineBuffer[kGaugeLineBufferBytes] = {};

namespace {

LayoutPoint BannerOrigin(int32_t side) { return GetBannerOrigin(side); }

void SetBannerScene(FighterGaugePanel* panel, uint16_t state, uint32_t visible) {
  if (panel->banner == nullptr) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  panel->banner->SetSceneState(state);
  panel->banner->drawFlag = visible;
}

// The text of an id; null when there is no table or no such text.
const char* GetGameText(int32_t id) {
  // Negative ids are refused before the conversion, since -1 would turn into the id 4294967295.
  return gTextTable != nullptr && id >= 0 ? gTextTable->FindTextEntry(static_cast<uint32_t>(id)) : nullptr;
}

// Copies at most the buffer's room less one byte of [begin, end).
void CopyLine(char* buffer, size_t room, const char* begin, size_t length) {
  // room must be at least 1, because room - 1 would wrap at 0. With a room of 8, a line of 20
  // bytes keeps its first 7 and the terminator.
  const size_t n = length < room - 1 ? length : room - 1;
  std::memcpy(buffer, begin, n);
  buffer[n] = '\0';
}

void DrawLine(FighterGaugePanel* panel, ScreenTextItem* item, const LayoutPoint& origin,
              const TextTemplate& record, const char* text, int32_t alpha) {
  if (item == nullptr) return;
  ApplyTextTemplate(item, origin, kGaugeDefaultScale, record, text);
  item->colour[3] = alpha;
  DrawIfVisible(item);
  (void)panel;
}

}  // namespace

// A new banner replaces the one on show at once; unlike notices, banners do not queue. Without a
// scene object the states still run and the text is still drawn.
void StartGaugeBanner(FighterGaugePanel* panel, int32_t textId) {
  panel->bannerCode = static_cast<uint32_t>(textId);
  panel->bannerTimer = kGaugeBannerShownFrames;
  panel->bannerState = kBannerRising;
  panel->bannerLevel = kGaugeHiddenLevel;
  if (panel->banner == nullptr) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  const LayoutPoint origin = BannerOrigin(SideOf(panel));
  const float point[3] = {origin.x, origin.y, 0.0f};
  // The scene object gets its position here, when the banner starts, while DrawGaugeBanner looks
  // up the origin for the text on each draw.
  panel->banner->SetLayoutPosition(point);
  panel->banner->SetSceneState(0);
  panel->banner->drawFlag = 0;
}

// The level drives the text's alpha, and the scene object's draw flag is set just for the time the
// level stands at full. Rise and fall are scaled by the frame rate; the hold counts frames.
void StepGaugeBanner(FighterGaugePanel* panel) {
  const float step = kGaugeBannerSpeed / static_cast<float>(gDisplayTiming.frameRate);
  switch (panel->bannerState) {
    case kBannerRising:
      panel->bannerLevel += step;
      if (panel->bannerLevel >= kGaugeFullLevel) {
        SetBannerScene(panel, 2, 1);
        panel->bannerState = kBannerShown;
      }
      break;
    case kBannerShown:
      // The timer is stored unsigned but counted as signed, so going below 0 gives -1 and ends the
      // hold instead of wrapping to a huge count.
      panel->bannerTimer = static_cast<uint32_t>(static_cast<int32_t>(panel->bannerTimer) - 1);
      panel->bannerLevel = kGaugeFullLevel;
      if (static_cast<int32_t>(panel->bannerTimer) <= 0) {
        SetBannerScene(panel, 1, 0);
        panel->bannerState = kBannerFalling;
      }
      break;
    case kBannerFalling:
      panel->bannerLevel -= step;
      if (panel->bannerLevel <= kGaugeHiddenLevel) panel->bannerState = kBannerHidden;
      break;
    default:
      // A hidden banner leaves before the scene update. The step that reaches hidden still updates
      // the scene once more.
      return;
  }
  if (panel->banner != nullptr) panel->banner->Update();
}

void DrawGaugeBanner(FighterGaugePanel* panel) {
  const int32_t side = SideOf(panel);
  LayoutPoint origin = BannerOrigin(side);
  const int32_t alpha = IntegerOf(kGaugeAlphaMaximum * panel->bannerLevel);
  if (panel->bannerState != kBannerRising && panel->bannerState != kBannerFalling &&
      panel->bannerState != kBannerShown)
    return;
  if (panel->banner != nullptr) panel->banner->Draw();
  // A missing text draws no lines.
  const char* text = GetGameText(static_cast<int32_t>(panel->bannerCode));
  if (text == nullptr) return;
  const TextTemplate& first = kGaugeLayoutTable.text[side][4];
  const TextTemplate& second = kGaugeLayoutTable.text[side][5];
  // A text may hold more separators than one, but two lines are the most that is drawn: of three
  // parts the third is left out.
  const char* separator = std::strstr(text, kGaugeLineSeparator);
  if (separator == nullptr) {
    DrawLine(panel, panel->textObjects[4], origin, first, text, alpha);
    return;
  }
  // Two lines: the parts before and after the first separator, each copied
  // into the line buffer within its room; an empty second part is skipped.
  CopyLine(GaugeLineBuffer, sizeof(GaugeLineBuffer), text, static_cast<size_t>(separator - text));
  origin.y -= kGaugeFirstLineOffset;
  DrawLine(panel, panel->textObjects[4], origin, first, GaugeLineBuffer, alpha);
  const char* rest = separator + std::strlen(kGaugeLineSeparator);
  const char* restEnd = std::strstr(rest, kGaugeLineSeparator);
  const size_t restLength = restEnd != nullptr ? static_cast<size_t>(restEnd - rest) : std::strlen(rest);
  if (restLength == 0) return;
  CopyLine(GaugeSecondLineBuffer, sizeof(GaugeSecondLineBuffer), rest, restLength);
  // origin.y already carries the first line's offset, so the second line stands at
  // kGaugeLineSpacing minus kGaugeFirstLineOffset from the banner's origin.
  origin.y += kGaugeLineSpacing;
  DrawLine(panel, panel->textObjects[5], origin, second, GaugeSecondLineBuffer, alpha);
}

// The popup's origin is taken from the side stored at this moment. StartGaugePopup does not set
// it, so the side has to be known before this call, and a change of side needs another one.
void FighterGaugePanel::ResetGaugePopup() {
  popupOrigin = kGaugeLayoutTable.popupOrigin[SideOf(this)];
  popupState = kPopupHidden;
  popupCode = 0;
  popupScale = kGaugeFullLevel;
  popupVisibility = kGaugeHiddenLevel;
  popupTimer = 0;
}

// A code of 0 or 1 restarts a popup that is already running. Any other code is ignored and leaves
// the running one as it is.
void StartGaugePopup(FighterGaugePanel* panel, int32_t code) {
  // Only the two pictures exist.
  if (code != 0 && code != 1) return;
  panel->popupCode = static_cast<uint32_t>(code);
  panel->popupState = kPopupZoomingIn;
  panel->popupScale = kGaugePopupStartScale;
  panel->popupVisibility = kGaugeHiddenLevel;
  panel->popupTimer = kGaugePopupHoldFrames;
}

// Zooms the picture from its start scale down to full size, holds it and zooms it out again. The
// zoom amounts are fixed per call and do not depend on the frame rate.
void StepGaugePopup(FighterGaugePanel* panel) {
  if (panel->popupState == kPopupHidden) return;
  switch (panel->popupState) {
    case kPopupZoomingIn:
      panel->popupScale -= kGaugePopupZoomIn;
      if (panel->popupScale < kGaugeFullLevel) {
        panel->popupScale = kGaugeFullLevel;
        panel->popupState = kPopupHeld;
      }
      // Visibility falls in a straight line as the scale moves away from full. With a full level
      // of 1, a slope of 2 and a scale of 1.25 it is 1 - 0.25 * 2 = 0.5. Far from full size the
      // result can drop below hidden, which the clamp after the switch catches.
      panel->popupVisibility =
          std::fma(-(panel->popupScale - kGaugeFullLevel), kGaugePopupSlope, kGaugeFullLevel);
      break;
    case kPopupHeld:
      --panel->popupTimer;
      panel->popupScale = kGaugeFullLevel;
      panel->popupVisibility = kGaugeFullLevel;
      if (panel->popupTimer <= 0) panel->popupState = kPopupZoomingOut;
      break;
    case kPopupZoomingOut:
      panel->popupScale += kGaugePopupZoomOut;
      if (panel->popupScale > kGaugePopupStartScale) {
        panel->popupScale = kGaugePopupStartScale;
        panel->popupState = kPopupHidden;
      }
      panel->popupVisibility =
          std::fma(-(panel->popupScale - kGaugeFullLevel), kGaugePopupSlope, kGaugeFullLevel);
      break;
    default:
      break;
  }
  if (panel->popupVisibility < kGaugeHiddenLevel) panel->popupVisibility = kGaugeHiddenLevel;
  const uint32_t code = panel->popupCode & 1;
  const float scale[2] = {panel->popupScale, panel->popupScale};
  ApplyQuadTemplate(&panel->blockC[code], panel->popupOrigin, scale,
                    kGaugeLayoutTable.popup[SideOf(panel)][code]);
  panel->blockC[code].SetAlpha(IntegerOf(kGaugeAlphaMaximum * panel->popupVisibility));
}

// StepGaugePanel calls this on each run, and startGuard lets the intro start once. The slide is
// added to the y of both blocks, and the fade scales their alphas and those of the placed texts.
void StartGaugePanelIntro(FighterGaugePanel* panel) {
  if (panel->startGuard == 1) return;
  FloatParamInitFrom(&panel->slide,
                     FloatParamDescriptor{kGaugeSlideStart, kGaugeSlideStart, kGaugeHiddenLevel,
                                          kGaugeIntroDuration, kGaugeHiddenLevel, kGaugeHiddenLevel});
  FloatParamInitFrom(&panel->fade,
                     FloatParamDescriptor{kGaugeHiddenLevel, kGaugeHiddenLevel, kGaugeAlphaMaximum,
                                          kGaugeIntroDuration, kGaugeHiddenLevel, kGaugeHiddenLevel});
  panel->startGuard = 1;
}

// While this is nonzero, Update and Draw of all panels return early. Trails of thought such as
// banner, notice and popup timers in Update stand still and go on from the same point later.
uint32_t PanelDisplaySuspendWord = 0;

namespace {

int32_t TextAlpha(const FighterGaugePanel* panel, int32_t baseAlpha) {
  return IntegerOf(static_cast<float>(baseAlpha) * (FloatParamCurrent(&panel->fade) * kGaugeAlphaScale));
}

// Writes all six quads at their template size. The two gauge updates then resize quads 1, 2, 4 and
// 5, so they have to run after this.
void PlaceBlockA(FighterGaugePanel* panel, const LayoutPoint& origin, int32_t side) {
  for (int i = 0; i < 6; ++i) {
    const QuadTemplate& record = kGaugeLayoutTable.blockA[side][i];
    ApplyQuadTemplate(&panel->blockA[i], origin, kGaugeDefaultScale, record);
    panel->blockA[i].SetAlpha(TextAlpha(panel, record.colour[3]));
  }
}

// The display text of a root slot, cut at its field's end.
struct SlotText {
  // One byte more than the field and zeroed, so a name that fills the whole field still ends.
  char text[SlotDataLayout::kTextSize + 1] = {};
};

SlotText RootSlotText(int32_t slotIndex) {
  SlotText out;
  if (const SlotData* slot = GetRootSlot(slotIndex)) {
    for (size_t i = 0; i < SlotDataLayout::kTextSize; ++i) {
      out.text[i] = static_cast<char>(slot->U8(SlotDataLayout::kName + i));
      if (out.text[i] == '\0') break;
    }
  }
  return out;
}

// The fighter's display text: the name of its 'CPRO' profile, cut at its
// field's end; empty without a profile task.
struct ProfileText {
  char text[IdRecordLayout::kNameSize + 1] = {};
};

ProfileText FighterProfileText(const FighterGaugePanel* panel) {
  ProfileText out;
  const Actor* fighter = panel->fighter;
  TaskBase* task = fighter != nullptr && fighter->auxTaskList != nullptr
                       ? FindTaskByTag(fighter->auxTaskList, kTagCPRO)
                       : nullptr;
  // Only a profile task of the condition carries the name.
  const auto* cpro = dynamic_cast<const TaskCPRO*>(task);
  // A dynamic_cast of null gives null, so a missing fighter, list or task ends here as well as a
  // task of another type.
  if (cpro == nullptr) return out;
  static_assert(IdRecordLayout::kName + IdRecordLayout::kNameSize <= kCproParamBytes);
  const size_t n =
      strnlen(reinterpret_cast<const char*>(cpro->params + IdRecordLayout::kName), IdRecordLayout::kNameSize);
  std::memcpy(out.text, cpro->params + IdRecordLayout::kName, n);
  return out;
}

// slotText: the text of objects 0 and 1, or null for the fighter's own.
void PlaceTexts(FighterGaugePanel* panel, const LayoutPoint& origin, int32_t side,
                const char* slotText = nullptr) {
  // The text items keep pointing at their texts: the name objects 0 and 1
  // show is kept in the panel.
  const ProfileText own = FighterProfileText(panel);
  const char* source = slotText != nullptr ? slotText : own.text;
  std::snprintf(panel->nameText, sizeof panel->nameText, "%s", source);
  // An empty profile name is passed on as null, while an empty slot text is still passed as an
  // empty string.
  const char* first = slotText != nullptr || own.text[0] != '\0' ? panel->nameText : nullptr;
  for (int i = 0; i < kGaugeTextCount; ++i) {
    ScreenTextItem* text = panel->textObjects[i];
    if (text == nullptr) continue;
    const TextTemplate& record = kGaugeLayoutTable.text[side][i];
    // Items 0 and 1 show the name. The banner's and notice's own items are given their template
    // again, with the text, when they are drawn.
    ApplyTextTemplate(text, origin, kGaugeDefaultScale, record, i < 2 ? first : nullptr);
    text->colour[3] = TextAlpha(panel, record.colour[3]);
  }
  if (ScreenTextItem* extra = panel->extraText) {
    const TextTemplate& record = kGaugeLayoutTable.number[side][0];
    ApplyTextTemplate(extra, origin, kGaugeDefaultScale, record, nullptr);
    extra->colour[3] = TextAlpha(panel, record.colour[3]);
  }
}

// Looks up its own origin and adds the slide. ColourBodyParts calls it first on every update, so
// the part colours go onto freshly placed quads.
void PlaceBlockB(FighterGaugePanel* panel, int32_t side) {
  LayoutPoint origin = GetGaugeOriginB(side);
  origin.y += FloatParamCurrent(&panel->slide);
  for (int i = 0; i < 5; ++i) {
    const QuadTemplate& record = kGaugeLayoutTable.blockB[side][i];
    ApplyQuadTemplate(&panel->blockB[i], origin, kGaugeDefaultScale, record);
    panel->blockB[i].SetAlpha(TextAlpha(panel, record.colour[3]));
  }
}

// Formats the amount with a game-data text as the format: a text with one
// integer conversion takes the amount, any other text is used as it is.
void FormatNotice(char* buffer, size_t room, const char* format, int32_t amount) {
  // The format comes from game data and must be checked before it reaches snprintf: a %s would
  // read the integer as a pointer, and a second %d would read an argument that was not passed.
  int conversions = 0;
  bool plain = true;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++conversions;
    // The loop that follows tests for the end of the text itself, because strchr also finds the
    // terminating zero and would let it run on.
    const char* q = p + 1;
    while (*q != '\0' && std::strchr("-+ #0123456789", *q) != nullptr) ++q;
    // Precision, star and length modifiers end up here as well: for "%ld" the scan stops at the l,
    // so the text does not count as plain.
    if (*q != 'd' && *q != 'i') plain = false;
  }
  if (conversions == 1 && plain) {
    std::snprintf(buffer, room, format, amount);
  } else if (conversions == 0) {
    // The text is copied and not formatted, so a doubled percent sign stays doubled.
    std::snprintf(buffer, room, "%s", format);
  } else {
    // Not one integer conversion: shown as it is, without the amount.
    std::snprintf(buffer, room, "%s", format);
  }
}

}  // namespace

// Pictures are set up even for an unbound panel; placing them needs a fighter. The panel keeps the
// origin as it was before the slide was added.
void LayoutGaugeBlockA(FighterGaugePanel* panel, const LayoutPoint& originA, int32_t side) {
  const SavedTwoDState saved;
  SetUpGaugePictures(panel->blockA, kGaugeBlockAImages, 6);
  if (panel->fighter == nullptr) return;
  const int32_t s = side == 1 ? 1 : 0;
  LayoutPoint origin = originA;
  panel->positionX = origin.x;
  panel->positionY = origin.y;
  panel->positionZ = origin.z;
  origin.y += FloatParamCurrent(&panel->slide);
  PlaceBlockA(panel, origin, s);
  PlaceTexts(panel, origin, s);
  SetUpGaugePictures(panel->blockC, kGaugeBlockCImages, 2);
  EvalFloatParamKey(&panel->keys, 0);
  // Key 0 is what UpdateSecondaryGauge reads for the alpha of text 3. Each layout of a bound panel
  // sets it anew.
  SetFloatParamKey(&panel->keys, 0, kGaugeHiddenLevel, kGaugeKey0Target, kGaugeKey0Frames);
}

// The origin parameter is not read, since PlaceBlockB looks it up by side.
void LayoutGaugeBlockB(FighterGaugePanel* panel, const LayoutPoint&, int32_t side) {
  const int32_t s = side == 1 ? 1 : 0;
  SetUpGaugePictures(panel->blockB, kGaugeBlockBImages[s], 5);
  if (panel->fighter == nullptr) return;
  PlaceBlockB(panel, s);
}

// Each row of kGaugeBodyParts pairs a part number for ChpPartGrade with the block B quad that
// shows it. A part flagged by a running trail flashes red instead of showing its grade. Grade 0,
// or a panel without a payload, makes the quad invisible.
void ColourBodyParts(FighterGaugePanel* panel) {
  const int32_t side = SideOf(panel);
  PlaceBlockB(panel, side);
  for (int k = 0; k < 4; ++k) {
    const uint8_t mask = static_cast<uint8_t>(1u << k);
    AnchoredQuad& element = panel->blockB[kGaugeBodyParts[k][1]];
    if (panel->trailState != 0 && (panel->trailFlags & mask) != 0) {
      const int32_t flash[4] = {255, 0, 0, GetFloatParamKeyInt(&panel->keys, 1)};
      element.SetColour(flash);
      continue;
    }
    const int32_t level = panel->chp != nullptr ? ChpPartGrade(ChpOf(panel), kGaugeBodyParts[k][0]) : 0;
    switch (level) {
      case 3:
        element.SetColour(kGaugeDarkRed);
        break;
      case 2:
        element.SetColour(kGaugeOrange);
        break;
      case 1:
        element.SetColour(kGaugeYellow);
        break;
      default:
        element.SetAlpha(0);
        break;
    }
  }
}

namespace {

// The order counts here. Template values are written first, the gauges then overwrite some of
// them, and ColourBodyParts reads the trail state that UpdatePrimaryGauge has just set.
void UpdateBoundPanel(FighterGaugePanel* panel) {
  const int32_t s = SideOf(panel);
  LayoutPoint origin = GetGaugeOriginA(s);
  origin.y += FloatParamCurrent(&panel->slide);
  PlaceBlockA(panel, origin, s);
  StepGaugeTextCountdown(panel);
  SlotText slotText;
  // The slot text takes the place of the profile name while the countdown runs. PlaceTexts copies
  // it into the panel, so this local may go out of scope.
  if (panel->textCountdownActive != 0) slotText = RootSlotText(ResolveRecordSlot(s));
  PlaceTexts(panel, origin, s, panel->textCountdownActive != 0 ? slotText.text : nullptr);
  UpdatePrimaryGauge(panel, origin);
  UpdateSecondaryGauge(panel, origin);
  ColourBodyParts(panel);
  StepGaugeBanner(panel);
  StepGaugeNotice(panel);
  StepGaugePopup(panel);
}

}  // namespace

void FighterGaugePanel::Update() {
  // Counted even while the panel is switched off or suspended.
  ++updates;
  if (updateFlag == 0 || PanelDisplaySuspendWord != 0) return;
  const SavedTwoDState saved;
  // Without a 'CHP ' payload only the badge is decided and drawn.
  if (chp != nullptr) UpdateBoundPanel(this);
  UpdateGaugeBadge(this);
}

// Runs in the local-only flow; otherwise a countdown already started stands still. The button
// entry is the local participant's, not that of the panel's fighter. A new text change starts the
// full time again, and the same call already counts one step: 3 seconds at 60 frames a second
// would be set as 180 and leave as 179.
void StepGaugeTextCountdown(FighterGaugePanel* panel) {
  if (FlowLocalOnlyWord() == 0) return;
  const int32_t participant = FlowLocalParticipant();
  const ButtonState* entry =
      participant >= 0 ? GetRegistryEntry(static_cast<uint32_t>(participant)) : nullptr;
  if (entry != nullptr && entry->TextChangeQuery() != 0) {
    panel->textCountdownActive = 1;
    panel->textCountdown = kGaugeTextChangeSeconds * static_cast<int32_t>(gDisplayTiming.frameRate);
    FacadePlayCue(kGaugeTextChangeCue);
  }
  if (panel->textCountdownActive == 0) return;
  if (--panel->textCountdown <= 0) {
    panel->textCountdownActive = 0;
    panel->textCountdown = 0;
  }
}

// While FlowRootPartFirstWord is nonzero, each call decides the badge anew: it shows when an
// online session object is present and the user's value is not 0. While the word is 0, the last
// decision stands.
void UpdateGaugeBadge(FighterGaugePanel* panel) {
  Ag2dScreenLayout* badge = panel->badge;
  Renderer* renderer = gRenderer.load();
  if (badge == nullptr || renderer == nullptr || GetThreadRenderWordA(renderer) == nullptr) return;
  if (FlowRootPartFirstWord() != 0) {
    if (panel->fighter == nullptr) return;
    const SlotData* slot = FlowRootSlot(NearestRootSlotIndex(panel->fighter->rootSlotIndex));
    // Without a slot the query is made for user 0.
    const int32_t user = slot != nullptr ? slot->U8(FlowRootSlotLayout::kControllerByte) : 0;
    panel->badgeShown = 0;
    if (IsOnlineSessionObjectPresent() != 0) {
      if (const uint32_t value = QueryUserOnlineValue(gOnlineSessionObject, user)) {
        // The picture key is the badge layout's first two handles: the
        // badge's own, then the user's online value.
        ExchangeLayoutHandle(badge, 0, HandleRef{kGaugeBadgePictureKey[0], nullptr});
        ExchangeLayoutHandle(badge, 1, HandleRef{value, nullptr});
        panel->badgeShown = 1;
      }
    }
  }
  if (panel->badgeShown != 1) return;
  const int32_t side = SideOf(panel);
  const LayoutPoint origin = GetGaugeOriginA(side);
  const float point[3] = {origin.x + kGaugeBadgeOffsets[side][0], origin.y + kGaugeBadgeOffsets[side][1],
                          origin.z + kGaugeBadgeOffsets[side][2]};
  const float tint[4] = {kGaugeFullLevel, kGaugeFullLevel, kGaugeFullLevel, kGaugeFullLevel};
  SetLayoutTint(badge, tint);
  badge->SetLayoutPosition(point);
  UpdateAndDrawLayout(badge);
}

void FighterGaugePanel::Draw() {
  if (drawFlag == 0 || PanelDisplaySuspendWord != 0) return;
  DrawGaugeElements(this);
}

// Two switches in the statics split the panel. The first covers bars, body parts, texts and
// number, the second banner, notices and popup. The badge depends on neither.
void DrawGaugeElements(FighterGaugePanel* panel) {
  if (panel->fighter == nullptr) return;
  const SavedTwoDState saved;
  ++panel->draws;
  const bool alt = panel->chp != nullptr && ChpOf(panel)->exhausted != 0;
  const GameStatics* statics = GetGameStatics();
  if (statics->U8(FlowDisplayStaticsLayout::kFirstDisplaySwitch) != 0) {
    for (int i = 0; i < 6; ++i) {
      // Quads 4 and 5 share one place, as do texts 2 and 3: an exhausted fighter gets 5 and 3, any
      // other 4 and 2.
      if ((i == 4 && alt) || (i == 5 && !alt)) continue;
      panel->blockA[i].Draw();
    }
    for (AnchoredQuad& element : panel->blockB) element.Draw();
    for (int i = 0; i < 4; ++i) {
      if (panel->textObjects[i] == nullptr || (i == 2 && alt) || (i == 3 && !alt)) continue;
      DrawIfVisible(panel->textObjects[i]);
    }
    if (panel->extraText != nullptr) DrawIfVisible(panel->extraText);
  }
  const bool second = statics->U8(FlowDisplayStaticsLayout::kSecondDisplaySwitch) != 0;
  if (second) {
    DrawGaugeBanner(panel);
    DrawGaugeNotices(panel);
  }
  if (panel->badgeShown != 0 && panel->badge != nullptr) panel->badge->Draw();
  if (second && panel->popupState != kPopupHidden) panel->blockC[panel->popupCode & 1].DrawVariant();
}

// Nothing is drawn for a computer fighter, though StepGaugeNotice still takes its notices off the
// queue.
void DrawGaugeNotices(FighterGaugePanel* panel) {
  if (panel->fighter == nullptr || panel->fighter->IsComputerActor() != 0) return;
  const int32_t side = SideOf(panel);
  LayoutPoint origin = GetNoticeOrigin(side);
  const int32_t alpha = IntegerOf(kGaugeAlphaMaximum * panel->noticeFade);
  const float distance = kGaugeNoticeSlide[side];
  const float left = kGaugeFullLevel - panel->noticeFade;
  switch (panel->noticeState) {
    case kNoticeFadingIn:
      // The notice slides in from one side and out to the other. With a full level of 1, a
      // distance of 40 and a fade of 0.25 it stands at x - 30 while fading in and at x + 30 while
      // fading out.
      origin.x = std::fma(-left, distance, origin.x);
      break;
    case kNoticeFadingOut:
      origin.x = std::fma(left, distance, origin.x);
      break;
    case kNoticeShown:
      break;
    default:
      return;
  }
  const char* drawnAmount = "";
  const char* drawnText = "";
  for (int k = 0; k < 6; ++k) {
    ScreenTextItem* item = panel->textObjects[6 + k];
    if (item == nullptr) continue;
    const TextTemplate& record = kGaugeLayoutTable.text[side][6 + k];
    const char* text = nullptr;
    // Each line keeps its own text: the items point at them after the draw.
    char* line = panel->noticeLines[k >= 2 ? k - 2 : 0];
    // Items 8 and 9 show the amount and items 10 and 11 the key's text, in noticeLines 0 to 3.
    // Items 6 and 7 are drawn with a null text and write no line.
    if (k == 2 || k == 3) {
      FormatNotice(line, sizeof(panel->noticeLines[0]), kGaugeNoticeNumberFormat, panel->noticeAmount);
      text = line;
    } else if (k == 4 || k == 5) {
      const char* format = GetGameText(static_cast<int32_t>(panel->noticeKey));
      // A key without a text shows no line.
      if (format == nullptr) continue;
      FormatNotice(line, sizeof(panel->noticeLines[0]), format, panel->noticeAmount);
      text = line;
    }
    ApplyTextTemplate(item, origin, kGaugeDefaultScale, record, text);
    item->colour[3] = alpha;
    DrawIfVisible(item);
    // Remembered for the log line below: the last visible amount and text win, and with an alpha
    // of 0 neither counts as drawn.
    if (text != nullptr && alpha != 0) (k < 4 ? drawnAmount : drawnText) = text;
  }
  // The first frame the notice stands in full, once a notice.
  if (panel->noticeState == kNoticeShown && panel->noticeTimer == kGaugeNoticeShownSteps)
    EngineLog().debug(LOGLINE_GAUGE_NOTICE_DRAWS({}, {}, {}) "{}", side, drawnAmount, drawnText,
                      ScriptFrameNote());
}
