/*
 * Builds, updates and draws the gauge panel of one fighter, made of eleven quads, texts and layout
 * objects. The constructor and the relayout put the pieces at their start places. Each update
 * sizes the bars from the fighter's gauges, reapplies the text templates, runs the layout objects
 * and then hands over to NormalMode or HighlightMode, chosen by gaugeHighlightMode. Data also
 * flows back: the update sets and clears gaugeLevelBusy and clears the trigger and the highlight
 * mode on the fighter. Drawing relies on the state the update left.
 */
#include "screens/ingame_screens/gauge/fighter_gauge_screen.h"

#include <cmath>
#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/sound/record_host.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/elements/two_d_state.h"
#include "screens/ingame_screens/result/result_common.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/text/font_asset.h"
#include "ui/text/text_label.h"

namespace sd = screens_data;

namespace {

const sd::GaugeLayoutRecord& G = sd::kGaugeLayout;

HandleRef GaugeViewKey(int32_t entry) {
  HandleRef key{0, nullptr};
  GetFlowViewKey(&key, FlowResourceHolderGlobal, 0, entry);
  return key;
}

// Place k of the layout shifted by the panel's offset (the further words
// as they are).
Vector4 PlaceOf(int32_t k) {
  const float* p = G.places[k];
  return Vector4{p[0] + G.placeOffset[0], p[1] + G.placeOffset[1], p[2], p[3]};
}

LayoutPoint PointOf(const float* p) { return LayoutPoint{p[0], p[1], p[2], p[3]}; }

// The texts take the same pair of scales as the quads, the unit across and scaleY down, so a
// change here has to go with SetUpElements.
constexpr float kScalePair[2] = {sd::kGaugeLayout.unit, sd::kGaugeLayout.scaleY};

// The bars keep their left edge at their layout point whatever their width
// (the near-corner placement); the fixed pieces sit centred on theirs.
void PlaceElement(FighterGaugeScreen* s, int32_t k) {
  // Elements 7 to 10 are the bars. Element 2 + i is the fixed piece that is recoloured together
  // with bar 7 + i.
  if (k >= 7) {
    s->elements[k].PlaceFromNearCorner(PlaceOf(k));
  } else {
    s->elements[k].PlaceCentred(PlaceOf(k));
  }
}

void SetUpElements(FighterGaugeScreen* s) {
  int32_t record[4];
  ResourceRecordWords(sd::kGaugeColourRecord, record);
  for (int32_t k = 0; k < 11; ++k) {
    AnchoredQuad& e = s->elements[k];
    SetUpQuadView(&e, GaugeViewKey(sd::kGaugeElementViewIds[k]));
    e.scale.x = G.unit;
    e.scale.y = G.scaleY;
    e.scale.z = G.unit;
    e.SetColourRgbaFrom(record);
    e.halfExtent.x = G.halfSizes[k][0];
    e.halfExtent.y = G.halfSizes[k][1];
    // Follows the scale and half extents, which the near-corner placement of the bars depends on.
    PlaceElement(s, k);
  }
  // Replaces the record colour the loop above gave the bars, so it has to come after it.
  for (int32_t i = 0; i < 4; ++i) s->elements[7 + i].SetColourRgbaFrom(sd::kGaugeBarColours[i]);
}

// The text style's font on the item (`Set2DObjectWordsA`) and its layout
// word; a missing item or style is passed over.
void StyleText(ScreenTextItem* item, const FontAsset* style, uint32_t word) {
  if (item == nullptr) return;
  if (style != nullptr) SetTextFont(item, &style->texture, &style->font);
  item->textLayoutModeWord = word;
}

void StyleTexts(FighterGaugeScreen* s) {
  const FontAsset* nameStyle = GetDisplaySetEntry(FlowResourceHolderGlobal, 1);
  const FontAsset* labelStyle = GetDisplaySetEntry(FlowResourceHolderGlobal, 0);
  // The names get just their font and layout word here; their template needs the fighter's name
  // and is applied in the update.
  for (ScreenTextItem* name : s->nameTexts) StyleText(name, nameStyle, sd::kGaugeNameTextWord);
  for (int32_t i = 0; i < 4; ++i) {
    StyleText(s->labels[i], labelStyle, sd::kGaugeLabelTextWord);
    if (s->labels[i] != nullptr)
      ApplyTextTemplate(s->labels[i], PointOf(G.placeOffset), kScalePair, sd::kGaugeLabelTextRecords[i],
                        nullptr);
  }
  StyleText(s->caption, labelStyle, sd::kGaugeLabelTextWord);
  if (s->caption != nullptr)
    ApplyTextTemplate(s->caption, PointOf(G.captionPlace), kScalePair, sd::kGaugeCaptionTextRecord, nullptr);
}

void PlaceLayout(Ag2dScreenLayout* object, const float* place, uint32_t layout, uint32_t loop) {
  // Callers pass the result of CreateSceneObjectFromHolder straight in, so null is accepted.
  if (object == nullptr) return;
  float point[4] = {place[0], place[1], place[2], place[3]};
  object->SetLayoutPosition(point);
  object->LoadLayout(layout);
  SetLayoutLoop(object, loop);
}

// A layout object that has played its layout to the end; a missing one
// never has.
bool Ended(const Ag2dScreenLayout* object) { return object != nullptr && LayoutEnded(object) != 0; }
// The asked id is narrowed to 16 bits for the compare. A missing object plays nothing, which lets
// HighlightMode call this before its own null test.
bool Plays(const Ag2dScreenLayout* object, int32_t layout) {
  return object != nullptr && object->layoutId == uint16_t(layout);
}

int32_t PulseValue(float phase, float scale, float base) {
  // The multiply and add are rounded once: phase 0.5 with a scale of 40 and a base of 100 gives
  // 120.
  return TruncateSaturating(std::fma(phase, scale, base));
}

// The fighter whose gauges show: the first gauge owner of the two (the
// engagement's initiator), else entry 1 (null when that is absent too).
Actor* GaugeFighter() {
  for (int32_t k = 0; k < 2; ++k) {
    Actor* actor = GetActorTableEntry(k);
    if (actor != nullptr && actor->engagementRole == 1) return actor;
  }
  return GetActorTableEntry(1);
}

// In a networked match only a console whose own fighter owns the gauges
// shows them (and plays their cues).
bool ShownHere() {
  if (RootRestrictionWord() == 0) return true;
  const Actor* local = GetActorTableEntry(LocalSideIndex());
  // A missing local actor counts as shown; the panel is hidden when the actor exists and its role
  // is not 1.
  return !(local != nullptr && local->engagementRole != 1);
}

// The update's course while no highlight runs: full bars pulse, the others show their label, and a
// raised level trigger starts that level's layout and the level cue. It expects the update to have
// sized the bars and applied the label templates already.
void NormalMode(FighterGaugeScreen* s, Actor* fighter, bool shownHere, SoundSystem* host) {
  int32_t record[4];
  ResourceRecordWords(sd::kGaugeColourRecord, record);
  // Restores the plain colours on each update, which also removes the blend HighlightMode leaves
  // on a bar and its piece.
  for (int32_t i = 0; i < 4; ++i) s->elements[7 + i].SetColourRgbaFrom(sd::kGaugeBarColours[i]);
  for (int32_t i = 0; i < 4; ++i) s->elements[2 + i].SetColourRgbaFrom(record);
  for (int32_t i = 0; i < 4; ++i) {
    const float g = fighter->gauges[sd::kGaugeBarGaugeIndex[i]];
    ScreenTextItem* label = s->labels[i];
    // Below the unit a gauge shows its label over a bar that does not pulse; from the unit upwards
    // the bar pulses and the label is hidden.
    if (g < G.unit) {
      if (label != nullptr) label->colour[3] = sd::kGaugeLabelShownAlpha;
      continue;
    }
    AnchoredQuad& bar = s->elements[7 + i];
    SetItemAlpha(&bar, PulseValue(s->pulsePhase, sd::kGaugeBarAlphaSwing, sd::kGaugeBarAlphaBase));
    bar.scale.x = G.unit;
    bar.scale.y = std::fma(s->pulsePhase, sd::kGaugeStep, G.unit) * G.scaleY;
    bar.scale.z = G.unit;
    // The update placed this bar with its earlier height scale. Placing it again keeps the near
    // corner fixed while the height follows the pulse.
    bar.PlaceFromNearCorner(PlaceOf(7 + i));
    if (label != nullptr) label->colour[3] = 0;
  }
  // Stepped once, after the four bars have used the same phase, so full bars pulse in time with
  // each other.
  s->pulsePhase += s->pulseStep;
  // The direction test must see the phase before the clamps pull it back, or an overshoot would go
  // unnoticed. With a unit of 1 and a factor of -1, 0.98 + 0.05 gives 1.03: the step turns
  // negative, the phase is clamped to 1, and the next update gives 0.95. A phase exactly on a
  // bound does not turn the step again.
  if (s->pulsePhase < sd::kZeroConstant || s->pulsePhase > G.unit) s->pulseStep *= sd::kGaugeReverse;
  if (s->pulsePhase < sd::kZeroConstant) s->pulsePhase = sd::kZeroConstant;
  if (s->pulsePhase > G.unit) s->pulsePhase = G.unit;

  if (s->loopObject != nullptr) {
    // The loop object stays drawn while the fourth level's layout is still playing; it disappears
    // once that layout has ended with the cap set.
    const bool capped = fighter->gaugeLevelCap != 0 && fighter->gaugeLevel == 4 && Ended(s->levelObjects[3]);
    s->loopObject->drawFlag = capped ? 0u : 1u;
  }
  const int32_t L = fighter->gaugeLevel;
  if (fighter->gaugeLevelTrigger > 0 && L >= 1 && L <= sd::kGaugeLevels) {
    if (Ag2dScreenLayout* object = s->levelObjects[L - 1]) {
      // Layout ids run in groups of four per level. Level 3 rests on 8, the id object 2 is given
      // at construction, enters with 9 here and is left through 10 in HighlightMode.
      object->LoadLayout(uint32_t(4 * L - 3));
      SetLayoutLoop(object, 0);
    }
    // playingLevel tells the next updates which layout to watch before clearing gaugeLevelBusy,
    // and tells HighlightMode which level to step down from.
    s->playingLevel = L;
    fighter->gaugeLevelBusy = 1;
  }
  // A handle already held blocks another start, so the screen owns at most one level cue at a
  // time.
  if (shownHere && fighter->gaugeLevel > 0 && host != nullptr && s->cueHandle == sd::kGaugeNoCue)
    s->cueHandle = HostPlayCue(host, sd::kGaugeLevelCue);
}

// The update's course during a highlight: one gauge's bar, piece and label are picked out while
// the playing levels are stepped down one after another. When no level is left it ends the
// highlight on the fighter itself.
void HighlightMode(FighterGaugeScreen* s, Actor* fighter, bool shownHere, SoundSystem* host) {
  // Unlike the pulse in NormalMode, the direction is tested before the step and the phase is not
  // clamped, so it can lie up to a step outside the range for one update before it turns back.
  if (s->highlightPhase > G.unit || s->highlightPhase < sd::kZeroConstant)
    s->highlightStep *= sd::kGaugeReverse;
  s->highlightPhase += s->highlightStep;
  // The labels are hidden first; the highlighted one gets its alpha back below.
  for (ScreenTextItem* label : s->labels) {
    if (label != nullptr) label->colour[3] = 0;
  }
  for (int32_t i = 0; i < 4; ++i) SetItemAlpha(&s->elements[7 + i], sd::kGaugeHighlightBarAlpha);
  if (s->loopObject != nullptr) s->loopObject->drawFlag = 0;
  const int32_t a = PulseValue(s->highlightPhase, sd::kGaugeLabelAlphaSwing, sd::kGaugeLabelAlphaBase);
  // The bar that shows gauge h (the inverse of the bars' gauge table).
  static constexpr int32_t kBarOfGauge[4] = {2, 3, 1, 0};
  const uint32_t h = fighter->gaugeHighlightIndex;
  // An index above 3 highlights no bar, but the stepping down below still runs.
  if (h < 4) {
    // Gauge 0 gives bar 2, so label 2, piece 4 and bar 9 are the ones changed.
    const int32_t bar = kBarOfGauge[h];
    if (ScreenTextItem* label = s->labels[bar]) label->colour[3] = a;
    int32_t blended[4];
    const int32_t* c = sd::kGaugeBarColours[bar];
    for (int32_t w = 0; w < 3; ++w) {
      const float from = float(c[w]);
      const float difference = float(sd::kGaugeHighlightColour[w]) - from;
      // Blends from the bar's own colour at phase 0 towards the highlight colour: 100 towards 200
      // at phase 0.25 gives 125.
      blended[w] = TruncateSaturating(std::fma(difference, s->highlightPhase, from));
    }
    // The bar's own alpha replaces the highlight alpha set on the four bars above, so this
    // colouring must come after that loop.
    blended[3] = c[3];
    s->elements[2 + bar].SetColourRgbaFrom(blended);
    s->elements[7 + bar].SetColourRgbaFrom(blended);
  }
  const int32_t L = s->playingLevel;
  if (L > 0 && L <= sd::kGaugeLevels) {
    Ag2dScreenLayout* object = s->levelObjects[L - 1];
    // Each level first finishes its entry layout, then plays its step-down layout, and hands over
    // to the level below when that ends, with at most one change per update. From level 3 the ids
    // run 9, 10, then 5, 6, then 1, 2, provided each lower object still holds its entry layout.
    if (Plays(object, 4 * L - 3) && Ended(object)) {
      object->LoadLayout(uint32_t(4 * L - 2));
    } else if (Plays(object, 4 * L - 2) && Ended(object)) {
      s->playingLevel = L - 1;
      if (shownHere && host != nullptr) HostPlayCue(host, sd::kGaugeStepDownCue);
    } else if (object == nullptr) {
      // A level without its layout has nothing to wait for.
      s->playingLevel = L - 1;
    }
  }
  // Tested outside the level branch, so a highlight that starts with no playing level ends in the
  // same update. NormalMode takes over from the next one.
  if (s->playingLevel == 0) {
    fighter->gaugeHighlightMode = 0;
    fighter->gaugeLevelTrigger = 0;
  }
}

}  // namespace

