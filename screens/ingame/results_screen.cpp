/*
 * Pays the rewards of a finished match into the record store and shows them counting up. The
 * payment happens in the ResultsScreen constructor; the counters and gauges that run afterwards
 * only replay the way from old to new values, so skipping them changes no reward. Update refreshes
 * the scene, steps the highlight's pulse and runs the step machine in StepResultsSubState, from
 * the points through the level rows to the choice, until a confirm starts the fade.
 * ResultsCreditedWord, shared by all screens, blocks a further payment while it is set.
 */
#include "screens/ingame/results_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/actor_records.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "engine/records/slot_data.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/text/integer_text.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/bout_result.h"
#include "match/data/rule_choices.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/forwarders.h"
#include "match/state/item_table_object.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/views/screen_view.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/object_element_writes.h"
#include "screens/scene_elements.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

// Non-zero once a screen has paid its rewards. RewardsSuppressed and PrizesDrawn both test it, so
// a further screen built while it is set shows zero gains and draws no prizes.
uint32_t ResultsCreditedWord = 0;

namespace {

using StoreLayout = RecordStoreInitLayout;
// The loops here run to the results screen's own row count while they read and write the store's
// rows, so the two constants have to agree.
static_assert(StoreLayout::kLevelRowCount == kLevelRowCount);
static_assert(StoreLayout::kLevelRows + StoreLayout::kLevelRowCount * StoreLayout::kLevelRowSize <=
              RecordStoreBaseLayout::kSize);
// The side gains start 12 bytes into the match record and hold one block for each of table slots 0
// and 1. SideGain computes its offsets without a bounds check against the record, so these two
// assertions are what keeps its reads inside it.
static_assert(kSideGainsOffset == GameStaticsLayout::kMatchRecord + 12);
static_assert(kSideGainsOffset + 2 * kSideGainsStride <=
              GameStaticsLayout::kMatchRecord + GameStaticsLayout::kMatchRecordSize);

// A fighter entry's slot entries {index, slot, item id, value, extra}: the
// value is the entry's own.
constexpr size_t kEntrySlotEntries = PlayerRecordLayout::kSlotEntries;
constexpr size_t kEntrySlotEntrySize = PlayerRecordLayout::kSlotEntrySize;
constexpr size_t kEntrySlotValue = 6;
constexpr int32_t kEntrySlotCount = int32_t(PlayerRecordLayout::kSlotEntryCount);
constexpr int32_t kStatCategoryCount = 7;

void FormatText(ResultItem* item, const char* format, int32_t value) {
  std::snprintf(item->text, sizeof(item->text), format, value);
}

// Start and target are also the limits StepResultItem clamps to. A row whose start equals its
// target therefore counts as arrived on its first step, which is how rows without a gain pass
// quickly.
void SetCountingRow(ResultItem* item, int32_t id, int32_t start, int32_t target) {
  item->mode = kResultItemCounted;
  item->startValue = start;
  item->shownValue = start;
  item->targetValue = target;
  item->countStep = 1;
  FormatText(item, kResultsPlainFormat, start);
  item->id = static_cast<uint32_t>(id);
}

void SetElementOff(Object2D* object, int32_t element) { SetObjectElementHidden(object, element, 1); }

void SetElementRgb(Object2D* object, int32_t element, const float* rgb) {
  if (Scene2DElement* e = Object2DElement(object, element)) std::copy(rgb, rgb + 3, e->tint);
}

// The statics' next-sequence code 13 suppresses every reward; so does a
// match the screen already credited.
bool RewardsSuppressed() {
  return GetGameStatics()->U32(FlowStaticsLayout::kNextSequenceCode) == kSequenceNoReward ||
         ResultsCreditedWord != 0;
}

// The match's result and the per-fighter result blocks are kept by table
// slot (the bout's outcome and the judges' decision settle slot 0 or 1); a
// fighter's side need not be its slot: in a one-on-one the player's fighter
// stands on side 1.
bool IsWinner(const Actor* actor) { return actor->tableIndex == GetBoutResult().winner; }

// A level row is the inventory's meter pair k: points are its meter.
LevelRow ReadLevelRow(const uint8_t* store, int32_t k) {
  const MeterPair pair = GetMeterPair(store, k);
  return {pair.meter, pair.level};
}

void WriteLevelRow(uint8_t* store, int32_t k, const LevelRow& value) {
  SetMeterPair(store, k, MeterPair{value.points, value.level});
}

// The gain of level row k from the actor's result block (by table slot); a
// slot other than 0 or 1 has no result record and gains nothing.
int32_t SideGain(const Actor* actor, int32_t k) {
  if (actor->tableIndex < 0 || actor->tableIndex > 1) return 0;
  return GetGameStatics()->S32(kSideGainsOffset + size_t(actor->tableIndex) * kSideGainsStride +
                               size_t(k) * 4);
}

// The step is inversely proportional to the display rate: at twice the frames per second each
// frame moves the pulse half as far, so it keeps the same tempo.
float PulseStep() {
  const float dk = static_cast<float>(gDisplayTiming.frameRate) * kResultsPulseKb;
  // Without a display rate the pulse stands still.
  if (dk == 0.0f) return 0.0f;
  const float quotient = kResultsPulseKa / dk;
  return quotient * kResultsPulseKc;
}

}  // namespace

