// Material parameters of a model: the material table of the model data and
// the override buffers through which a parameter takes its value from game
// code instead of the data. The material table is model data as loaded
// (big-endian); the places the model format stores as addresses are kept
// as offsets from the table's first byte, and every count and offset is
// checked against the bytes present before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/blob.h"

class SkeletonModel;

struct MaterialTableLayout {
  static constexpr size_t kFirstModelValue = 0;   // u32: the model data's first model value
  static constexpr size_t kSecondModelValue = 4;  // u32: its second model value
  static constexpr size_t kRecordCount = 16;      // u16
  static constexpr size_t kRecords = 20;          // u32: offset of the first of the consecutive records
  static constexpr size_t kHeaderSize = 24;
};

struct MaterialRecordLayout {
  static constexpr size_t kSize = 180;
  static constexpr size_t kMaterialId = 116;    // u32
  static constexpr size_t kParamCount = 144;    // u32
  static constexpr size_t kParamOffsets = 148;  // u32: offset of an array of u32 parameter offsets (0 = none)
};

struct MaterialParamLayout {
  static constexpr size_t kName = 0;        // zero-terminated
  static constexpr size_t kTotalSize = 18;  // u16: the whole parameter, header included
  static constexpr size_t kValue = 20;
  static constexpr size_t kHeaderSize = 20;
};

// A parameter of a material record, as found in the table: its indexes,
// its bytes (header, name and value; TotalSize bytes, cut to the table) and
// its name.
struct MaterialParam {
  int32_t record;
  int32_t index;
  ByteView bytes;
  std::string_view name;
};

// Number of material records the table holds (the stored count, cut to the
// records that lie inside the table).
int32_t MaterialRecordCount(ByteView table);
// The 180 bytes of record r; empty outside the table.
ByteView MaterialRecord(ByteView table, int32_t r);
uint32_t MaterialRecordId(ByteView table, int32_t r);
// Number of parameter slots of record r (cut to the slots inside the table).
int32_t MaterialParamCount(ByteView table, int32_t r);
// Parameter j of record r; nothing for a null slot or one outside the table.
std::optional<MaterialParam> FindMaterialParam(ByteView table, int32_t r, int32_t j);

// Records `value` (a buffer, or null for none) as the override of
// parameter j of material record r of the model, when its table has that
// record and parameter; otherwise nothing.
void SetModelParamOverride(SkeletonModel* model, int32_t r, int32_t j, void* value);
// The override of (r, j), or null.
void* GetModelParamOverride(const SkeletonModel* model, int32_t r, int32_t j);