FighterGaugeScreen::FighterGaugeScreen()
    : pulsePhase(sd::kZeroConstant),
      pulseStep(sd::kGaugeStep),
      highlightPhase(sd::kZeroConstant),
      highlightStep(sd::kGaugeStep),
      cueHandle(sd::kGaugeNoCue) {
  // Paired with the ReleaseDisplayHandle in DestroyFighterGaugeScreen, which passes the same two
  // constants.
  InitDisplayHandleSlot(&viewState, sd::kHandleRowConstant, sd::kZeroConstant);
  // Selects the screen heap until the constructor ends, so the items created below come from it.
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  uint32_t word = 0;
  BeginDisplayWord(&word);
  SetUpElements(this);
  for (ScreenTextItem*& name : nameTexts) name = NewHeapObject<ScreenTextItem>();
  for (ScreenTextItem*& label : labels) label = NewHeapObject<ScreenTextItem>();
  caption = NewHeapObject<ScreenTextItem>();
  // Has to follow the creation of the texts, since null items are passed over without a style.
  StyleTexts(this);
  for (int32_t i = 0; i < 4; ++i) {
    levelObjects[i] = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, sd::kGaugeLevelLayoutId);
    PlaceLayout(levelObjects[i], G.placeOffset, uint32_t(4 * i), 0);
  }
  loopObject = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, sd::kGaugeLoopLayoutId);
  PlaceLayout(loopObject, G.placeOffset, 0, 1);
  extraObject = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, sd::kGaugeExtraLayoutId);
  PlaceLayout(extraObject, G.captionPlace, 0, 0);
  EndDisplayWord(&word);
}