ResultsScreen::ResultsScreen(uint32_t heapIndex, uint32_t actorIndex)
    : heapIndex(heapIndex), actorIndex(actorIndex) {
  sceneObject = GetDisplaySlotObject(gDisplaySlotHub, kResultsSceneSlot);
  // A scene that is missing or not built yet is not reset here; Update waits for it.
  if (sceneObject != nullptr && sceneObject->builtFlag != 0) Reset2DObjectDisplay(sceneObject);
  // With the restricted-input word (the root part's online-session word)
  // set, the choice is forced and only two entries are offered.
  const GameRootPart* part = GetGameRoot() != nullptr ? GetGameRootPart() : nullptr;
  if (part != nullptr && part->onlineSessionWord != 0) {
    forcedChoice = 1;
    lastChoice = 1;
  }
  FloatParamInitA(&fade);
  // Dividing the display rate keeps the settle time at about the same fraction of a second on any
  // display. Update counts it down only after its scene wait is over, so the time spent waiting
  // for a scene does not use it up.
  padSettle = int32_t(gDisplayTiming.frameRate) / kResultsPadSettleDivisor;
  pulseValue = kResultsUnitConstant;
  pulseStep = PulseStep();
  // Cleared before the calls below fill it. Without an actor the screen runs on with these empty
  // items.
  results = ResultsBlock{};
  // Only the two fighters' entries have results to show.
  const Actor* actor = actorIndex <= 1 ? GetActorTableEntry(static_cast<int32_t>(actorIndex)) : nullptr;
  if (actor != nullptr) {
    const uint8_t* record = GetEntryC(gActorRecordTableHolder, actor->tableIndex);
    results.nameRef =
        record != nullptr ? reinterpret_cast<const char*>(record + IdRecordLayout::kName) : nullptr;
    ApplyPointsReward(this, actor);
    SetupStatRows(this, actor);
    ApplyLevelGains(this, actor);
    AwardPrizes(this, actor);
    // Has to come last: ApplyPointsReward, ApplyLevelGains and PrizesDrawn refuse credit once the
    // word is set. Without an actor nothing was paid, and the word stays as it was.
    ResultsCreditedWord = 1;
  }
  inputMode = 0;
}

// Without a store the balance row stays at 0 and nothing is written, but the reward is still
// looked up and shown in the gain row.
void ApplyPointsReward(ResultsScreen* screen, const Actor* actor) {
  uint8_t* store = GetRecordStoreBase();
  const int32_t old = store != nullptr ? int32_t(LoadBE32(store + StoreLayout::kBalance)) : 0;
  int32_t delta = 0;
  if (!RewardsSuppressed()) {
    const size_t reward = IsWinner(actor) ? FlowStaticsLayout::kWinReward : FlowStaticsLayout::kLossReward;
    delta = GetGameStatics()->S32(reward);
  }
  int32_t balance = old;
  if (store != nullptr) {
    StoreBE32(store + StoreLayout::kBalance, uint32_t(ClampedPointsBalance(old, delta)));
    // Read back after the clamp, so the row's target is the balance really held. From 999,999,800
    // with a reward of 500 the balance row stops at 999,999,900, while the gain row still counts
    // to 500.
    balance = int32_t(LoadBE32(store + StoreLayout::kBalance));
  }
  SetCountingRow(&screen->results.pointsItem, kResultsPointsElement, old, balance);
  SetCountingRow(&screen->results.pointsGainItem, kResultsPointsGainElement, 0, delta);
  EngineLog().debug(LOGLINE_RESULTS_POINTS({}, {}, {}) " (balance {}){}", actor->tableIndex,
                    IsWinner(actor) ? "win" : "loss", delta, balance, ScriptFrameNote());
  zorn::xapi::StateRecord(zorn::xapi::state_record::kResults)
      .Add("fighter", actor->tableIndex)
      .Add("outcome", IsWinner(actor) ? "win" : "loss")
      .Add("points", delta);
}

void ApplyLevelGains(ResultsScreen* screen, const Actor* actor) {
  uint8_t* store = GetRecordStoreBase();
  const bool suppressed = RewardsSuppressed();
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    // Taken before the row is written, because the count and the gauge both need the old value to
    // start from.
    const LevelRow before = store != nullptr ? ReadLevelRow(store, k) : LevelRow{0, 0};
    LevelRow after = before;
    int32_t gain = 0;
    if (!suppressed && store != nullptr) {
      gain = SideGain(actor, k);
      LevelRow rows[kLevelRowCount];
      for (int32_t r = 0; r < kLevelRowCount; ++r) rows[r] = ReadLevelRow(store, r);
      AddLevelPoints(rows, k, gain);
      // Only row k goes back to the store. The other rows were read just to give AddLevelPoints
      // its table, and each of them gets its own gain on its own pass.
      WriteLevelRow(store, k, rows[k]);
      after = ReadLevelRow(store, k);
    }
    ResultsBlock& r = screen->results;
    SetCountingRow(&r.levelItems[k], kResultsLevelElement + k, before.level, after.level);
    SetCountingRow(&r.levelGainItems[k], kResultsLevelGainElement + k, 0, gain);
    // These two drive the gauge and have no text of their own. CountResultsLevel moves the start
    // value frame by frame and finally sets it to the target, so the start is a running value and
    // does not keep the old points.
    r.levelPointsTarget[k] = after.points;
    r.levelPointsStart[k] = before.points;

    // The gauge begins at the old points, not the new ones, so that the count has something to
    // fill. The limits keep points outside the normal range from stretching the bar or turning it
    // over.
    float g = static_cast<float>(before.points) * kResultsLevelGaugeScale;
    if (kResultsZeroConstant > g) {
      g = kResultsZeroConstant;
    } else if (g > kResultsUnitConstant) {
      g = kResultsUnitConstant;
    }
    if (Scene2DElement* gauge =
            Object2DElement(screen->sceneObject, kResultsLevelGaugeElement + kResultsLevelGaugeStride * k)) {
      gauge->animatedScale.x = g;
      gauge->animatedScale.y = kResultsUnitConstant;
      gauge->animatedScale.z = kResultsUnitConstant;
    }
  }
}

