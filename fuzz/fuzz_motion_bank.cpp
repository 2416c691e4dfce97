// A motion bank: its preparation, every entry's look-up and the walk of its
// item stream, and the script-event scan of each block found.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "match/fighter/keyed_tables.h"

// Puts one bank in two slots of a table, then looks entries up by number and again by their own
// key. Each block found is scanned as a script header and as an item group.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  MotionBank bank;
  if (!FillSkmySbmyRecord(&bank, bytes)) return 0;
  MotionTable table;
  table.banks[0] = &bank;
  table.banks[5] = &bank;
  (void)CountKeyedEntries(&table);
  const uint32_t entries = bank.motionCount < 64 ? bank.motionCount : 64;
  for (uint32_t i = 0; i < entries; ++i) {
    const MotionEntryRef e = GetKeyedEntryByNumber(&table, i);
    // A key of 0x00120304 splits into 0x12, 3 and 4.
    const uint32_t key = MotionEntryKey(e);
    (void)FindMotionEntry(&table, int32_t(key >> 16), int32_t((key >> 8) & 0xFF), int32_t(key & 0xFF));
    const int32_t frames = MotionEntryFrameCount(e);
    // Runs from -1 up to the count itself: 10 frames give 12 look-ups, with -1 and 10 outside
    // 0..9.
    for (int32_t n = -1; n <= frames && n < 300; ++n) {
      const MotionBlock b = RecordRangeCheck(e, n);
      if (b.status != MotionBlockStatus::kFound) continue;
      for (bool compact : {false, true}) {
        const ScriptHeader h = ReadScriptHeader(b.data, b.length, compact);
        if (h.present) (void)BlockHeaderHasRestartFrameEvent(h.length, h.payload, b.base);
      }
      (void)ItemGroupHasRestartFrameItem(int32_t(b.length), b.data, b.length, b.base);
    }
  }
  return 0;
}