FighterGaugeScreen::~FighterGaugeScreen() { DestroyFighterGaugeScreen(this); }

void DestroyFighterGaugeScreen(FighterGaugeScreen* s) {
  for (ScreenTextItem*& item : s->nameTexts) {
    DeleteScreenTextItem(item, 1);
    item = nullptr;
  }
  for (ScreenTextItem*& item : s->labels) {
    DeleteScreenTextItem(item, 1);
    item = nullptr;
  }
  DeleteScreenTextItem(s->caption, 1);
  s->caption = nullptr;
  for (Ag2dScreenLayout*& object : s->levelObjects) {
    DeleteAg2dScreenLayout(object, 1);
    object = nullptr;
  }
  DeleteAg2dScreenLayout(s->loopObject, 1);
  s->loopObject = nullptr;
  DeleteAg2dScreenLayout(s->extraObject, 1);
  s->extraObject = nullptr;
  // A level cue may still be held when the screen goes. Its handle is lost with the screen, so it
  // is stopped here.
  if (SoundSystem* host = GetRecordHost(); host != nullptr && s->cueHandle != sd::kGaugeNoCue) {
    HostStopCue(host, s->cueHandle, 1);
    s->cueHandle = sd::kGaugeNoCue;
  }
  ReleaseDisplayHandle(&s->viewState, sd::kHandleRowConstant, sd::kZeroConstant);
}

