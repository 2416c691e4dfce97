/*
 * Runs the timed reveal that the two result screens share and holds the helpers they use on their
 * 2D layer. The state sits in RevealFields: UpdateGoesOn gates the frame, the phase steps move
 * from the reveal through the marks to the confirm, and EndUpdate trims and logs the marks. The
 * steps show their marks again on each update because the screen's refresh hides them first.
 * Element lookups are bounds checked and a missing animation counts as ended, so the phases
 * advance even without a layer.
 */
#include "screens/ingame_screens/result/result_common.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "engine/records/actor_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/forwarders.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/scene_elements.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace result_screens {

Scene2DElement* Element(Object2D* layer, int32_t n) {
  // Only the elements the layer's scene has are touched.
  if (layer == nullptr || layer->elementTable == nullptr || n < 0 || n >= layer->elementCount) return nullptr;
  return &layer->elementTable[n];
}

void Show(Object2D* layer, int32_t n) {
  if (Scene2DElement* e = Element(layer, n)) e->hidden = 0;
}

void Hide(Object2D* layer, int32_t n) {
  if (Scene2DElement* e = Element(layer, n)) e->hidden = 1;
}

void SetLevels(Object2D* layer, int32_t n, float r, float g, float b, float a) {
  if (Scene2DElement* e = Element(layer, n)) {
    e->tint[0] = r;
    e->tint[1] = g;
    e->tint[2] = b;
    e->tint[3] = a;
  }
}

void SetEntryColour(Object2D* layer, int32_t n, const int32_t* entry) { SetElementTint(layer, n, entry); }

// Stores the pointer and not a copy, so the text must outlive its use by the element; ForgetTexts
// drops such pointers when their owner goes away.
void SetValue(Object2D* layer, int32_t n, const char* text) {
  if (Scene2DElement* e = Element(layer, n)) {
    e->content = text;
    e->numberShown = 0;
  }
}

void FillText(Object2D* layer, int32_t n, int32_t textId) {
  if (Element(layer, n) != nullptr) FillRecordSlot(layer, n, textId);
}

namespace {

Ag2dInstance* MarkAnimation(Object2D* layer, int32_t n) {
  return Element(layer, n) != nullptr ? LookupKeyedRecord(layer, n) : nullptr;
}

}  // namespace

void RestartMark(Object2D* layer, int32_t n) {
  if (Ag2dInstance* instance = MarkAnimation(layer, n)) Ag2dResetInstance(instance);
}

bool MarkEnded(Object2D* layer, int32_t n) {
  // A mark the layout gives no animation has nothing to wait for.
  const Ag2dInstance* instance = MarkAnimation(layer, n);
  return instance == nullptr || instance->finished != 0;
}

void ForgetTexts(Object2D* layer, const void* begin, size_t size) {
  if (layer == nullptr || layer->elementTable == nullptr) return;
  const auto* first = static_cast<const char*>(begin);
  for (int32_t i = 0; i < layer->elementCount; ++i) {
    const char*& content = layer->elementTable[i].content;
    if (content != nullptr && content >= first && content < first + size) content = nullptr;
  }
}

// Separate statements fix the order in which the bytes are drawn. The thousands digit runs from 1
// to 9, so the result has four digits: bytes 200, 37, 255 and 9 give 1000 + 2000 + 700 + 50 + 9 =
// 3759.
int32_t RollingNumber() {
  const int32_t a = NextRandomByte();
  const int32_t b = NextRandomByte();
  const int32_t c = NextRandomByte();
  const int32_t d = NextRandomByte();
  return 1000 + 1000 * (a % 9) + 100 * (b % 10) + 10 * (c % 10) + (d % 10);
}

namespace {

// The controller's press query: the confirming input pressed this frame.
bool ControllerPressQuery(const ButtonState* entry) {
  return entry != nullptr && (entry->PressedMask() & InputMask(kInputFaceBottom)) != 0;
}

}  // namespace

