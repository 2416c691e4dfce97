#include <algorithm>
#include <iterator>

#include "base/blob.h"
#include "engine/foundation/action_banks.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/game_data_members.h"
#include "match/fighter/fighter_data.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/placement_set.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_move_list.h"

namespace sample_data {

namespace {

// The six member files of the tables object: the pack members 5 and 6 an
// empty pack, the two byte members (2 and 4) no bytes; the rule set's
// record tables (member 1) hold the first category's ladder and its record
// grid (member 3) one cell (below).
bool WriteGameDataMemberFiles(const std::filesystem::path& folder, std::string& error) {
  const std::vector<uint8_t> emptyPack = fixtures::WritePack({});
  for (size_t m = 0; m < std::size(game_data_files::kMemberFiles); ++m) {
    const bool bytes = m == 1 || m == 3;
    std::vector<uint8_t> contents = bytes ? std::vector<uint8_t>{} : emptyPack;
    if (m == 0) contents = SampleRuleTables();
    if (m == 2) contents = SampleRecordGrid();
    if (!WriteSampleFile(folder / game_data_files::kMemberFiles[m], contents, error)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> SampleRuleTables() {
  // Entry 0 (the front end's first category): the ladder's rule records in
  // order, each rank its place; every chance 0.
  static_assert(kSampleLastOpponentCategory == kSampleAutomaticFighterId);
  constexpr size_t kRecords = std::size(kSampleLadderOpponents);
  std::vector<uint8_t> entry(kRecordTableEntryHeaderBytes + kRecords * kRecordTableRecordBytes, 0);
  StoreBE32(entry.data(), 0);
  StoreBE32(entry.data() + 4, uint32_t(kRecords));
  for (size_t k = 0; k < kRecords; ++k) {
    uint8_t* record = entry.data() + kRecordTableEntryHeaderBytes + k * kRecordTableRecordBytes;
    StoreBE32(record + kSampleRuleRankOffset, uint32_t(k + 1));
    StoreBE32(record + kSampleRuleKeyOffset, uint32_t(kSampleLadderOpponents[k]));
  }
  return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, entry}});
}

std::vector<uint8_t> SampleRecordGrid() {
  // A cell is a pack of its entries and one closing entry that is not one.
  std::vector<uint8_t> entry(kGridEntryHeaderBytes + size_t(kSampleGridRecords) * kGridRecordBytes, 0);
  entry[0] = kSampleGridRecords;
  StoreLE16(entry.data() + 2, kSampleGridEntryValue);
  const std::vector<uint8_t> cell = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Plain, entry}, {1, fixtures::PackEntryKind::Plain, {0, 0, 0, 0}}});
  return fixtures::WritePack({{kGridKeyTable[0][0], fixtures::PackEntryKind::Plain, cell}});
}

