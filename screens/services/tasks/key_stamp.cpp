/*
 * Keeps a two-word stamp, the key mask and the highest level, in the record store's statics and
 * compares stamps with the entries in the hub's table. The stored words are big-endian, so they
 * pass through the BE32 helpers. Without the statics the writers do nothing and the readers answer
 * 0.
 */
#include "screens/services/tasks/key_stamp.h"

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "screens/services/service_data.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"

namespace {

uint8_t* KeyStampWords() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics != nullptr ? statics + RecordStaticsLayout::kServiceWords : nullptr;
}

void WriteKeyStamp(uint8_t* words, const SystemServiceHub* hub) {
  StoreBE32(words + 4 * kKeyStampMaskWord, HubEntryKeyMask(hub));
  StoreBE32(words + 4 * kKeyStampLevelWord, HubMaxEntryLevel(hub));
}

}  // namespace

void StoreEntryKeyStamp() {
  uint8_t* words = KeyStampWords();
  if (gSystemServiceHub == nullptr || words == nullptr) return;
  WriteKeyStamp(words, gSystemServiceHub);
}

void UpdateEntryKeyStamp() {
  uint8_t* words = KeyStampWords();
  if (gSystemServiceHub == nullptr || words == nullptr) return;
  // Only a strict superset (3) rewrites the stamp: stored 0x5 with table mask 0x7 becomes 0x7,
  // while an equal mask or a missing key leaves both words alone.
  if (HubCompareKeyMask(gSystemServiceHub, LoadBE32(words + 4 * kKeyStampMaskWord)) == 3)
    WriteKeyStamp(words, gSystemServiceHub);
}

uint32_t CheckRecordBlockKeys(uint32_t, const uint32_t* blockStamp) {
  const SystemServiceHub* hub = gSystemServiceHub;
  // Without the hub nothing is installed: every key of a stamp is missing.
  const uint32_t installed = hub != nullptr ? HubEntryKeyMask(hub) : 0;
  const uint32_t wanted = blockStamp[kKeyStampMaskWord];
  uint32_t ok = 1;
  if ((installed & wanted) != wanted) ok = 0;
  // Without a hub the level counts as 1, so a stamp of mask 0 and level 1 still passes.
  if (static_cast<int32_t>(blockStamp[kKeyStampLevelWord]) > static_cast<int32_t>(HubMaxEntryLevel(hub)))
    return 0;
  return ok;
}

uint32_t KeyStampMask() {
  const uint8_t* words = KeyStampWords();
  return words != nullptr ? LoadBE32(words + 4 * kKeyStampMaskWord) : 0;
}

uint32_t KeyStampLevel() {
  const uint8_t* words = KeyStampWords();
  return words != nullptr ? LoadBE32(words + 4 * kKeyStampLevelWord) : 0;
}