namespace {

// The fighter of table entry k when its player's controller is one to ask.
Actor* ConfirmingFighter(int32_t k) {
  Actor* actor = GetActorTableEntry(k);
  if (actor == nullptr || ActorControlQuery(actor) != 0) return nullptr;
  if (RootRestrictionWord() != 0 && actor->playerWord != LocalPlayerIndex()) return nullptr;
  // A player index the registry does not hold has no controller to ask.
  if (actor->playerWord < 0) return nullptr;
  return actor;
}

}  // namespace

int32_t ScanPress() {
  for (int32_t k = 0; k < 2; ++k) {
    const Actor* actor = ConfirmingFighter(k);
    if (actor == nullptr) continue;
    // ConfirmingFighter has already turned down negative player indexes, which this cast would
    // make huge.
    if (ControllerPressQuery(GetRegistryEntry(static_cast<uint32_t>(actor->playerWord)))) return k;
  }
  return -1;
}

bool NoFighterCanConfirm() { return ConfirmingFighter(0) == nullptr && ConfirmingFighter(1) == nullptr; }

// At 60 frames a second the threshold is 60 times kUnattendedShownSeconds; at a rate of 0 it is 0,
// and the time no longer holds the screen back.
bool GoesOnUnattended(int32_t shownFrames) {
  return NoFighterCanConfirm() && shownFrames >= sd::kUnattendedShownSeconds * DisplayRate();
}

void StartTick(uint32_t* cue) { *cue = FacadePlayCue(sd::kTickCue); }

// The cue may have ended by itself, so it is stopped only while active. The id is reset either
// way, because RevealStep starts a tick only when it reads kNoCue.
void StopTick(uint32_t* cue) {
  if (*cue != sd::kNoCue && FacadeIsCueActive(*cue) != 0) FacadeStopCue(*cue, 1);
  *cue = sd::kNoCue;
}

namespace {

const SlotData* PlayerRecord(int32_t fighter) {
  return GetGameRoot() != nullptr ? GetRootSlot(ResolveRecordSlot(fighter)) : nullptr;
}

// A text field of at most size bytes, terminated or not, into out.
void CopyField(char* out, size_t room, const uint8_t* field, size_t size) {
  out[0] = '\0';
  if (field == nullptr) return;
  // Keeps a byte for the terminator: a 16-byte field copied into 16 bytes yields at most 15
  // characters, while an 8-byte field into 32 bytes may use all 8. The room must be at least 1.
  const size_t n = strnlen(reinterpret_cast<const char*>(field), size < room ? size : room - 1);
  std::memcpy(out, field, n);
  out[n] = '\0';
}

const uint8_t* ProfileOfActor(const Actor* actor) {
  if (actor == nullptr || gActorRecordTableHolder == nullptr) return nullptr;
  return GetEntryC(gActorRecordTableHolder, actor->tableIndex);
}

const uint8_t* ProfileOf(int32_t fighter) { return ProfileOfActor(GetActorTableEntry(fighter)); }

}  // namespace

// A missing player record counts as not differing, so CopyNameTexts falls back to the profile's
// second text. It tests for exactly 1, so the result must stay 0 or 1.
uint32_t NamesDiffer(int32_t fighter) {
  const SlotData* slot = PlayerRecord(fighter);
  if (slot == nullptr) return 0;
  char name[sd::kNameTextBytes];
  CopyField(name, sizeof name, slot->data() + SlotDataLayout::kName, SlotDataLayout::kTextSize);
  return std::strcmp(name, sd::kDefaultPlayerName) != 0 ? 1u : 0u;
}

void CopyActorName(char* out, size_t room, const Actor* actor) {
  const uint8_t* profile = ProfileOfActor(actor);
  CopyField(out, room, profile != nullptr ? profile + IdRecordLayout::kName : nullptr,
            IdRecordLayout::kNameSize);
}