void SetupStatRows(ResultsScreen* screen, const Actor* actor) {
  ResultItem* rows = screen->results.statItems;
  // Rows get their zeros, mode, text and ids first, because the return for an unknown category
  // further down leaves them exactly as they stand here.
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
    rows[m].shownValue = 0;
    rows[m].mode = kResultItemStat;
    FormatText(&rows[m], kResultsStatFormat, 0);
    rows[m].id = static_cast<uint32_t>(kResultsStatElement + m);
  }
  Object2D* scene = screen->sceneObject;
  const float unit[3] = {kResultsUnitConstant, kResultsUnitConstant, kResultsUnitConstant};
  for (int32_t marker : kResultsStatMarkers) SetElementRgb(scene, marker, unit);

  // Negative ids name no category, though their quotient would be 0.
  const int32_t category = actor->kindId / 100;
  // Kind 650 gives category 6, the last one accepted; kind 700 gives 7, and then the markers are
  // hidden and the rows stay at zero.
  if (actor->kindId < 0 || category >= kStatCategoryCount) {
    for (int32_t marker : kResultsStatMarkers) SetElementOff(scene, marker);
    return;
  }
  // The fighter's entry goes by its table slot, as its name does; a slot
  // without a fighter entry shows the zero values.
  const uint8_t* entry = actor->tableIndex >= 0 && actor->tableIndex <= 1
                             ? GetEntryC(gActorRecordTableHolder, actor->tableIndex)
                             : nullptr;
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
    const int32_t slot = kResultsStatSlots[m];
    int32_t value = 0;
    // The slot number comes from a table, so it is checked against the entry's slot count before
    // it becomes an offset. A slot outside that range shows 0.
    if (entry != nullptr && slot >= 0 && slot < kEntrySlotCount)
      value = LoadBE16(entry + kEntrySlotEntries + size_t(slot) * kEntrySlotEntrySize + kEntrySlotValue);
    rows[m].shownValue = value;
    rows[m].mode = kResultItemStat;
    FormatText(&rows[m], kResultsStatFormat, value);
  }
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
    const int32_t v = rows[m].shownValue;
    int32_t band = 3;
    // The first limit that is not below the value picks the band, so the search must stop there. A
    // value above all three limits keeps band 3, which means the colour table needs four entries.
    for (int32_t b = 0; b < 3; ++b) {
      if (v <= kResultsStatBandLimits[b]) {
        band = b;
        break;
      }
    }
    // The lowest band shows no marker; its colour is still set below, which has no visible effect
    // on a hidden element.
    if (band == 0) SetElementOff(scene, kResultsStatMarkers[m]);
    // The row's value element and its marker take the band's colour; alpha stays.
    SetElementTintRgb(scene, static_cast<int32_t>(rows[m].id), kResultsStatBandColours[band]);
    SetElementTintRgb(scene, kResultsStatMarkers[m], kResultsStatBandColours[band]);
  }
}

// Prizes are held to stricter terms than points and levels. Those are paid under any sequence code
// but the no-reward one, while a prize needs the prize-draw code, no online session, no earlier
// credit, a kind id from 0 up to the limit, and a win.
uint32_t PrizesDrawn(const ResultsScreen* screen, const Actor* actor) {
  (void)screen;
  const GameRootPart* part = GetGameRoot() != nullptr ? GetGameRootPart() : nullptr;
  if (part != nullptr && part->onlineSessionWord != 0) return 0;
  if (GetGameStatics()->U32(FlowStaticsLayout::kNextSequenceCode) != kSequencePrizeDraw) return 0;
  if (ResultsCreditedWord != 0) return 0;
  if (actor->kindId < 0 || actor->kindId >= kPrizeKindIdLimit) return 0;
  return IsWinner(actor) ? 1 : 0;
}

