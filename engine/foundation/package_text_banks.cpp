#include "engine/foundation/package_text_banks.h"

const char* PackageTextBanks::FindByKey(int32_t key, uint32_t id) {
  if (!registry_) return nullptr;
  return reinterpret_cast<const char*>(RegistryFindByKey(registry_, uint32_t(key), int32_t(id)));
}

const uint16_t* PackageTextBanks::FindByKey16(int32_t, uint32_t) { return nullptr; }

uint8_t PackageTextBanks::ScanByKey(int32_t key, uint32_t id) {
  if (!registry_) return kNoTextAttribute;
  return uint8_t(RegistryScanByKey(registry_, uint32_t(key), int32_t(id)));
}
