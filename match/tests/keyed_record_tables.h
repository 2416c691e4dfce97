// Packed record tables that hold bare records (id, kind, sub-key) in one
// block table: the records the action code's record tests look for. The
// object publishes them as the match's tables and withdraws them when it
// goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "match/data/packed_record_tables.h"
#include "tools/fixtures/motion_record_writer.h"

namespace test_support {

struct RecordKey {
  uint16_t id = 0;
  uint8_t kind = 0;
  uint8_t sub = 0;
};

class KeyedRecordTables {
 public:
  KeyedRecordTables() { ConstructPackedRecordTables(&tables_); }
  explicit KeyedRecordTables(std::vector<RecordKey> keys) : KeyedRecordTables() { Set(std::move(keys)); }
  ~KeyedRecordTables() { Withdraw(); }
  KeyedRecordTables(const KeyedRecordTables&) = delete;
  KeyedRecordTables& operator=(const KeyedRecordTables&) = delete;

  // The tables hold exactly these records (published or not).
  void Set(std::vector<RecordKey> keys) {
    std::sort(keys.begin(), keys.end(), [](const RecordKey& x, const RecordKey& y) {
      return PackedKey(x.id, x.kind, x.sub) < PackedKey(y.id, y.kind, y.sub);
    });
    std::vector<fixtures::PackedEntrySpec> entries;
    for (const RecordKey& k : keys)
      entries.push_back(fixtures::PackedEntrySpec{k.id, k.kind, k.sub, 0, 0, {}});
    block_ = fixtures::WritePackedBlockTable(entries, {{0, 0}}, 0);
    ConstructPackedRecordTables(&tables_);
    AttachBlockTable(&tables_, ByteView(block_), 0);
  }
  void Publish() { gPackedRecordTables = &tables_; }
  void Withdraw() {
    if (gPackedRecordTables.load() == &tables_) gPackedRecordTables = nullptr;
  }
  const PackedRecordTables* tables() const { return &tables_; }

 private:
  std::vector<uint8_t> block_;
  PackedRecordTables tables_{};
};

}  // namespace test_support