std::vector<fixtures::TableAEntrySpec> SampleMoveTableEntries() {
  fixtures::TableAEntrySpec punch;
  punch.id = kSamplePunchAction;
  punch.nameTextId = uint16_t(SampleAttackNameText(kSamplePunchAction));
  punch.listKind = 1;
  punch.totalDamage = kSamplePunchDamage;
  punch.ceilingDamage = kSamplePunchCeilingDamage;
  punch.part3Damage = kSamplePunchPart3Damage;
  punch.part4Damage = kSamplePunchPart4Damage;
  punch.flagFrame = kSamplePunchFlagFrame;
  punch.clearFrame = kSamplePunchClearFrame;
  punch.limbFlags[1] = 1;
  punch.startFrame = kSamplePunchChainStartFrame;
  punch.endFrame = kSamplePunchChainEndFrame;
  // The motion preview's record: the director actor's motion, listed by no
  // category list either.
  fixtures::TableAEntrySpec preview;
  preview.id = kSamplePreviewMotionAction;
  preview.listKind = 1;
  // The kick's and the grab's attacks (sample_moves.h): the kick on the
  // second leg's sphere, the grab on the punching arm's.
  fixtures::TableAEntrySpec kick;
  kick.id = kSampleKickAction;
  kick.nameTextId = uint16_t(SampleAttackNameText(kSampleKickAction));
  kick.listKind = 1;
  kick.totalDamage = kSampleKickDamage;
  kick.ceilingDamage = kSampleKickCeilingDamage;
  kick.part3Damage = kSampleKickPart3Damage;
  kick.part4Damage = kSampleKickPart4Damage;
  kick.flagFrame = kSampleKickFlagFrame;
  kick.clearFrame = kSampleKickClearFrame;
  kick.limbFlags[3] = 1;
  fixtures::TableAEntrySpec grab;
  grab.id = kSampleGrabAction;
  grab.nameTextId = uint16_t(SampleAttackNameText(kSampleGrabAction));
  grab.listKind = 1;
  grab.totalDamage = kSampleGrabDamage;
  grab.flagFrame = kSampleGrabFlagFrame;
  grab.clearFrame = kSampleGrabClearFrame;
  grab.limbFlags[1] = 1;
  // The follow-up and the hook (sample_moves.h): the punching arm's spheres
  // over their later windows, their damage.
  fixtures::TableAEntrySpec cross;
  cross.id = kSampleCrossAction;
  cross.nameTextId = uint16_t(SampleAttackNameText(kSampleCrossAction));
  cross.listKind = 1;
  cross.totalDamage = kSampleCrossDamage;
  cross.ceilingDamage = kSampleCrossCeilingDamage;
  cross.part3Damage = kSampleCrossPart3Damage;
  cross.part4Damage = kSampleCrossPart4Damage;
  cross.flagFrame = kSampleCrossFlagFrame;
  cross.clearFrame = kSampleCrossClearFrame;
  cross.limbFlags[1] = 1;
  fixtures::TableAEntrySpec hook = cross;
  cross.startFrame = kSampleCrossChainStartFrame;
  cross.endFrame = kSampleCrossChainEndFrame;
  hook.id = kSampleHookAction;
  hook.nameTextId = uint16_t(SampleAttackNameText(kSampleHookAction));
  hook.totalDamage = kSampleHookDamage;
  hook.ceilingDamage = kSampleHookCeilingDamage;
  hook.part3Damage = kSampleHookPart3Damage;
  hook.part4Damage = kSampleHookPart4Damage;
  hook.flagFrame = kSampleHookFlagFrame;
  hook.clearFrame = kSampleHookClearFrame;
  std::vector<fixtures::TableAEntrySpec> entries = {punch, preview, kick, grab, cross, hook};
  for (const SampleListedMove& m : kSampleListedMoves) {
    fixtures::TableAEntrySpec listed;
    listed.id = m.id;
    listed.category = m.category;
    listed.lookupKey = m.lookupKey;
    listed.nameTextId = uint16_t(m.nameText);
    entries.push_back(listed);
  }
  for (const SampleCatalogueMove& m : kSampleCatalogueMoves) {
    fixtures::TableAEntrySpec move;
    move.id = m.id;
    move.category = kSampleCatalogueMoveCategory;
    move.nameTextId = uint16_t(m.nameText);
    move.requirements = m.requirements;
    entries.push_back(move);
  }
  return entries;
}

std::vector<uint8_t> SampleMoveTable() { return fixtures::WriteTableAFile(SampleMoveTableEntries()); }

std::vector<ConditionRecord> SampleConditionRecords() {
  std::vector<ConditionRecord> records;
  for (uint32_t fighter = 0; fighter < kSampleFighterCount; ++fighter) {
    ConditionRecord r{};
    r.category = kSampleConditionCategory;
    r.slot = int32_t(fighter);
    for (int32_t part : kSampleConditionParts) {
      r.parts[part].value = kSampleConditionPartValue;
      r.parts[part].gaugeShare = kSampleGaugeShare;
      r.parts[part].valueB = part == kSampleOpenPart ? kSampleConditionOpenDefence : kSampleConditionDefence;
    }
    for (ConditionPartData& part : r.parts) part.wordA = fighter;
    for (int32_t part : {3, 4, 5, 6}) r.parts[part].valueA = kSampleConditionAttack;
    for (float& rate : r.rates) rate = 1.0f;
    r.rates[kSampleWindRate] = kSampleWindRecovery;
    records.push_back(r);
  }
  return records;
}