namespace {

void SetPrizeRow(ResultItem* row, int32_t value) {
  row->mode = kResultItemPrize;
  row->shownValue = value;
  FormatText(row, kResultsPrizeFormat, value);
}

void SetViewReference(Object2D* object, int32_t element, SpriteView* view) {
  if (Scene2DElement* e = Object2DElement(object, element)) e->attachedView = view;
}

void ShowPrizeSlot(ResultsScreen* screen, int32_t k, int32_t kind, int32_t variant, int32_t textId) {
  Object2D* scene = screen->sceneObject;
  const int32_t id = kResultsPrizeElement + k;
  // The label only where the scene has the element.
  if (Object2DElement(scene, id + kPrizeLabelOffset) != nullptr)
    FillRecordSlot(scene, id + kPrizeLabelOffset, textId);
  // AwardPrizes has hidden the picture and label of each slot beforehand, so only a slot that gets
  // this far shows anything.
  if (Scene2DElement* e = Object2DElement(scene, id + kPrizeViewOffset)) e->hidden = 0;
  if (Scene2DElement* e = Object2DElement(scene, id + kPrizeLabelOffset)) e->hidden = 0;
  SetViewReference(scene, id + kPrizeViewOffset, BindPrizeView(screen, k, kind, variant));
}

// An item prize: recorded in the owned-item list while it has room, shown
// with its catalogue name. Answers 0 when the catalogue has no record of it.
bool AwardItemPrize(ResultsScreen* screen, int32_t k, PrizePair prize, uint8_t* store) {
  SlotCatalogue* catalogue = gSlotCatalogue;
  // Built for the prize's kind before the two lookups, which pass only list 0 and the prize id and
  // could not tell kinds apart by themselves.
  BuildCatalogueListing(catalogue, 0, prize.kind, kPrizeListingMode, kPrizeListingTag);
  const uint8_t* record = FindRecord12ByIndex(catalogue, 0, prize.id);
  if (record == nullptr) return false;
  const uint8_t* extra = FindCatalogueExtra(catalogue, 0, prize.id);
  const int32_t variant = extra != nullptr ? extra[kPrizeExtraVariantByte] : 0;
  const bool alternate = extra != nullptr && extra[kPrizeExtraAlternateByte] != 0;
  // A full list drops the prize silently; it is still shown.
  if (CountFilledEntryPairs(store) + 1 < kPrizeOwnedItemLimit)
    AddIdEntry(store, uint16_t(prize.kind), uint16_t(prize.id), 0, 0);
  // Only the picture changes to the alternate kind. The entry just added to the owned list keeps
  // the prize's real kind.
  int32_t pictureKind = prize.kind;
  if (pictureKind == kPrizeAlternateFromKind && alternate) pictureKind = kPrizeAlternateKind;
  ShowPrizeSlot(screen, k, pictureKind, variant, int32_t(CatalogueItemNameTextId(record)));
  return true;
}

// A counted prize: one more of the counted item, shown with its new count.
// The count shown is that of the entry holding the prize's key (none when
// every entry holds another key). Answers 0 without a counted-prize entry.
bool AwardCountedPrize(ResultsScreen* screen, int32_t k, PrizePair prize, uint8_t* store) {
  // Without the item tables the counted-prize table is empty.
  if (gItemTableObject == nullptr) return false;
  const CountedPrizeEntry* entry = FindCountedPrize(&gItemTableObject->countedPrizes, prize.id);
  if (entry == nullptr) return false;
  // Added before the count is read, so the number shown includes the prize just won.
  const int32_t index = AddWordEntryAmount(store, {uint16_t(prize.id), 1});
  const int32_t count = index >= 0 ? LoadBE16(GetWordEntry(store, index) + 2) : 0;
  SetPrizeRow(&screen->results.prizeItems[k], count);
  ShowPrizeSlot(screen, k, prize.kind, 0, entry->textId);
  return true;
}

}  // namespace

void AwardPrizes(ResultsScreen* screen, const Actor* actor) {
  // Blanks the rows and hides their elements before any of the returns below, so a match without
  // prizes shows nothing left in the scene from earlier use.
  for (int32_t k = 0; k < kResultsPrizeCount; ++k) {
    ResultItem& row = screen->results.prizeItems[k];
    SetPrizeRow(&row, 0);
    row.id = static_cast<uint32_t>(kResultsPrizeElement + k);
    const int32_t id = kResultsPrizeElement + k;
    for (int32_t element : {id + kPrizeViewOffset, id + kPrizeLabelOffset, id})
      if (element >= 0) SetElementOff(screen->sceneObject, element);
  }
  if (PrizesDrawn(screen, actor) == 0) return;
  // Without a store to record them in, nothing is drawn.
  uint8_t* store = GetRecordStoreBase();
  if (store == nullptr) return;
  const SlotData* slot = GetRootSlot(ResolveRecordSlot(kPrizeRootSlotEntry));
  const uint32_t keyA = LoadBE32(store + kPrizeKeyOffset);
  // The integer division puts runs of kPrizeTierDivisor neighbouring values under one key. Without
  // the root slot the key is 0.
  const uint32_t keyB = slot != nullptr ? slot->U32(kPrizeTierWordOffset) / kPrizeTierDivisor : 0;
  // The prizes are the rule set's choices: entry key A of its record
  // tables, the tier its record for key B ranks, and that record's picks,
  // each a {kind, id} pair. Without the rule set nothing is drawn.
  const RecordTableSet* rules = gSlotDataTables != nullptr ? &gSlotDataTables->recordTableSet : nullptr;
  // A key above INT32_MAX does not fit the signed entry index and is passed on as -1.
  const int32_t entry = keyA <= uint32_t(INT32_MAX) ? int32_t(keyA) : -1;
  const int32_t tier = FindRuleRecordRank(rules, entry, keyB);
  RuleChoicePick picks[kRulePickMax] = {};
  // The rule set may pick more prizes than the screen has rows for. The minimum keeps k inside
  // prizeItems and the screen's views, and a count of 0 or less awards nothing.
  const int32_t n = std::min(PickRuleChoices(rules, entry, tier, picks), kResultsPrizeCount);
  PrizePair pairs[kRulePickMax] = {};
  for (int32_t k = 0; k < n; ++k) pairs[k] = PrizePair{int16_t(picks[k].entry), int16_t(picks[k].value)};
  for (int32_t k = 0; k < n; ++k) {
    // A kind above 0 is a catalogue item; 0 or below is a counted item, the same split
    // BindPrizeView makes when it chooses the picture. The answers are not needed here: a prize
    // that is not found leaves its row hidden and the next one is still awarded.
    if (pairs[k].kind > 0) {
      AwardItemPrize(screen, k, pairs[k], store);
    } else {
      AwardCountedPrize(screen, k, pairs[k], store);
    }
  }
}

