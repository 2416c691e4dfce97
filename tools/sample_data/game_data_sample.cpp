#include <fstream>
#include <iterator>
#include <system_error>

#include "base/blob.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/game_data_members.h"
#include "tools/fixtures/game_data_writer.h"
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

// The game data tables pack: a few rows in every table; the member files
// and the move table.
bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error) {
  if (!WriteGameDataMemberFiles(folder, error)) return false;
  if (!WriteSampleFile(folder / game_data_files::kMoveTableFile, SampleMoveTable(), error)) return false;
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