std::vector<SampleBlowWords> SampleActionRecordWords() {
  std::vector<SampleBlowWords> words = {kSampleStanceWords};
  words.insert(words.end(), std::begin(kSampleBlowWords), std::end(kSampleBlowWords));
  std::sort(words.begin(), words.end(),
            [](const SampleBlowWords& a, const SampleBlowWords& b) { return a.action < b.action; });
  return words;
}

std::vector<uint8_t> SampleActionBanks() {
  // One bank: its header (record size, record count), the records sorted by
  // id, no event items; word A at byte 4, word B at 6, word C at 14.
  const std::vector<SampleBlowWords> words = SampleActionRecordWords();
  std::vector<uint8_t> bank(kActionBankHeaderSize + words.size() * kActionRecordSize, 0);
  StoreLE32(bank.data(), kActionRecordSize);
  StoreLE32(bank.data() + 4, uint32_t(words.size()));
  for (size_t i = 0; i < words.size(); ++i) {
    uint8_t* record = bank.data() + kActionBankHeaderSize + i * kActionRecordSize;
    StoreLE16(record, words[i].action);
    StoreLE16(record + 4, words[i].power);
    StoreLE16(record + 6, words[i].stance);
    StoreLE16(record + 14, words[i].stanceHeld);
  }
  return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, bank}});
}

namespace {

// The figure's bone of slot B `slot`: its index in the bone table's order.
int32_t FigureBoneOfSlot(int32_t slot) {
  int32_t index = 0;
  for (const FighterBoneRow* row = kFighterBoneTable; row->slotA != -1; ++row, ++index)
    if (row->slotB == slot) return index;
  return -1;
}

// The body's boxes: a part's box about its bone's rest place, the size of
// that part of the body, and the piece of the fighter it belongs to (its
// colour): the skin, the trunks or the gloves. Offsets and sizes are given
// upright (y up); the figure turns them into the world's y.
enum class Piece { kSkin, kTrunks, kGloves };
struct FigurePart {
  int32_t slot;
  float offset[3];  // of the box's centre from the bone
  float half[3];
  Piece piece;
};
constexpr FigurePart kFigureParts[] = {
    {0, {0.0f, 0.0f, 0.0f}, {16.0f, 10.0f, 10.0f}, Piece::kTrunks},  // the hips
    {1, {0.0f, 8.0f, 0.0f}, {18.0f, 16.0f, 10.0f}, Piece::kSkin},    // the chest
    {4, {0.0f, 0.0f, 0.0f}, {9.0f, 11.0f, 10.0f}, Piece::kSkin},     // the head
    // The punching arm: the upper arm from the shoulder to the guard, the
    // glove in front of it; the punch carries both forward.
    {11, {0.0f, 0.0f, 9.0f}, {5.0f, 5.0f, 11.0f}, Piece::kSkin},
    {19, {0.0f, 0.0f, -2.0f}, {6.0f, 6.0f, 6.0f}, Piece::kGloves},
    // The guarding arm, held at the chest.
    {5, {0.0f, -4.0f, 2.0f}, {5.0f, 12.0f, 6.0f}, Piece::kSkin},
    {15, {0.0f, 2.0f, -4.0f}, {6.0f, 6.0f, 6.0f}, Piece::kGloves},
    {8, {0.0f, 0.0f, 0.0f}, {7.0f, 44.0f, 7.0f}, Piece::kSkin},  // the legs
    {13, {0.0f, 0.0f, 0.0f}, {7.0f, 44.0f, 7.0f}, Piece::kSkin},
};

// An upright place (y up) in the world's y.
SampleBonePlace WorldPlace(float x, float up, float z) { return {{x, SampleHeight(up), z}}; }

// A node data file with every bone of the fighters' bone table, each hung
// from the hips (bone 0) at its place in a standing guard (the body up the
// middle, the legs below, the arms in front of the chest, the punching
// arm's chain, its shoulder first, nearer the opponent: -Z, where a fighter
// looks), and the boxes of the pieces `pieces` holds, each in its colour.
// The boxes lie where their bones rest: the hips' place, then the bone's
// place from the hips; each grows by `margin` on every side.
struct PieceColour {
  Piece piece;
  const float* colour;
};
std::vector<uint8_t> FigureFile(std::initializer_list<PieceColour> pieces, float margin = 0.0f) {
  fixtures::ModelNodeDataSpec figure;
  for (const FighterBoneRow* row = kFighterBoneTable; row->slotA != -1; ++row) {
    fixtures::ModelBoneSpec bone;
    bone.name = row->boneName;
    bone.parent = row == kFighterBoneTable ? -1 : 0;
    const SampleBonePlace place = SampleFighterBonePlace(row->slotB);
    for (int k = 0; k < 3; ++k) bone.translation[k] = place.at[k];
    figure.bones.push_back(bone);
  }
  const SampleBonePlace hips = SampleFighterBonePlace(0);
  for (const FigurePart& part : kFigureParts) {
    const float* colour = nullptr;
    for (const PieceColour& p : pieces)
      if (p.piece == part.piece) colour = p.colour;
    const int32_t bone = FigureBoneOfSlot(part.slot);
    if (colour == nullptr || bone < 0) continue;
    const SampleBonePlace place = SampleFighterBonePlace(part.slot);
    const float from = part.slot == 0 ? 0.0f : 1.0f;  // the hips' own place is the figure's
    SampleBox box{
        {place.at[0] + part.offset[0], from * hips.at[1] + place.at[1] + SampleHeight(part.offset[1]),
         place.at[2] + part.offset[2]},
        {part.half[0] + margin, part.half[1] + margin, part.half[2] + margin},
        {colour[0], colour[1], colour[2], colour[3]},
        bone};
    fixtures::ModelBatchSpec batch = SampleBoxBatch(box);
    batch.selectionKey = part.piece == Piece::kTrunks   ? kSampleTrunksPlace
                         : part.piece == Piece::kGloves ? kSampleGlovesPlace
                                                        : 0;
    figure.batches.push_back(std::move(batch));
  }
  return fixtures::WriteModelDataFile(figure);
}

}  // namespace

