#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "screens/front_end_helpers_data.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "tools/fixtures/fighter_placement_writer.h"
#include "tools/fixtures/menu_record_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/preview_pack_writer.h"
#include "tools/fixtures/records_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

bool WriteSampleFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                     std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

namespace {

// The match session's menu entries stand behind an id whose default flags
// carry the unlock table's always-unlocked bit.
constexpr size_t kSampleMenuUnlockId = 1;
constexpr uint8_t kAlwaysUnlockedFlags = 0x08;
constexpr size_t kSampleEditUnlockId = 70;

// A small, consistent set: twenty unlock ids and the item editing's (70)
// (stage 2 behind id 15, which unlocking id 3 also unlocks), three stages,
// and modes whose first entries use each stage rule.
std::vector<fixtures::UnlockIdSpec> SampleUnlockIds() {
  std::vector<fixtures::UnlockIdSpec> ids(20);
  for (size_t i = 0; i < ids.size(); ++i) ids[i].messageId = uint16_t(30000 + i);
  ids[0].defaultFlags = 1;
  ids[kSampleMenuUnlockId].defaultFlags = kAlwaysUnlockedFlags;
  // The profile's item editing stands behind id 70, always unlocked; the
  // ids between are not defined, so they unlock nothing and show no notice.
  ids.resize(kSampleEditUnlockId + 1, fixtures::UnlockIdSpec{0, 0, 0});
  ids[kSampleEditUnlockId] = {1, kAlwaysUnlockedFlags, uint16_t(30000 + kSampleEditUnlockId)};
  return ids;
}

std::vector<fixtures::UnlockLinkSpec> SampleUnlockLinks() {
  fixtures::UnlockLinkSpec link;
  link.id = 3;
  link.linked[0] = uint16_t(records_data::kLockedStageUnlockId);
  return {link};
}

std::vector<fixtures::StageSpec> SampleStages() {
  return {{0, 1, 0, 10, 1, 11, 12},
          {0, uint8_t(records_data::kLockedStageCode), 1, 20, 1, 21, 22},
          {0, 3, 2, 30, 0, 31, 32}};
}

// A reward word of the rules, big-endian like the statics that take it.
template <typename Rules>
void PutRulesReward(Rules* rules, size_t staticsOffset, int32_t reward) {
  const size_t at = staticsOffset - GameStaticsLayout::kRules;
  for (size_t b = 0; b < 4; ++b) (*rules)[at + b] = uint8_t(uint32_t(reward) >> (24 - 8 * b));
}
constexpr bool RewardKeepsTopBits(int32_t reward) {
  for (size_t b = 0; b < 4; ++b)
    if (((uint32_t(reward) >> (8 * b)) & 0x80u) != 0) return false;
  return true;
}
static_assert(RewardKeepsTopBits(kSampleWinReward) && RewardKeepsTopBits(kSampleLossReward),
              "the set-up clears each rules byte's top bit");

std::vector<fixtures::ModeSpec> SampleModes() {
  std::vector<fixtures::ModeSpec> modes(kSampleModeCount);
  for (size_t k = 0; k < modes.size(); ++k) {
    modes[k].stageRule = uint32_t(k < 3 ? k : 0);
    modes[k].fixedStage = 1;
    modes[k].sides = {0, 1, 0, 1, 0, 1};
    // Every sample mode is a bout of two players: the entry count the
    // session summary reads its players' results by.
    modes[k].word16 = 2;
    modes[k].rules[GameStaticsLayout::kRoundMinutes - GameStaticsLayout::kRules] = kSampleRoundMinutes;
    modes[k].rules[GameStaticsLayout::kRoundCount - GameStaticsLayout::kRules] = kSampleRoundCount;
    modes[k].rules[GameStaticsLayout::kCountLimit - GameStaticsLayout::kRules] = kSampleCountLimit;
    PutRulesReward(&modes[k].rules, FlowStaticsLayout::kWinReward, kSampleWinReward);
    PutRulesReward(&modes[k].rules, FlowStaticsLayout::kLossReward, kSampleLossReward);
    // The in-game screens' display switches: the fight shows its clock,
    // both fighters' gauge panels with their banners and notices, and its
    // announcements (the knock-down count).
    for (size_t offset :
         {FlowDisplayStaticsLayout::kFirstDisplaySwitch, FlowDisplayStaticsLayout::kSecondDisplaySwitch,
          size_t(FlowStaticsLayout::kDetailSwitch), screens_data::ScreensStaticsLayout::kClockVisibleByte,
          screens_data::ScreensStaticsLayout::kPanelDisplayByte})
      modes[k].rules[offset - GameStaticsLayout::kRules] = 1;
  }
  modes[1].rules[2] = 0x81;  // a mode that fixes its rules byte
  modes[kSampleOnlineMode].rules[GameStaticsLayout::kRoundCount - GameStaticsLayout::kRules] =
      kSampleOnlineRoundCount;
  // The front end's one-on-one bout (definition 0): a position on each
  // side, so its two participants reach the match's slots.
  // The records list's bout (definition 14, which the automatic match also
  // rebuilds its slots from) is one-on-one as well.
  // A participant of side 1 stands on the side of its position within side
  // 1 (0 for the only one) and a side-0 participant on its position's code:
  // the player's position takes code 1, so that the two fight each other.
  for (size_t k : {size_t(0), kSampleRecordsListMode}) {
    modes[k].slotWords = {1, 2, 0, 0, 0, 0};
    modes[k].sides[0] = 1;
  }
  modes[0].words[2] = kSampleLadderBoutTitleText;
  modes[0].words[3] = kSampleLadderBoutNoticeText;
  return modes;
}

}  // namespace