void CopyNameTexts(NameTexts* names, const uint32_t* nameDiffers) {
  for (int32_t k = 0; k < 2; ++k) {
    const uint8_t* profile = ProfileOf(k);
    CopyField(names->fighter[k], sizeof names->fighter[k],
              profile != nullptr ? profile + IdRecordLayout::kName : nullptr, IdRecordLayout::kNameSize);
    if (nameDiffers[k] == 1) {
      const SlotData* slot = PlayerRecord(k);
      CopyField(names->player[k], sizeof names->player[k],
                slot != nullptr ? slot->data() + SlotDataLayout::kName : nullptr, SlotDataLayout::kTextSize);
    } else {
      CopyField(names->player[k], sizeof names->player[k],
                profile != nullptr ? profile + IdRecordLayout::kSecondText : nullptr,
                IdRecordLayout::kSecondTextSize);
    }
  }
}

void FillNames(Object2D* layer, NameTexts* names, const uint32_t* nameDiffers) {
  CopyNameTexts(names, nameDiffers);
  for (int32_t k = 0; k < 2; ++k) {
    SetValue(layer, sd::kFighterNameElement + k, names->fighter[k]);
    SetValue(layer, sd::kPlayerNameElement + k, names->player[k]);
    SetDim(layer, sd::kPlayerNameElement + k);
  }
}

// Has to run after the phase step, which shows marks without regard to the local side.
void HideNonLocalMarks(Object2D* layer) {
  if (RootRestrictionWord() == 0) return;
  // Without the online table the side cannot be read: fighter 0 is taken
  // as the local side.
  const int32_t first = LocalSideIndex() == 1 ? sd::kFighter0MarkFirst : sd::kFighter1MarkFirst;
  for (int32_t e = first; e < first + sd::kMarksPerSide; ++e) Hide(layer, e);
}

void SetDrawRecordFlag(Object2D* layer, int32_t n, uint32_t value) {
  if (layer != nullptr && layer->nodeTable != nullptr && n >= 0 && n < layer->nodeCount)
    layer->nodeTable[n].hidden = value;
}

bool LayoutPresent(const Object2D* layer) { return layer != nullptr && layer->builtFlag != 0; }

void NameMissingLayout(const char* screenName) {
  EngineLog().warn("{}: display slot {} has no result layout; going on without it", screenName,
                   sd::kResultLayerSlot);
}

void NameStalledMarks() {
  EngineLog().warn("result screen: the winner's marks on display slot {} " LOGLINE_MARKS_NOT_IN "; going on",
                   sd::kResultLayerSlot);
}

// kResultMarks is indexed by winner and its hold list by side: fighter 0's winner mark is
// kResultMarks[0].hold[0], its loser mark kResultMarks[1].hold[0]. The hidden words are read as
// they stand, so HideNonLocalMarks must come first for a hidden side to be named none.
void NameShownMarks(const Object2D* layer, const char* start) {
  auto shown = [layer](int32_t n) {
    const Scene2DElement* e = Element(const_cast<Object2D*>(layer), n);
    return e != nullptr && e->hidden == 0;
  };
  auto mark = [&shown](int32_t k) {
    if (shown(sd::kResultMarks[k].hold[k])) return "winner";
    if (shown(sd::kResultMarks[1 - k].hold[k])) return "loser";
    return "none";
  };
  EngineLog().debug("{}{}, fighter 1 {}{}", start, mark(0), mark(1), ScriptFrameNote());
  zorn::xapi::StateRecord(zorn::xapi::state_record::kMarks)
      .Add("screen", std::string_view(start).substr(0, std::string_view(start).find(' ')))
      .Add("fighter0", mark(0))
      .Add("fighter1", mark(1));
}