std::vector<uint8_t> SampleFighterFigure() {
  return FigureFile({{Piece::kSkin, kSampleSkinColour},
                     {Piece::kTrunks, kSampleItemWhite},
                     {Piece::kGloves, kSampleItemWhite}});
}

std::vector<uint8_t> SampleFighterParts() {
  const float m = kSamplePartMargin;
  return fixtures::WritePack({{kSampleBodyPartKey, fixtures::PackEntryKind::Plain,
                               FigureFile({{Piece::kSkin, kSampleSkinColour}}, m)},
                              {kSampleTrunksPartKey, fixtures::PackEntryKind::Zlib,
                               FigureFile({{Piece::kTrunks, kSampleItemWhite}}, m)},
                              {kSampleGlovesPartKey, fixtures::PackEntryKind::Plain,
                               FigureFile({{Piece::kGloves, kSampleItemWhite}}, m)}});
}

SampleBonePlace SampleFighterBonePlace(int32_t slot) {
  switch (slot) {
    case 0:  // the hips, the figure's root
      return WorldPlace(0.0f, kSampleHipHeight, 0.0f);
    case 1:
    case 2:
    case 18:  // the spine
      return WorldPlace(0.0f, 20.0f + 5.0f * float(slot % 3), 0.0f);
    case 3:  // the neck
      return WorldPlace(0.0f, 45.0f, 0.0f);
    case 4:
    case 22:  // the head
      return WorldPlace(0.0f, 55.0f, 0.0f);
    case 10:
    case 11:
    case 12:
    case 19:
    case 24:  // the punching arm, shoulder to fist, in its guard
      return WorldPlace(-15.0f, 40.0f, -kSampleGuardReach);
    case 5:
    case 6:
    case 7:
    case 15:
    case 23:  // the other arm, held at the chest
      return WorldPlace(15.0f, 40.0f, -10.0f);
    case 8:
    case 9:
    case 16:
    case 17:  // the one leg
      return WorldPlace(10.0f, -45.0f, 0.0f);
    case 13:
    case 14:
    case 20:
    case 21:  // the other leg
      return WorldPlace(-10.0f, -45.0f, 0.0f);
    default:
      return {{0.0f, 0.0f, 0.0f}};
  }
}

