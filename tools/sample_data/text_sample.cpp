// Sample game data of the text table: the record sets' packs (set 50, which
// the records service loads, and set 56, which the start-up steps load) in
// directory TEXT of the disc index, each with the placeholder texts of the
// screens the sample's road shows. A text goes to the bank its id's range
// is looked up in (the text table's slots 0 to 3).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/text/text_table_data.h"
#include "tools/fixtures/resource_package_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_move_list.h"
#include "tools/sample_data/sample_texts.h"

namespace sample_data {

static_assert(SampleTextIdsAreUnique(), "a sample text id is given two texts");

namespace {

// The slot of the bank an id's range is looked up in: 30000 and above slot
// 1, 25000..29999 slot 2, 20000..24999 slot 0, below 20000 the first of the
// language banks, slot 3.
uint16_t BankSlot(uint32_t id) {
  if (id >= 30000) return 1;
  if (id >= 25000) return 2;
  if (id >= 20000) return 0;
  return 3;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The texts given in place of the sample's, by id.
std::map<uint32_t, std::string>& ReplacedTexts() {
  static std::map<uint32_t, std::string> replaced;
  return replaced;
}

}  // namespace

bool ReplaceSampleText(uint32_t id, std::string text) {
  for (const SampleText& t : kSampleTexts) {
    if (t.id != id) continue;
    ReplacedTexts()[id] = std::move(text);
    return true;
  }
  return false;
}

std::vector<uint8_t> SampleTextPack() {
  std::vector<fixtures::RecordBlockSpec> blocks = {{0, {}}, {1, {}}, {2, {}}, {3, {}}};
  for (const SampleText& t : kSampleTexts) {
    const auto replaced = ReplacedTexts().find(t.id);
    const std::string text = replaced != ReplacedTexts().end() ? replaced->second : std::string(t.text);
    blocks[BankSlot(t.id)].records.push_back({int32_t(t.id), 0, 0, Bytes(text)});
  }
  for (const SampleMoveListText& t : SampleMoveListTexts())
    blocks[BankSlot(t.id)].records.push_back({int32_t(t.id), 0, 0, Bytes(t.text)});
  return fixtures::WriteRecordLocatorPack(std::move(blocks));
}

std::string SampleTextPackName(int32_t set) {
  char name[32] = {};
  std::snprintf(name, sizeof name, kRecordPackNameFormat, kTextTableName, set, 0u);
  return name;
}

std::vector<fixtures::DiscFileSpec> SampleTextFiles() {
  std::vector<fixtures::DiscFileSpec> files;
  const std::vector<uint8_t> pack = SampleTextPack();
  for (int32_t set : kSampleTextSets)
    files.push_back({DiscFileName(SampleTextPackName(set).c_str()), 0, pack});
  return files;
}

}  // namespace sample_data
