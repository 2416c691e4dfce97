#include <fstream>
#include <iterator>
#include <system_error>

#include "base/blob.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/game_data_members.h"
#include "match/fighter/fighter_data.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/placement_set.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// The six member files of the tables object: the pack members (3, 5 and 6)
// an empty pack, the two byte members (2 and 4) no bytes; the rule set's
// record tables (member 1) hold the first category's ladder (below).
bool WriteGameDataMemberFiles(const std::filesystem::path& folder, std::string& error) {
  const std::vector<uint8_t> emptyPack = fixtures::WritePack({});
  for (size_t m = 0; m < std::size(game_data_files::kMemberFiles); ++m) {
    const bool bytes = m == 1 || m == 3;
    std::vector<uint8_t> contents = bytes ? std::vector<uint8_t>{} : emptyPack;
    if (m == 0) contents = SampleRuleTables();
    if (!WriteSampleFile(folder / game_data_files::kMemberFiles[m], contents, error)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> SampleRuleTables() {
  // Entry 0 (the front end's first category): one rule record, rank 1, the
  // second placeholder fighter as the opponent; every chance 0.
  std::vector<uint8_t> entry(kRecordTableEntryHeaderBytes + kRecordTableRecordBytes, 0);
  StoreBE32(entry.data(), 0);
  StoreBE32(entry.data() + 4, 1);
  uint8_t* record = entry.data() + kRecordTableEntryHeaderBytes;
  StoreBE32(record + kSampleRuleRankOffset, 1);
  StoreBE32(record + kSampleRuleKeyOffset, uint32_t(kSampleOpponentCategory));
  return fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, entry}});
}

std::vector<uint8_t> SampleMoveTable() {
  fixtures::TableAEntrySpec punch;
  punch.id = kSamplePunchAction;
  punch.listKind = 1;
  punch.totalDamage = kSamplePunchDamage;
  punch.flagFrame = kSamplePunchFlagFrame;
  punch.clearFrame = kSamplePunchClearFrame;
  punch.limbFlags[1] = 1;
  return fixtures::WriteTableAFile({punch});
}

std::vector<uint8_t> SampleFighterFigure() {
  fixtures::ModelNodeDataSpec figure;
  // Every bone of the fighters' bone table, each hung from the hips (bone
  // 0) at its place in a standing guard: the body up the middle, the legs
  // below, the arms at the sides of the chest, the punching arm's chain
  // (its shoulder first) reaching forward (-Z, where a fighter looks).
  for (const FighterBoneRow* row = kFighterBoneTable; row->slotA != -1; ++row) {
    fixtures::ModelBoneSpec bone;
    bone.name = row->boneName;
    bone.parent = row == kFighterBoneTable ? -1 : 0;
    const SampleBonePlace place = SampleFighterBonePlace(row->slotB);
    for (int k = 0; k < 3; ++k) bone.translation[k] = place.at[k];
    figure.bones.push_back(bone);
  }
  return fixtures::WriteModelDataFile(figure);
}

SampleBonePlace SampleFighterBonePlace(int32_t slot) {
  switch (slot) {
    case 0:  // the hips, the figure's root
      return {{0.0f, kSampleHipHeight, 0.0f}};
    case 1:
    case 2:
    case 18:  // the spine
      return {{0.0f, 20.0f + 5.0f * float(slot % 3), 0.0f}};
    case 3:  // the neck
      return {{0.0f, 45.0f, 0.0f}};
    case 4:
    case 22:  // the head
      return {{0.0f, 55.0f, 0.0f}};
    case 10:
    case 11:
    case 12:
    case 19:
    case 24:  // the punching arm, shoulder to fist
      return {{-15.0f, 40.0f, -kSampleArmReach}};
    case 5:
    case 6:
    case 7:
    case 15:
    case 23:  // the other arm, held at the chest
      return {{15.0f, 40.0f, -10.0f}};
    case 8:
    case 9:
    case 16:
    case 17:  // the one leg
      return {{10.0f, -45.0f, 0.0f}};
    case 13:
    case 14:
    case 20:
    case 21:  // the other leg
      return {{-10.0f, -45.0f, 0.0f}};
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
bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error) {
  if (!WriteGameDataMemberFiles(folder, error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kMoveTableFile, SampleMoveTable(), error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kFighterFigureFile, SampleFighterFigure(), error))
    return false;
  if (!WriteSampleFile(folder / kPlacementDataFile, SamplePlacementData(), error)) return false;
  const std::filesystem::path path = folder / game_data_files::kTablesPack;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::vector<uint8_t> bytes = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sample_data