// The front-end fighters' placement pack: the fighters either side of the
// origin, one default and one player-record appearance record, and a small
// buffer group.
std::vector<uint8_t> SamplePlacementPack() {
  fixtures::PlacementSpec placement;
  placement.pointA = {-60.0f, 0.0f, 0.0f};
  placement.pointB = {60.0f, 0.0f, 0.0f};
  placement.further = {1.0f, 1.0f};
  placement.ninthWord = 0x3f800000u;  // 1.0f
  placement.records = {{100, 0, 0, 0, 0, 0, 0, 0, 0}, {201, 0, 0, 0, 0, 0, 0, 0, 0}};
  fixtures::BufferGroupSpec group;
  group.firstWords = {1};
  group.secondWords = {2};
  group.triples = {{3, 4, 5}};
  return fixtures::WritePreviewPack({{0, "MMPS", 0, fixtures::WritePlacementPayload(placement)},
                                     {10, "MMMN", 0, fixtures::WriteBufferGroupPayload(group)}});
}

// The front-end preview's light data: a bank of one light track under the
// special light set's id, without frames.
std::vector<uint8_t> SampleLightPack() {
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({kSampleSpecialLightId, 0, 0, 0, true, {}});
  return fixtures::WriteLigxPack(fixtures::WriteMotionBank(bank));
}

std::vector<uint8_t> SampleIdRecordsPack() {
  constexpr size_t kValues = 64;
  std::vector<uint8_t> record(2 * kValues + 4, 0);
  auto put = [&](size_t index, uint16_t value) {
    record[2 * index] = uint8_t(value & 0xFF);
    record[2 * index + 1] = uint8_t(value >> 8);
  };
  put(0, kSampleStanceAction);
  put(kSampleCrossEntry, kSampleCrossAction);
  put(2, kSampleKickAction);
  put(3, kSampleGrabAction);
  put(kSampleJabEntry, kSamplePunchAction);
  put(kSampleHookEntry, kSampleHookAction);
  std::vector<fixtures::PackEntrySpec> entries;
  for (int32_t id : {kSampleAutomaticFighterId, kSampleOpponentCategory, kSampleDefaultProfileId})
    entries.push_back({uint16_t(id), fixtures::PackEntryKind::Plain, record});
  return fixtures::WritePack(entries);
}

