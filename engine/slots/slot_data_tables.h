// The game data's table object as the slot library reads it (the game data
// holder, reached through a program-wide pointer that is null while no game
// data is loaded): the item table and the tables of the evaluation and the
// valuations, and the fighters' condition tables. The task code that loads
// the game data owns it; these are the tables the slot library and the match
// read.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/game_data_records.h"
#include "engine/slots/slot_types.h"

// A table descriptor {word, row count, rows}.
template <typename Row>
struct SlotDataTable {
  uint32_t word;
  int32_t count;
  const Row* rows;
};

struct LevelModifierRecord {
  int32_t threshold;
  float values[20];  // values[w] is word w; word 0 is the threshold
};

// A ratio-bonus row: the ratio's bounds, a multiplier, and what the row adds
// to the totals' statistics, in the order the statistic lists below give.
inline constexpr int32_t kRatioBonusAStats[4] = {2, 6, 5, 8};
inline constexpr int32_t kRatioBonusBStats[2] = {10, 9};

struct RatioBonusRowA {
  int32_t low, high, multiplierPercent;
  int32_t statBonus[4];  // added to statistics kRatioBonusAStats
};
static_assert(sizeof(RatioBonusRowA) == 7 * 4);

struct RatioBonusRowB {
  int32_t low, high, multiplierPercent;
  int32_t statBonus[2];  // added to statistics kRatioBonusBStats
  int32_t stat3Percent;
};
static_assert(sizeof(RatioBonusRowB) == 6 * 4);
static_assert(offsetof(RatioBonusRowB, stat3Percent) == 20);

// A level-table row (40 bytes), addressed by a number n as row max(n - 1, 0).
// The slot evaluation reads `rates`; the fighters' condition reads the rest.
struct LevelRateRow {
  float rates[5];
  float costScale;       // byte 20: the action cost's level scale
  float levelFactor;     // byte 24: the damage's level factor
  float thresholdScale;  // byte 28: the condition threshold's scale (first row)
  uint32_t entryWord;    // byte 32: the condition's second data word
  float fatigueFactor;   // byte 36: the fatigue amount's factor
};
static_assert(sizeof(LevelRateRow) == 40);

// A row of the condition's random pause table: one chance in hundredths of a
// percent per control level 0..4, then the short pause's chance in percent.
struct ConditionPauseRow {
  float chanceByLevel[5];
  float shortChance;
  float spare;
};
static_assert(sizeof(ConditionPauseRow) == 28);

// A style-table row (12 bytes, indexed by the style code).
struct StyleTableRow {
  int16_t leadingSpare;
  int16_t factor;  // byte 2: the style factor before its scale
  int16_t middleSpares[3];
  int16_t captionId;  // byte 10
};
static_assert(sizeof(StyleTableRow) == 12);

// The per-character condition record: the ten part records' data, the rates
// and the two words (written into the condition by FillConditionFromData).
struct ConditionPartData {
  float value;  // current and maximum
  float gaugeShare;
  uint32_t wordA;
  float valueA;
  float valueB;
  uint32_t words[6];
};
struct ConditionRecord {
  int32_t category;  // the actor's id / 100
  int32_t slot;      // the actor's slot index
  ConditionPartData parts[10];
  float rates[7];  // rate 0, 1, 2, 3, 5, 6, 7
  uint32_t dataWordA;
  uint32_t dataWordB;
};
// The fighters' condition records travel in the game data pack under an id
// its loader leaves free, so they load with the other numeric tables.
// Stored little-endian: a leading word and the record count, then per
// record its fields in the order above (category, slot, the ten parts each
// value, share, word, two values and six words, the seven rates, the two
// words): 484 bytes.
inline constexpr uint32_t kGameDataConditionEntry = 6;
inline constexpr size_t kConditionRecordBytes = 484;

// Rate rows: byte 2 + g is the signed rate of grade g (0..4).
struct SlotRateRow {
  uint8_t bytes[16];
};
struct SlotRateRows {
  int32_t count;
  const SlotRateRow* rows;
};

// Element of the rating's element table: six halfwords.
struct SlotElement {
  int16_t halfwords[6];
};

// A preset: a count byte and that many member records {item id, spare,
// slot number in the third byte}.
struct SlotPresetMember {
  uint16_t itemId;
  uint8_t slot;
  uint8_t spare;
};
struct SlotPreset {
  uint32_t key;
  uint8_t count;
  const SlotPresetMember* members;
};

