// The record pack loaders: the id record table loader fills the 175-entry
// table of 420-byte id records from a pack with one entry per record id;
// the id record store loader hands its pack to the record store's loaders
// of the system services. Both start loading at construction and delete
// themselves once their data has been handled; nobody keeps a pointer to
// them.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

struct PachHandle;

inline constexpr int32_t kIdRecordTableEntries = 175;
inline constexpr uint32_t kIdRecordEntryBytes = 424;
// The staging room for one unpacked entry; a larger one is not unpacked.
inline constexpr uint32_t kIdRecordStagingBytes = 2472;

// Copies a 420-byte record into entry i (0..174) of the id record table.
void SetTableEntryA(int32_t i, const uint8_t* record);

// The record store's loaders of the system services, which take 132-byte
// records per id from the pack; empty until the system services install
// them.
struct IdRecordStorePort {
  void (*loadPackIdRecords)(const PachHandle* pack) = nullptr;
  void (*resetAndLoadPackIdRecords)(const PachHandle* pack) = nullptr;
};
extern IdRecordStorePort gIdRecordStorePort;

class IdRecordTableLoader final : public ResourceHandle {
 public:
  IdRecordTableLoader() = default;
  ~IdRecordTableLoader() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
  void OnReady() override;
};

class IdRecordStoreLoader final : public ResourceHandle {
 public:
  explicit IdRecordStoreLoader(int32_t loadOnly) : loadOnly(loadOnly) {}
  ~IdRecordStoreLoader() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
  void OnReady() override;

  int32_t loadOnly;  // 0: reset the records, then load; else load only
};

// Construct in place and start loading the loader's pack (the callers
// allocate the object and keep no pointer to it).
IdRecordTableLoader* ConstructIdRecordTableLoader(void* memory);
IdRecordStoreLoader* ConstructIdRecordStoreLoader(void* memory, int32_t loadOnly);
// The id record table loader's walk over a delivered pack.
void LoadIdRecordTable(const uint8_t* pack, uint32_t size);