std::vector<uint8_t> SamplePlacementData() {
  // The header (a word, the count), then one record: its word, entry 0 and 1
  // naming the first two actors of no placing role (the fighters), the other
  // five entries nobody.
  std::vector<uint8_t> bytes(kPlacementHeaderBytes + kPlacementRecordBytes, 0);
  StoreLE32(bytes.data() + 4, 1);
  uint8_t* record = bytes.data() + kPlacementHeaderBytes;
  for (int32_t k = 0; k < 2; ++k) {
    uint8_t* e = record + 4 + size_t(k) * kPlacementEntryBytes;
    e[0] = 1;
    const int16_t z = k == 0 ? int16_t(-kSampleFighterStartZ) : kSampleFighterStartZ;
    StoreLE16(e + 8, uint16_t(z));
    StoreLE16(e + 10, uint16_t(kSampleFighterStartAngle[k]));
  }
  return bytes;
}

// The game data tables pack: a few rows in every table; the member files,
// the move table and the placement data.
std::vector<fixtures::GameDataPresetRow> SampleItemSets() {
  std::vector<fixtures::GameDataPresetRow> sets;
  for (int32_t n = 0; n < set_b_data::kSetShopEntries; ++n) {
    fixtures::GameDataPresetRow set{uint32_t(set_b_data::kSetShopIds[n]), {}};
    for (int32_t slot = kSampleCatalogueFirstSlot; slot <= kSampleCatalogueLastSlot; ++slot)
      set.members.push_back(
          {SampleCatalogueItemId(0, slot, n % kSampleCatalogueItemsPerCell), uint8_t(slot)});
    sets.push_back(set);
  }
  // The template a record started anew takes: the starting set's items.
  fixtures::GameDataPresetRow starting{uint32_t(screen_set_common_data::kNewRecordCode), {}};
  for (int32_t slot = kSampleCatalogueFirstSlot; slot <= kSampleCatalogueLastSlot; ++slot)
    starting.members.push_back({SampleCatalogueItemId(0, slot, 0), uint8_t(slot)});
  sets.push_back(starting);
  return sets;
}

bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error) {
  if (!WriteGameDataMemberFiles(folder, error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kMoveTableFile, SampleMoveTable(), error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kActionBanksFile, SampleActionBanks(), error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kFighterFigureFile, SampleFighterFigure(), error))
    return false;
  if (!WriteSampleFile(folder / game_data_files::kFighterPartsFile, SampleFighterParts(), error))
    return false;
  if (!WriteSampleFile(folder / kPlacementDataFile, SamplePlacementData(), error)) return false;
  fixtures::GameDataPackSpec pack = fixtures::SampleGameDataSpec();
  pack.presets = SampleItemSets();
  pack.conditionRecords = SampleConditionRecords();
  // A blow's wind: its power, whatever the fighter's level (the level
  // rows' cost scale).
  for (fixtures::GameDataLevelRow& row : pack.levelRateTable)
    row.floats[kSampleLevelCostScale] = kSampleBlowCostScale;
  pack.slotValueTable.assign(std::begin(kSampleGradeValues), std::end(kSampleGradeValues));
  // Table 13's first record holds the condition's grade table A: the
  // blows' grade shares (sample_moves.h), the rest of the record unread.
  pack.sixFloatTable = {
      {kSampleGradeShares[0], kSampleGradeShares[1], kSampleGradeShares[2], 0.0f, 0.0f, 0.0f}};
  // The engagement's gauge (sample_count.h): its levels and its decay, and
  // the points of a turn of the stick.
  pack.engagementStepTable = {
      {kSampleGaugeLevelStep, kSampleGaugeLevelStep, kSampleGaugeLevelStep, kSampleGaugeLevelStep},
      {kSampleGaugeDecayStep, kSampleGaugeDecayStep, kSampleGaugeDecayStep, kSampleGaugeDecayStep}};
  for (uint32_t before = 0; before < 8; ++before)
    for (uint32_t after = 0; after < 8; ++after)
      pack.block27Tail[before * 8 + after] = SampleGaugeTransitionPoints(before, after);
  pack.eventScoringTable.push_back(
      {kSampleSettleEvent, kSampleSettleCategory, kSampleSettlePoints, int32_t(kSampleSettleNoticeText)});
  return WriteSampleFile(folder / game_data_files::kTablesPack, fixtures::WriteGameDataPack(pack), error);
}

}  // namespace sample_data