std::vector<uint8_t> SampleIdProfilesPack() {
  std::vector<fixtures::IdRecordEntrySpec> entries;
  for (const SampleFighterName& fighter : kSampleFighterNames) {
    std::vector<uint8_t> record(IdRecordLayout::kSize, 0);
    std::memcpy(record.data() + IdRecordLayout::kName, fighter.name, std::strlen(fighter.name));
    std::memcpy(record.data() + IdRecordLayout::kSecondText, fighter.second, std::strlen(fighter.second));
    // The first fighter is open to the records list's two-player screen
    // (its state 1), in a group of its own (group 1, big-endian), so the
    // player's guest can take it beside the player's own record.
    if (fighter.id == kSampleAutomaticFighterId) {
      record[IdRecordLayout::kState] = 1;
      record[IdRecordLayout::kGroup + 1] = 1;
    }
    entries.push_back({uint16_t(fighter.id), 1, uint16_t(IdRecordLayout::kSize + 4), record});
  }
  return fixtures::WriteIdRecordPack(entries);
}

fixtures::DiscDirectorySpec SampleIdRecordsDirectory() {
  const std::string name = front_end_helpers_data::kIdRecordStorePackName;
  fixtures::DiscDirectorySpec directory{name.substr(0, name.find('/')), 0, false, 1, {}};
  directory.files.push_back({DiscIndexFileName(name.c_str()), 0, SampleIdRecordsPack()});
  // The profiles' pack shares the records' directory.
  directory.files.push_back(
      {DiscIndexFileName(front_end_helpers_data::kIdRecordTablePackName), 0, SampleIdProfilesPack()});
  return directory;
}

namespace {

// The match session's menu (the menu-entry table): the root's entry opens
// page 1, whose first entry (1500) ends the session with exit code 2; its
// second (1314) closes the fight's operation and places the fighters
// again, its third (1321) stores the record values and places them again.
std::vector<uint8_t> SampleMatchMenuPack() {
  auto entry = [](int32_t key, int32_t group, int32_t value, int32_t tag, bool last) {
    fixtures::MenuFileRecordSpec r;
    r.key = key;
    r.groupKey = group;
    r.kind = 1;
    r.tag = tag;
    r.flagId = int32_t(kSampleMenuUnlockId);
    r.options = 0x4 | (last ? 0x2 : 0x0);  // a direct value; the group's last entry
    r.params[0] = value;
    return r;
  };
  return fixtures::WriteMenuRecordPack({entry(10, 0, 1, 0, true), entry(11, 1, 1500, 10, false),
                                        entry(12, 1, kSampleMenuPlaceAgainId, 10, false),
                                        entry(13, 1, kSampleMenuStoreValuesId, 10, true)});
}

}  // namespace

fixtures::DiscDirectorySpec SampleMatchMenuDirectory() {
  char name[manager_data::kResourceSlotNameBytes] = {};
  std::snprintf(name, sizeof name, manager_data::kResourceSlotNameFormat, 0);
  const std::string path = name;
  fixtures::DiscDirectorySpec directory{path.substr(0, path.find('/')), 0, false, 1, {}};
  directory.files.push_back({DiscIndexFileName(path.c_str()), 0, SampleMatchMenuPack()});
  return directory;
}

bool WriteRecordsSample(const std::filesystem::path& folder, std::string& error) {
  return WriteSampleFile(folder / records_data::kUnlockIdTableFile,
                         fixtures::WriteUnlockIdTable(SampleUnlockIds()), error) &&
         WriteSampleFile(folder / records_data::kUnlockLinkTableFile,
                         fixtures::WriteUnlockLinkTable(SampleUnlockLinks()), error) &&
         WriteSampleFile(folder / records_data::kStageTableFile, fixtures::WriteStageTable(SampleStages()),
                         error) &&
         WriteSampleFile(folder / records_data::kModeEntriesFile, fixtures::WriteModeEntries(SampleModes()),
                         error) &&
         WriteSampleFile(folder / records_data::kModeRulesFile, fixtures::WriteModeRules(SampleModes()),
                         error) &&
         WriteSampleFile(folder / hmcl_data::kOwnerPackName, SamplePlacementPack(), error) &&
         WriteSampleFile(folder / hmcl_data::kLigxPackName, SampleLightPack(), error);
}

}  // namespace sample_data