// A shake curve of the match camera: a first word, then 99 steps.
struct ShakeCurveRecord {
  uint32_t word;
  float values[99];
};
static_assert(sizeof(ShakeCurveRecord) == 400);

// 12 bytes: an event code, the category (0..5) whose total receives the
// points, the points and the key of the fighter's event log.
struct EventScoringEntry {
  int16_t eventCode;
  uint16_t category;
  int32_t points;
  int32_t logKey;
};
inline constexpr size_t kEventScoringEntryBytes = 12;

// 20 bytes: the event code whose count is scored, the result category
// (0..4), the points per count, the cap on the count, winner-only (1), four
// reserved bytes.
struct ResultScoringEntry {
  int16_t eventCode;
  int16_t category;
  int32_t pointsPerCount;
  uint32_t countCap;
  int32_t winnerOnly;
};
inline constexpr size_t kResultScoringEntryBytes = 20;

// 84 bytes: five groups of three base values (outcome won, lost, no
// winner), then the bonus by grade 0..5.
struct GrowthRecord {
  float baseValues[15];
  float gradeBonus[6];
};
inline constexpr size_t kGrowthRecordBytes = 84;

// 12 bytes: the fighter choice screen's status message of one status code,
// its text id in the last two bytes.
struct ChoiceCodeTextRow {
  uint8_t leading[10];
  uint16_t textId;
};

// The one object of the game's numeric tables (`SlotDataTables`). Its own
// fields come first, in their order: the tables of the game data pack
// (LoadGameDataTables, game_data_tables.h) and the six member objects. The
// named tables after them are the readers' views of the loaded tables (set
// by LoadGameDataTables, cleared by the reset; tests may set them directly).
// The rule set's current rule entry: its third word names the entry's
// break rule record (game data, big-endian words; its size kept beside it).
struct RuleSetEntry {
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  const uint8_t* breakRuleRecord = nullptr;
  uint32_t breakRuleBytes = 0;
};

struct SlotDataTables {
  SlotDataTable<LevelTableRecord>* levelTable = nullptr;          // the level table
  uint8_t blocks[kGameDataBlockCount][kGameDataBlockBytes] = {};  // entries 1-4, as stored
  SlotDataTable<LevelRateRow>* levelRateTable = nullptr;
  SlotDataTable<LevelModifierRecord>* levelModifierTable = nullptr;
  SlotDataTable<GrowthRecord>* growthTable = nullptr;
  SlotDataTable<SixFloatRecord>* sixFloatTable = nullptr;
  SlotDataTable<float>* screenSetAFloats = nullptr;
  SlotDataTable<GappedFloatRecord>* gappedFloatTable = nullptr;
  RecordTableSet recordTableSet{};
  GameDataRawCounted* styleCodeRecords = nullptr;
  SlotDataTable<RatioBonusRowA>* ratioBonusTableA = nullptr;
  SlotDataTable<RatioBonusRowB>* ratioBonusTableB = nullptr;
  GameDataSizedTable* rateRecordTable = nullptr;
  SlotDataTable<ResultScoringRecord>* resultScoringTable = nullptr;
  SlotDataTable<EventScoringRecord>* eventScoringTable = nullptr;
  SlotDataTable<uint32_t>* playerRecordWords = nullptr;
  SlotDataTable<GameDataWordPair>* playerRecordPairsA = nullptr;
  SlotDataTable<GameDataWordPair>* playerRecordPairsB = nullptr;
  SlotDataTable<GameDataWordPair>* playerRecordPairsC = nullptr;
  SlotDataTable<EngagementStepRecord>* engagementStepTable = nullptr;
  TransitionBlock* transitionBlock = nullptr;
  SlotDataTable<int32_t>* slotValueTable = nullptr;
  DataPairTable* pairTable = nullptr;
  SlotDataTable<float>* divisorTable = nullptr;
  StageRecordBlock stageRecordBlock{};
  RecordGrid recordGrid{};
  RecordArray pairKeyRecords{0, nullptr, kPairKeyRecordBytes};  // the pair-key (rule) records
  RecordArray wideRecords{0, nullptr, kWideRecordBytes};
  ResourcePair modelResources{};
  const RuleSetEntry* currentRuleEntry = nullptr;  // no field of the tables sets it

