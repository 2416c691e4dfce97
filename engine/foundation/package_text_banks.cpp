/*
 * Forwards text look-ups, scans and deletes to a package registry, and turns one entry of a pack
 * in memory into a package of that registry. The key AddPackEntry returns is what the other calls
 * take; casts bridge its signed form here and the registry's unsigned one.
 */
#include "engine/foundation/package_text_banks.h"

#include "engine/files/pach.h"

const char* PackageTextBanks::FindByKey(int32_t key, uint32_t id) {
  if (!registry_) return nullptr;
  return reinterpret_cast<const char*>(RegistryFindByKey(registry_, uint32_t(key), int32_t(id)));
}

const uint16_t* PackageTextBanks::FindByKey16(int32_t, uint32_t) { return nullptr; }

uint8_t PackageTextBanks::ScanByKey(int32_t key, uint32_t id) {
  if (!registry_) return kNoTextAttribute;
  return uint8_t(RegistryScanByKey(registry_, uint32_t(key), int32_t(id)));
}

void PackageTextBanks::InvokeByKey(int32_t key) {
  if (registry_) RegistryDeleteByKey(registry_, uint32_t(key));
}

uint32_t PackageTextBanks::AllItemsReady() { return RegistryAllLoaded(registry_) != 0 ? 1 : 0; }

int32_t PackageTextBanks::AddPackEntry(const uint8_t* data, uint32_t size, int32_t index, uint32_t heap,
                                       uint16_t* entryKey) {
  if (!registry_ || index < 0) return kNoRecordBlock;
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  int32_t result = kNoRecordBlock;
  // A blob without the magic is one entry.
  const uint32_t entries = pack.hasMagic ? pack.count : (size > 0 ? 1 : 0);
  // A pack of 3 entries takes indexes 0 to 2; a non-empty blob without the magic takes only 0.
  if (uint32_t(index) < entries) {
    const uint16_t key = PachEntryKey(&pack, index);
    // Package keys start at 1: 0 is the registry's refusal.
    const uint32_t packageKey = RegistryAddPackage(registry_, &pack, int32_t(heap), key);
    // The result is signed and negative means failure, so a key above INT32_MAX cannot be
    // returned. The caller's entryKey is written only on success.
    if (packageKey != 0 && packageKey <= uint32_t(INT32_MAX)) {
      *entryKey = key;
      result = int32_t(packageKey);
    }
  }
  PachRelease(&pack);
  return result;
}