SpriteView* BindPrizeView(ResultsScreen* screen, int32_t slot, int32_t kind, int32_t variant) {
  if (slot < 0 || slot >= kResultsPrizeCount) return nullptr;
  char name[kPrizeNameBytes] = {};
  const char* chosen = nullptr;
  if (kind <= 0) {
    // Counted prizes share one picture, whatever their id or variant.
    chosen = kCountedPrizeName;
  } else if (kind < kPrizeKindCount && variant >= 0 && variant < kPrizeVariantCount) {
    std::snprintf(name, sizeof(name), kPrizeNamePattern, kind, variant);
    chosen = name;
  }
  const Scene2DResource* holder = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[0] : nullptr;
  HandleRef pair{0, nullptr};
  // Names outside the table are not looked up: the view shows no picture.
  if (chosen != nullptr) FindScene2DResource(&pair, holder, chosen);
  // Set up whether or not a picture was found, because ShowPrizeSlot attaches the view in either
  // case and an element must not show what the view held before.
  ScreenViewSetup(&screen->views[slot], pair);
  return &screen->views[slot];
}

ResultsScreen::~ResultsScreen() {
  // The scene belongs to the display slot, not to this screen, but its prize elements point at
  // views stored inside the screen. They are detached here, since those views end with it.
  for (int32_t k = 0; k < kResultsPrizeCount; ++k)
    SetViewReference(sceneObject, kResultsPrizeElement + k + kPrizeViewOffset, nullptr);
}

namespace {

void SetOn(Object2D* object, int32_t element) { SetObjectElementHidden(object, element, 0); }

void GiveTextId(Object2D* object, int32_t element, int32_t textId) {
  if (object != nullptr) FillRecordSlot(object, element, textId);
}

bool SceneReady(const Object2D* object) { return object != nullptr && object->builtFlag != 0; }

}  // namespace

void ResultsScreen::Update() {
  ++updates;
  // Past the shown stage nothing but the fade matters: no counting, pulse or input runs any more.
  // Once the fade has finished, drawing is switched off and the stage moves on with each further
  // Update.
  if (stage > kResultsStageShown) {
    if (fade.finished != 0) {
      ++stage;
      drawEnabled = 0;
    }
    return;
  }
  // Counting and input wait for the scene a while; a missing scene is
  // drawn as nothing and the screen goes on without it.
  if (!SceneReady(sceneObject)) {
    const int32_t wait = kResultsSceneWaitSeconds * int32_t(gDisplayTiming.frameRate);
    // The equality test logs the warning on the one frame that reaches the limit. That frame still
    // returns; the next one finds sceneWait at the limit and goes on without a scene. A scene that
    // becomes ready earlier ends the wait at once, and a display rate of 0 gives no wait.
    if (sceneWait < wait) {
      if (++sceneWait == wait)
        EngineLog().warn("results screen: display slot {} has no scene; going on without it",
                         kResultsSceneSlot);
      return;
    }
  }
  RefreshResultsItems(this);
  StepResultsPulse(this);
  // Mode 0 advances the count and listens for a skip. Mode 1 only runs the steps, and pads are
  // read again when kResultsStepChoice is reached.
  if (inputMode == 0) {
    PollResultsCountingInput(this);
  } else if (inputMode == 1) {
    StepResultsSubState(this);
  }
  // Lowered after the input has been handled, so a settle time of 1 still blocks the pads for one
  // full frame.
  if (padSettle > 0) --padSettle;
}

void RefreshResultsItems(ResultsScreen* screen) {
  Object2D* scene = screen->sceneObject;
  ResultsBlock& r = screen->results;
  SetObjectElementText(scene, kResultsNameElement, r.nameRef);
  // StepResultItem leaves a plain number in the text buffer. For the two points rows FormatInteger
  // writes over it on each refresh, before the text goes to the scene.
  FormatInteger(r.pointsItem.text, kResultsIntegerTextBytes, r.pointsItem.shownValue, 1, 0);
  SetObjectElementText(scene, static_cast<int32_t>(r.pointsItem.id), r.pointsItem.text);
  FormatInteger(r.pointsGainItem.text, kResultsIntegerTextBytes, r.pointsGainItem.shownValue, 1, 1);
  SetObjectElementText(scene, static_cast<int32_t>(r.pointsGainItem.id), r.pointsGainItem.text);
  for (ResultItem& row : r.levelItems) SetObjectElementText(scene, static_cast<int32_t>(row.id), row.text);
  for (ResultItem& row : r.levelGainItems) {
    FormatText(&row, row.shownValue > 0 ? kResultsPositiveFormat : kResultsPlainFormat, row.shownValue);
    SetObjectElementText(scene, static_cast<int32_t>(row.id), row.text);
  }
  for (ResultItem& row : r.statItems) SetObjectElementText(scene, static_cast<int32_t>(row.id), row.text);
  // The highlights all go off first and then the chosen one comes back on, so moving the choice
  // needs no record of which was lit before. With a forced choice none is lit, and the choice
  // elements are hidden as well.
  for (int32_t c = 0; c < kResultsChoiceCount; ++c) SetElementOff(scene, kResultsHighlightElement + c);
  int32_t help = kResultsForcedHelpText;
  if (screen->forcedChoice == 0) {
    const int32_t highlight = kResultsHighlightElement + screen->choice;
    if (highlight >= 0) {
      SetOn(scene, highlight);
      const float rgb[3] = {screen->pulseValue, screen->pulseValue, screen->pulseValue};
      SetElementRgb(scene, highlight, rgb);
    }
    help = kResultsHelpText;
  } else {
    for (int32_t element : kResultsChoiceElements) SetElementOff(scene, element);
  }
  GiveTextId(scene, kResultsHelpElement, help);
  const bool second = screen->actorIndex != 0;
  if (second) {
    SetOn(scene, kResultsSideElements[0]);
    SetElementOff(scene, kResultsSideElements[1]);
  } else {
    SetElementOff(scene, kResultsSideElements[0]);
    SetOn(scene, kResultsSideElements[1]);
  }
  const int32_t* texts = kResultsChoiceTexts;
  // Has to follow the ordinary settings above, because it overrides them: the side marks and the
  // name are hidden again and other choice texts are used. The group loop is limited by what the
  // scene really has, and a missing scene has none.
  if (GetGameStatics()->U32(FlowStaticsLayout::kNextSequenceCode) == kSequenceNoReward) {
    const int32_t groups = scene != nullptr ? std::min(scene->groupCount, kResultsSceneGroupCount) : 0;
    for (int32_t g = 0; g < groups; ++g) SetElementGroupFlags(scene, g, 1);
    for (int32_t element : {kResultsSideElements[0], kResultsSideElements[1], kResultsNameElement})
      SetElementOff(scene, element);
    texts = kResultsNoRewardChoiceTexts;
  }
  GiveTextId(scene, kResultsChoiceTextElements[0], texts[0]);
  GiveTextId(scene, kResultsChoiceTextElements[1], texts[1]);
}