FighterGaugeScreen* ConstructFighterGaugeScreen(void* memory) {
  return memory != nullptr ? new (memory) FighterGaugeScreen() : nullptr;
}

FighterGaugeScreen* DeleteFighterGaugeScreen(FighterGaugeScreen* screen, uint32_t flags) {
  return DeleteHeapObject(screen, flags);
}

void FighterGaugeScreen::Update() { UpdateFighterGaugeScreen(this); }
void FighterGaugeScreen::Draw() { DrawFighterGaugeScreen(this); }
void FighterGaugeScreen::Relayout() { RelayoutFighterGaugeScreen(this); }

// Puts the pieces back at their start places, reusing the items the constructor made. The pulse
// phase and a held cue are left as they are.
void RelayoutFighterGaugeScreen(FighterGaugeScreen* s) {
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  uint32_t word = 0;
  BeginDisplayWord(&word);
  SetUpElements(s);
  StyleTexts(s);
  for (int32_t i = 0; i < 4; ++i) PlaceLayout(s->levelObjects[i], G.placeOffset, uint32_t(4 * i), 0);
  PlaceLayout(s->loopObject, G.placeOffset, 0, 1);
  PlaceLayout(s->extraObject, G.captionPlace, 0, 1);
  // The level layouts were just reloaded at their resting ids, so no level counts as playing any
  // more.
  s->playingLevel = 0;
  s->highlightPhase = sd::kZeroConstant;
  s->highlightStep = sd::kGaugeStep;
  EndDisplayWord(&word);
}