Object2D* OpenResultLayer(FloatParam* fade) {
  Object2D* layer = GetDisplaySlotObject(gDisplaySlotHub, sd::kResultLayerSlot);
  if (LayoutPresent(layer)) Reset2DObjectDisplay(layer);
  FloatParamInitFrom(fade, sd::kScreenFadeIn);
  return layer;
}

void FormatNumber(char* out, int32_t value) {
  std::snprintf(out, sd::kNumberTextBytes, sd::kNumberFormat, value);
}

// With revealed at 2, rows 0 and 1 show their values, row 2 rolls and row 3 onward is hidden.
// Nothing here unhides an element, so the caller must show the row first.
void FillRevealedCells(Object2D* layer, const NumberCell (&cells)[2], int32_t row, int32_t revealed,
                       int32_t rolling) {
  for (const NumberCell& cell : cells) {
    if (row == revealed) {
      FormatNumber(cell.text, rolling);
    } else if (row < revealed) {
      FormatNumber(cell.text, cell.value);
    } else {
      Hide(layer, cell.element);
    }
  }
  for (const NumberCell& cell : cells) SetValue(layer, cell.element, cell.text);
}

void FillTotals(Object2D* layer, const NumberCell (&totals)[2], bool shown) {
  for (const NumberCell& total : totals) {
    FormatNumber(total.text, total.value);
    SetValue(layer, total.element, total.text);
    Show(layer, total.element);
    if (!shown) Hide(layer, total.element);
  }
}

int32_t DisplayRate() { return static_cast<int32_t>(gDisplayTiming.frameRate); }

void DrawResultLayer(Object2D* layer, FloatParam* fade, int32_t drawEnabled) {
  if (drawEnabled == 0) return;
  DrawLayerNodeAtFade(layer, fade, sd::kResultDrawNode);
}

void DrawLayerNodeAtFade(Object2D* layer, const FloatParam* fade, int32_t node) {
  // Truncation drops the fraction, so a fade value of 0.9 becomes 0 and nothing is drawn.
  const int32_t opacity = TruncateSaturating(FloatParamCurrent(fade));
  if (opacity == 0) return;
  // Restores the depth state when it leaves scope, so it must live until Draw2DObject has
  // returned.
  ScopedDepthState depthOff(0, 0);
  if (LayoutPresent(layer)) {
    if (layer->nodeTable != nullptr && node < layer->nodeCount)
      layer->nodeTable[node].colourFactors[3] = static_cast<float>(opacity) * kFlowColourScale;
    Draw2DObject(layer, node, 1, 0);
  }
}

RevealFields::RevealFields() {
  layer = OpenResultLayer(&fade.elements[0]);
  countdown = DisplayRate() / 2;
}

// The countdown and the row timer run side by side: the countdown holds back the skip and starts
// the first tick, while stepFrames already counts toward the first row.
void RevealStep(RevealFields* s, int32_t rows) {
  if (s->countdown > 0) {
    --s->countdown;
    // At 60 frames a second the countdown starts at 30, and the first tick sounds as it reaches
    // 15. Later ticks start at the row changes below.
    if (s->countdown == DisplayRate() / 4 && s->tickCue == sd::kNoCue) StartTick(&s->tickCue);
  }
  // A skip lands on the value the timed reveal ends on: with 6 rows, revealed becomes 7 and the
  // totals show at the next refresh.
  if (s->countdown <= 0 && ScanPress() >= 0) {
    s->stepFrames = 0;
    s->revealed = rows + 1;
    StopTick(&s->tickCue);
    s->phase = RevealFields::kPhaseMarksIn;
    return;
  }
  if (++s->stepFrames > sd::kRevealStepFrames) {
    s->stepFrames = 0;
    ++s->revealed;
    StopTick(&s->tickCue);
    // One silent step lies between the last row and the totals: with 6 rows, revealed 6 has no
    // rolling row and starts no tick, and 7 ends the reveal.
    if (s->revealed == rows + 1) {
      s->phase = RevealFields::kPhaseMarksIn;
    } else if (s->revealed < rows && s->tickCue == sd::kNoCue) {
      StartTick(&s->tickCue);
    }
  }
}