void StepResultsPulse(ResultsScreen* screen) {
  if (screen->pulseHeld != 0) {
    screen->pulseValue = kResultsUnitConstant;
    return;
  }
  const float v = screen->pulseValue + screen->pulseStep;
  screen->pulseValue = v;
  // At either bound the value is clamped and the step changes sign, which makes the pulse swing.
  // When MoveChoice puts the value back to the top while the step is rising, the next call clamps
  // it and turns it downwards.
  if (v >= kResultsUnitConstant) {
    if (v > kResultsUnitConstant) screen->pulseValue = kResultsUnitConstant;
    screen->pulseStep = -screen->pulseStep;
  } else if (v <= kResultsPulseLowerBound) {
    screen->pulseValue = kResultsPulseLowerBound;
    screen->pulseStep = -screen->pulseStep;
  }
}

void ResultsScreen::Draw() {
  ++draws;
  if (drawEnabled == 0) return;
  DrawFadedScene(sceneObject, fade.Current(), kResultsDrawScale, kResultsDrawNode, &drawLevel);
}

namespace {

bool NoRewardCode() {
  return GetGameStatics()->U32(FlowStaticsLayout::kNextSequenceCode) == kSequenceNoReward;
}

void StopCue(ResultsScreen* screen) {
  if (screen->cueHandle == kResultsNoCue || FacadeIsCueActive(screen->cueHandle) == 0) return;
  FacadeStopCue(screen->cueHandle, 1);
  screen->cueHandle = kResultsNoCue;
}

void RestartCue(ResultsScreen* screen) {
  // The no-reward sequence has nothing to count, so it plays no counting sound.
  if (NoRewardCode()) return;
  StopCue(screen);
  screen->cueHandle = FacadePlayCue(kResultsCountingCue);
}

float GaugeFill(int32_t points) {
  float g = static_cast<float>(points) * kResultsLevelGaugeScale;
  if (kResultsZeroConstant > g) {
    g = kResultsZeroConstant;
  } else if (g > kResultsUnitConstant) {
    g = kResultsUnitConstant;
  }
  return g;
}

void SetGauge(ResultsScreen* screen, int32_t k, int32_t points) {
  Scene2DElement* gauge =
      Object2DElement(screen->sceneObject, kResultsLevelGaugeElement + kResultsLevelGaugeStride * k);
  if (gauge == nullptr) return;
  gauge->animatedScale.x = GaugeFill(points);
  gauge->animatedScale.y = kResultsUnitConstant;
  gauge->animatedScale.z = kResultsUnitConstant;
}

void FormatGain(ResultItem* row) {
  FormatText(row, row->shownValue > 0 ? kResultsPositiveFormat : kResultsPlainFormat, row->shownValue);
}

enum class PadAction { kNone, kConfirm, kPrevious, kNext };

// Fighters 0 then 1, each by its own pad; computer fighters and, with the
// local-only word, other participants' pads are not read. The first action
// found is the frame's one.
// The pad of fighter k when it is one to read; null otherwise.
const ButtonState* ResultsPadOf(int32_t k) {
  Actor* actor = GetActorTableEntry(k);
  if (actor == nullptr || actor->IsComputerActor() != 0) return nullptr;
  const int32_t pad = actor->controllerWord;
  if (FlowLocalOnlyWord() != 0 && pad != FlowLocalParticipant()) return nullptr;
  return pad >= 0 ? GetRegistryEntry(static_cast<uint32_t>(pad)) : nullptr;
}

PadAction ReadPads(const ResultsScreen* screen) {
  // Mended: a press made as the winner screen or the judges' card closed
  // (the player pressing on through them, the stick still pushed from the
  // fight) reached the results at once and could skip the counting and
  // move the choice to RETRY unseen; the pads are read once the screen has
  // settled.
  if (screen->padSettle > 0) return PadAction::kNone;
  for (int32_t k = 0; k < 2; ++k) {
    const ButtonState* entry = ResultsPadOf(k);
    if (entry == nullptr) continue;
    const uint32_t pressed = entry->PressedMask();
    // Confirm is tested before the directions, so it wins when both are pressed in one frame. It
    // also comes before the forced-choice test, since a forced choice must still be confirmed.
    if ((pressed & kPadConfirmMask) != 0) return PadAction::kConfirm;
    // Goes on to the next pad instead of returning, so the second fighter can confirm a forced
    // choice too.
    if (screen->forcedChoice != 0) continue;
    if ((pressed & (kPadPreviousMask | kPadPreviousAltMask)) != 0) return PadAction::kPrevious;
    if ((pressed & (kPadNextMask | kPadNextAltMask)) != 0) return PadAction::kNext;
  }
  return PadAction::kNone;
}

// The choice wraps within 0..lastChoice. With lastChoice 1, previous from 0 goes to 1 and next
// from 1 goes back to 0.
void MoveChoice(ResultsScreen* screen, PadAction action) {
  if (action == PadAction::kPrevious) {
    if (--screen->choice < 0) screen->choice = screen->lastChoice;
  } else {
    if (++screen->choice > screen->lastChoice) screen->choice = 0;
  }
  // The newly lit entry starts at full brightness instead of taking over the old one's place in
  // the pulse.
  screen->pulseValue = kResultsUnitConstant;
}

}  // namespace