  SlotTable itemTable;
  const SlotDataTable<int32_t>* valueTable = nullptr;
  const SlotRateRows* rateRows = nullptr;
  const SlotDataTable<LevelModifierRecord>* levelModifiers = nullptr;
  const SlotDataTable<RatioBonusRowA>* ratioBonusA = nullptr;
  const SlotDataTable<RatioBonusRowB>* ratioBonusB = nullptr;
  const SlotDataTable<LevelRateRow>* levelRates = nullptr;
  const SlotDataTable<SlotElement>* elementTable = nullptr;
  const SlotDataTable<SlotPreset>* presets = nullptr;
  // The fighters' condition tables. The grade tables are the data of two
  // loaded tables read as floats: A table 13's records (its first record's
  // first three floats), B table 0's (the float at byte 4 of its rows 1..3).
  const SlotDataTable<float>* gradeTableA = nullptr;  // floats at data bytes 0, 4, 8 used
  const SlotDataTable<float>* gradeTableB = nullptr;  // floats at data bytes 24, 44, 64 used
  const SlotDataTable<ConditionPauseRow>* pauseTable = nullptr;
  const SlotDataTable<uint8_t>* pauseJitterTable = nullptr;  // 256 bytes, walked by a byte cursor
  const SlotDataTable<StyleTableRow>* styleTable = nullptr;
  const SlotDataTable<float>* recoveryCoefficients = nullptr;  // entries 0, 3, 4, 5 used
  const SlotDataTable<ConditionRecord>* conditionRecords = nullptr;
  const SlotDataTable<ShakeCurveRecord>* shakeCurves = nullptr;  // numbered from 1
  // `ChoiceCodeTextTable`: row i the status message of status code i.
  const SlotDataTable<ChoiceCodeTextRow>* choiceCodeTexts = nullptr;
  // The bout's scoring and growth tables, read from their big-endian images
  // (a signed 32-bit entry count, then the entries).
  std::vector<EventScoringEntry> eventScoring;
  std::vector<ResultScoringEntry> resultScoring;
  std::vector<GrowthRecord> growth;
  // Storage of the views converted from stored bytes (entries 16, 19, 1-4).
  std::vector<StyleTableRow> styleRows;
  SlotDataTable<StyleTableRow> styleView{};
  std::vector<SlotRateRow> rateRowStore;
  SlotRateRows rateRowView{};
  std::vector<ShakeCurveRecord> shakeCurveStore;
  SlotDataTable<ShakeCurveRecord> shakeCurveView{};
  // The presets read from the pack (entry kGameDataPresetEntry), their
  // members in one array.
  std::vector<SlotPreset> presetStore;
  std::vector<SlotPresetMember> presetMemberStore;
  SlotDataTable<SlotPreset> presetView{};
  // The grade tables' floats, copied from the bytes of tables 13 and 0.
  std::vector<float> gradeFloatsA, gradeFloatsB;
  SlotDataTable<float> gradeViewA{}, gradeViewB{};
  // The condition records read from the pack (entry kGameDataConditionEntry).
  std::vector<ConditionRecord> conditionRecordStore;
  SlotDataTable<ConditionRecord> conditionRecordView{};
};

extern SlotDataTables* gSlotDataTables;

// The boot's creator and destroyer of the object are CreateGameDataTables
// and DeleteGameDataTables (engine/slots/game_data_tables.h).

// The first levelModifiers row whose threshold is at least the value
// limited to 0..100; null when no row qualifies.
const LevelModifierRecord* ClampedSearch(const SlotDataTables* tables, int32_t value);
// Row max(index - 1, 0) of levelRates, at most the last row; null without
// rows. The game data's name of the same look-up is GetTable10Record.
const LevelRateRow* GetActorWordAEntry(const SlotDataTables* tables, int32_t index);
// The preset of the key (group 0, subgroup 0), or null.
const SlotPreset* CountSelections(const SlotDataTables* tables, uint32_t key);

// Read the tables from their images: the count is bounded by the entries the
// bytes hold (a negative count is no entry). False when the image is
// shorter than its count word.
bool LoadEventScoringTable(SlotDataTables* object, ByteView image);
bool LoadResultScoringTable(SlotDataTables* object, ByteView image);
// Growth records follow one another without a count.
bool LoadGrowthTable(SlotDataTables* object, ByteView image);

// The growth record of the 1-based id (0 or below: the first); null when the
// table is empty or the id is past its end.
const GrowthRecord* GetGrowthRecord(const SlotDataTables* object, int32_t id);