void UpdateFighterGaugeScreen(FighterGaugeScreen* s) {
  if (s->updateFlag == 0) return;
  Actor* fighter = GaugeFighter();
  // No fighter to read: nothing to show.
  if (fighter == nullptr) return;
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  SoundSystem* host = GetRecordHost();
  const bool shownHere = ShownHere();

  for (int32_t i = 0; i < 4; ++i) {
    AnchoredQuad& bar = s->elements[7 + i];
    const float g = fighter->gauges[sd::kGaugeBarGaugeIndex[i]];
    bar.firstUv[0] = sd::kZeroConstant;
    bar.firstUv[1] = sd::kZeroConstant;
    // The gauge value sets both the texture's right edge and the width, so the bar is cropped
    // rather than squeezed: with a unit of 1, 0.5 shows the left half of the picture at half
    // width.
    bar.secondUv[0] = g;
    bar.secondUv[1] = G.unit;
    bar.halfExtent.x = g * G.halfSizes[7 + i][0];
    bar.halfExtent.y = G.halfSizes[7 + i][1];
  }
  // The widths have just changed; placing the bars again keeps their left edges still.
  for (int32_t i = 0; i < 4; ++i) s->elements[7 + i].PlaceFromNearCorner(PlaceOf(7 + i));

  // The template resets each label's colour, including its alpha, so it must run before NormalMode
  // or HighlightMode decides which labels show.
  for (int32_t i = 0; i < 4; ++i) {
    if (s->labels[i] != nullptr)
      ApplyTextTemplate(s->labels[i], PointOf(G.placeOffset), kScalePair, sd::kGaugeLabelTextRecords[i],
                        nullptr);
  }
  // The name is kept in a member rather than a local because the name items go on pointing to it
  // after the update, when they are drawn.
  result_screens::CopyActorName(s->nameText, sizeof s->nameText, fighter);
  for (int32_t i = 0; i < 2; ++i) {
    if (s->nameTexts[i] != nullptr)
      ApplyTextTemplate(s->nameTexts[i], PointOf(G.placeOffset), kScalePair, sd::kGaugeNameTextRecords[i],
                        s->nameText);
  }

  // Run before the tests below, so that those see where the layouts stand in this update.
  for (Ag2dScreenLayout* object : s->levelObjects) UpdateAndDrawLayout(object);
  UpdateAndDrawLayout(s->loopObject);
  UpdateAndDrawLayout(s->extraObject);

  // Read before the mode functions run, so a level started further down is first checked in the
  // next update. The busy mark goes once that level's entry layout has ended.
  const int32_t P = s->playingLevel;
  if (P >= 1 && P <= sd::kGaugeLevels && Plays(s->levelObjects[P - 1], 4 * P - 3) &&
      Ended(s->levelObjects[P - 1]))
    fighter->gaugeLevelBusy = 0;

  const int32_t L = fighter->gaugeLevel;
  // The range test on L protects the index L - 1. The cue is stopped when the current level's
  // layout has ended while the host still reports the cue as active, and giving up the handle lets
  // NormalMode start a new one.
  if (shownHere && host != nullptr && s->cueHandle != sd::kGaugeNoCue && L >= 1 && L <= sd::kGaugeLevels) {
    if (Ended(s->levelObjects[L - 1]) && HostIsCueActive(host, s->cueHandle) != 0) {
      HostStopCue(host, s->cueHandle, 1);
      s->cueHandle = sd::kGaugeNoCue;
    }
  }

  if (fighter->gaugeHighlightMode == 0) {
    NormalMode(s, fighter, shownHere, host);
  } else {
    HighlightMode(s, fighter, shownHere, host);
  }
}

void DrawFighterGaugeScreen(FighterGaugeScreen* s) {
  if (s->drawFlag == 0) return;
  if (GetGameStatics()->U8(sd::ScreensStaticsLayout::kPanelDisplayByte) == 0) return;
  if (!ShownHere()) return;
  TwoDStateRecord block;
  // The early returns all lie above this call, so an opened block is always closed by the
  // EndViewBlock at the end; a new return must not go between them.
  BeginViewBlock(&block);
  for (AnchoredQuad& e : s->elements) e.DrawQuad();
  // The mode functions hide a label by setting its alpha to 0, which DrawIfVisible turns into no
  // draw.
  for (ScreenTextItem* label : s->labels) {
    if (label != nullptr) DrawIfVisible(label);
  }
  for (ScreenTextItem* name : s->nameTexts) {
    if (name != nullptr) DrawIfVisible(name);
  }
  for (Ag2dScreenLayout* object : s->levelObjects) {
    if (object != nullptr) object->Draw();
  }
  if (s->loopObject != nullptr) s->loopObject->Draw();
  if (s->extraObject != nullptr) s->extraObject->Draw();
  if (s->caption != nullptr) DrawIfVisible(s->caption);
  EndViewBlock(&block);
}