uint32_t StepResultItem(ResultItem* item, int32_t fixedStep) {
  int64_t v;
  // A fixed step leaves frameCount and countStep alone, so the acceleration belongs only to rows
  // that are counted with 0 here.
  if (fixedStep != 0) {
    v = int64_t(item->shownValue) + fixedStep;
  } else {
    // Each time more than kResultsAccelerateAfter frames have passed, the step grows from 1 to 11,
    // 111, 1111 and so on. Small rewards can be followed one by one, and large ones still arrive
    // in a reasonable time.
    if (++item->frameCount > kResultsAccelerateAfter) {
      item->frameCount = 0;
      // The step stops growing once it would leave 32 bits.
      item->countStep = int32_t(std::min<int64_t>(int64_t(item->countStep) * 10 + 1, INT32_MAX));
    }
    v = int64_t(item->shownValue) + item->countStep;
  }
  // The start is tested first and the target second, so a target below the start is reached at
  // once: from 0 towards -50 the first step gives 1, which is above the target and becomes -50.
  if (v < item->startValue) {
    v = item->startValue;
  } else if (v > item->targetValue) {
    v = item->targetValue;
  }
  item->shownValue = int32_t(v);
  FormatText(item, kResultsPlainFormat, item->shownValue);
  // Stays 1 on further calls, as a row that has arrived is clamped to its target again.
  // CountResultsPoints relies on that when the balance arrives before the gain.
  return item->targetValue == item->shownValue ? 1 : 0;
}

// The level rows' steps below are spelled out one per row.
static_assert(kLevelRowCount == 5 && kResultsStepFirstLevel + kLevelRowCount == kResultsStepLevelsCounted);

// Answers 0 on the single frame that hands over from counting to the choice, and 1 otherwise.
// PollResultsCountingInput reads no pads on that frame, so a late press meant to skip the count is
// not acted on in between.
uint32_t StepResultsSubState(ResultsScreen* screen) {
  switch (screen->step) {
    case kResultsStepWait:
      // Lowered before the test, so a wait of n frames ends on the nth call and one of 0 ends on
      // the first. The cue started here is stopped again by PollResultsChoiceInput when the next
      // step is the choice.
      if (--screen->waitFrames <= 0) {
        screen->step = screen->nextStep;
        RestartCue(screen);
      }
      return 1;
    case kResultsStepPoints:
      CountResultsPoints(screen);
      return 1;
    case kResultsStepFirstLevel:
    case kResultsStepFirstLevel + 1:
    case kResultsStepFirstLevel + 2:
    case kResultsStepFirstLevel + 3:
    case kResultsStepFirstLevel + 4:
      CountResultsLevel(screen);
      return 1;
    // Reached when CountResultsLevel raises the step past the fifth row.
    case kResultsStepLevelsCounted:
      screen->step = kResultsStepCountingDone;
      return 1;
    case kResultsStepCountingDone:
      screen->step = kResultsStepChoice;
      screen->inputMode = 1;
      return 0;
    case kResultsStepSkipCounting:
      FinishResultsCounting(screen);
      return 1;
    case kResultsStepChoice:
      PollResultsChoiceInput(screen);
      return 1;
    default:
      return 1;
  }
}

void CountResultsPoints(ResultsScreen* screen) {
  // Both rows accelerate alike, and from a balance within its normal range the balance never has
  // further to go than the gain. It has therefore arrived by the time the gain ends the step.
  StepResultItem(&screen->results.pointsItem, 0);
  // Only the gain's arrival ends the step.
  if (StepResultItem(&screen->results.pointsGainItem, 0) != 0) {
    screen->step = kResultsStepFirstLevel;
    RestartCue(screen);
  }
}

