// The text table's banks over the package registry of the file layer: the
// text of an item of a text package, and its attribute byte.
#pragma once

#include "engine/files/resource_package.h"
#include "engine/text/text_table.h"

class PackageTextBanks : public RecordBlockRegistry {
 public:
  explicit PackageTextBanks(PackageRegistry* registry) : registry_(registry) {}
  const char* FindByKey(int32_t key, uint32_t id) override;
  // Text packages hold UTF-8 texts only: the 16-bit look-up finds none and
  // GetText16 answers its fallback.
  const uint16_t* FindByKey16(int32_t key, uint32_t id) override;
  uint8_t ScanByKey(int32_t key, uint32_t id) override;
  void InvokeByKey(int32_t key) override;
  uint32_t AllItemsReady() override;
  // A package of the pack's entry `index`, made on `heap`; -1 for an index
  // past the pack's entries or a package the registry cannot take.
  int32_t AddPackEntry(const uint8_t* pack, uint32_t size, int32_t index, uint32_t heap,
                       uint16_t* entryKey) override;

 private:
  PackageRegistry* registry_;
};