// Lasts a single update, because restarting the animations in the wait step would set them back
// each frame and they could not end.
void MarksInStep(RevealFields* s) {
  const sd::ResultMarks& m = sd::kResultMarks[s->winner == 1 ? 1 : 0];
  for (int32_t e : m.entry) {
    RestartMark(s->layer, e);
    Show(s->layer, e);
  }
  s->phase = RevealFields::kPhaseMarksWait;
}

void MarksWaitStep(RevealFields* s) {
  const sd::ResultMarks& m = sd::kResultMarks[s->winner == 1 ? 1 : 0];
  // Waits only while both entry marks are still running; the first to end lets the screen go on.
  if (!MarkEnded(s->layer, m.entry[0]) && !MarkEnded(s->layer, m.entry[1])) {
    const int32_t wait = sd::kResultMarksWaitSeconds * DisplayRate();
    // With a wait of 300, updates 1 to 299 keep waiting and the 300th logs and goes on in the same
    // call. At a display rate of 0 the wait is 0, so the screen goes on at once and logs nothing.
    if (++s->marksWait < wait) {
      for (int32_t e : m.entry) Show(s->layer, e);
      return;
    }
    if (s->marksWait == wait) NameStalledMarks();
  }
  for (int32_t e : m.hold) {
    RestartMark(s->layer, e);
    Show(s->layer, e);
  }
  s->phase = RevealFields::kPhaseConfirm;
  // The reveal's countdown is used again, so presses in the next half second do not confirm.
  s->countdown = DisplayRate() / 2;
}

void ConfirmStep(RevealFields* s) {
  const sd::ResultMarks& m = sd::kResultMarks[s->winner == 1 ? 1 : 0];
  if (s->countdown > 0) {
    --s->countdown;
  } else if (ScanPress() >= 0 || GoesOnUnattended(s->shownFrames)) {
    s->doneFlag = 1;
  }
  // Until the screen is done the hold marks are shown anew each update. After that they stay
  // hidden from the refresh, and the exit marks take their place.
  if (s->doneFlag == 0) {
    for (int32_t e : m.hold) Show(s->layer, e);
    return;
  }
  for (int32_t e : m.exit) {
    RestartMark(s->layer, e);
    Show(s->layer, e);
  }
  // From the next update on UpdateGoesOn returns false, so no refresh hides the exit marks while
  // the fade runs out.
  if (s->closeState == 0) {
    s->closeState = 1;
    FloatParamInitFrom(&s->fade.elements[0], sd::kScreenFadeOut);
  }
}

bool UpdateGoesOn(RevealFields* s, const char* screenName) {
  ++s->shownFrames;
  if (s->closeState > 0) {
    // closeState stays at 1 during the fade-out, then counts 2, 3 and so on, one per update.
    if (AreFloatParamsArmed(&s->fade) == 1) {
      s->drawEnabled = 0;
      ++s->closeState;
    }
    return false;
  }
  if (LayoutPresent(s->layer)) return true;
  const int32_t wait = sd::kResultLayoutWaitSeconds * DisplayRate();
  // With a wait of 120, updates 1 to 120 return false, the 120th logs, and the 121st goes on.
  // layoutWait then stands still, which keeps the message from repeating.
  if (s->layoutWait >= wait) return true;
  if (++s->layoutWait == wait) NameMissingLayout(screenName);
  return false;
}

void EndUpdate(RevealFields* s, const char* marksStart) {
  HideNonLocalMarks(s->layer);
  // MarksWaitStep shows the hold marks in the same update that sets this phase, so they are
  // already up when they are named.
  if (s->phase == RevealFields::kPhaseConfirm && s->markNamed == 0) {
    s->markNamed = 1;
    NameShownMarks(s->layer, marksStart);
  }
}

}  // namespace result_screens