void CountResultsLevel(ResultsScreen* screen) {
  // The step number itself says which row is counting, so the level steps have to stay
  // consecutive.
  const int32_t k = static_cast<int32_t>(screen->step - kResultsStepFirstLevel);
  ResultsBlock& r = screen->results;
  const uint32_t arrived = StepResultItem(&r.levelGainItems[k], kResultsGainStep);
  if (arrived == 0) {
    // Running points from a damaged store may sit near the 32-bit limits.
    int64_t running = int64_t(r.levelPointsStart[k]) + kResultsGainStep;
    // A running value of 1,003 becomes 3 and the shown level rises by one. At level 99 there is no
    // next level, so the value is held at 1,000 until the gain arrives.
    if (running >= kLevelPointsPerLevel) {
      if (r.levelItems[k].shownValue == kLevelMax) {
        running = kLevelPointsPerLevel;
      } else {
        running -= kLevelPointsPerLevel;
        StepResultItem(&r.levelItems[k], 1);
      }
    }
    r.levelPointsStart[k] = int32_t(std::clamp<int64_t>(running, INT32_MIN, INT32_MAX));
  } else {
    // The arriving frame adds nothing to the running points, and the stepping does not follow the
    // top-level rule of AddLevelPoints. Taking over the stored targets makes points and level end
    // on exactly what the store holds.
    r.levelPointsStart[k] = r.levelPointsTarget[k];
    r.levelItems[k].shownValue = r.levelItems[k].targetValue;
    FormatText(&r.levelItems[k], kResultsPlainFormat, r.levelItems[k].shownValue);
  }
  // StepResultItem has just written the gain in the plain format, so a gain above 0 needs its own
  // format put back.
  FormatGain(&r.levelGainItems[k]);
  SetGauge(screen, k, r.levelPointsStart[k]);
  if (arrived != 0) {
    if (!NoRewardCode()) {
      StopCue(screen);
      // Each row but the last hands a fresh cue to the next one; after the last row the choice
      // starts without the counting sound.
      if (screen->step < kResultsStepFirstLevel + kLevelRowCount - 1 && screen->cueHandle == kResultsNoCue)
        screen->cueHandle = FacadePlayCue(kResultsCountingCue);
    }
    ++screen->step;
  }
}

// Jumps the rows to their targets in one frame. Only display values change, because the store was
// already written in the constructor, and rows that had arrived stay as they are.
void FinishResultsCounting(ResultsScreen* screen) {
  ResultsBlock& r = screen->results;
  Object2D* scene = screen->sceneObject;
  ResultItem& points = r.pointsItem;
  points.mode = kResultItemCounted;
  points.shownValue = points.targetValue;
  FormatText(&points, kResultsPlainFormat, points.shownValue);
  FormatInteger(points.text, kResultsIntegerTextBytes, points.shownValue, 1, 0);
  SetObjectElementText(scene, static_cast<int32_t>(points.id), points.text);
  ResultItem& gain = r.pointsGainItem;
  gain.shownValue = gain.targetValue;
  gain.mode = kResultItemCounted;
  FormatText(&gain, kResultsPlainFormat, gain.shownValue);
  FormatInteger(gain.text, kResultsIntegerTextBytes, gain.shownValue, 1, 1);
  SetObjectElementText(scene, static_cast<int32_t>(gain.id), gain.text);
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    r.levelGainItems[k].shownValue = r.levelGainItems[k].targetValue;
    r.levelItems[k].shownValue = r.levelItems[k].targetValue;
    FormatText(&r.levelItems[k], kResultsPlainFormat, r.levelItems[k].shownValue);
    FormatGain(&r.levelGainItems[k]);
    SetGauge(screen, k, r.levelPointsTarget[k]);
  }
  // The wait leaves the finished numbers on screen for a moment before the choice. No pads are
  // read during it, so repeated presses of confirm cannot run through the choice as well.
  screen->step = kResultsStepWait;
  screen->waitFrames = kResultsSkipWaitFrames;
  screen->nextStep = kResultsStepChoice;
}

void PollResultsCountingInput(ResultsScreen* screen) {
  // The count is stepped before the pads are read, so a confirm takes effect on the next Update,
  // when the step machine meets kResultsStepSkipCounting.
  if (StepResultsSubState(screen) == 0) return;
  const PadAction action = ReadPads(screen);
  if (action == PadAction::kConfirm) {
    // Set together with the step, so the pads are no longer polled here and a second confirm
    // cannot ask for the skip again.
    screen->inputMode = 1;
    screen->pulseValue = kResultsUnitConstant;
    screen->step = kResultsStepSkipCounting;
  } else if (action != PadAction::kNone) {
    // The choice can already be moved while the numbers run, but without the move sound that
    // PollResultsChoiceInput plays.
    MoveChoice(screen, action);
  }
}

void PollResultsChoiceInput(ResultsScreen* screen) {
  // Called on each frame of the choice; it does nothing once the cue has been stopped.
  StopCue(screen);
  PadAction action = ReadPads(screen);
  // With no pad to read (the automatic match) the choice standing, the
  // first, is taken once the screen has been shown for a while.
  const uint32_t shown = uint32_t(screens_data::kUnattendedShownSeconds) * gDisplayTiming.frameRate;
  // ReadPads also answers kNone while the settle time runs or nobody presses anything, so both
  // pads must be tested as well; otherwise a player who waits would have the choice taken away.
  // The updates counted include the scene wait and the counting, so the time runs from the
  // screen's first Update.
  if (action == PadAction::kNone && ResultsPadOf(0) == nullptr && ResultsPadOf(1) == nullptr &&
      screen->updates >= shown)
    action = PadAction::kConfirm;
  if (action == PadAction::kConfirm) {
    screen->pulseValue = kResultsUnitConstant;
    screen->pulseHeld = 1;
    // Leaving the shown stage makes the next Update take its fade branch. No input is read after
    // that, so the choice stays as confirmed and the fade is started only once.
    if (screen->stage == kResultsStageShown) {
      screen->stage = kResultsStageFadingOut;
      FloatParamInitB(&screen->fade);
    }
  } else if (action != PadAction::kNone) {
    MoveChoice(screen, action);
    FacadePlayCue(kResultsMoveCue);
  }
}
