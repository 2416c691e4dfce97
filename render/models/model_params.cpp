/*
 * Walks the big-endian material table from record to parameter slot to parameter bytes, and keeps
 * a per-model list of override pointers keyed by record and parameter index. The lookups build on
 * one another, so a bad index or offset ends as an empty view, zero or nullopt. Setting an
 * override runs that whole lookup first, while reading one only searches the list.
 */
#include "render/models/model_params.h"

#include <algorithm>

#include "render/models/skeleton_model.h"

namespace {

using PL = MaterialParamLayout;

}  // namespace

int32_t MaterialRecordCount(ByteView table) {
  const uint32_t count = table.BE16(MaterialTableLayout::kRecordCount).value_or(0);
  const std::optional<uint32_t> first = table.BE32(MaterialTableLayout::kRecords);
  if (!first || *first > table.size()) return 0;
  // The check above keeps this subtraction from wrapping. Division drops a record cut off by the
  // table's end: 400 bytes with records at 24 give 376 / 180 = 2, even if the stored count is 5.
  const size_t fits = (table.size() - *first) / MaterialRecordLayout::kSize;
  return int32_t(std::min<size_t>(count, fits));
}

ByteView MaterialRecord(ByteView table, int32_t r) {
  if (r < 0 || r >= MaterialRecordCount(table)) return {};
  return table
      .Sub(table.BE32(MaterialTableLayout::kRecords).value_or(0) + size_t(r) * MaterialRecordLayout::kSize,
           MaterialRecordLayout::kSize)
      .value_or(ByteView());
}

uint32_t MaterialRecordId(ByteView table, int32_t r) {
  return MaterialRecord(table, r).BE32(MaterialRecordLayout::kMaterialId).value_or(0);
}

int32_t MaterialParamCount(ByteView table, int32_t r) {
  const ByteView record = MaterialRecord(table, r);
  const uint32_t count = record.BE32(MaterialRecordLayout::kParamCount).value_or(0);
  const uint32_t array = record.BE32(MaterialRecordLayout::kParamOffsets).value_or(0);
  if (count == 0 || array == 0 || array > table.size()) return 0;
  // A slot takes 4 bytes, so 10 bytes left after the array offset hold 2 slots at most.
  return int32_t(std::min<size_t>(count, (table.size() - array) / 4));
}

std::optional<MaterialParam> FindMaterialParam(ByteView table, int32_t r, int32_t j) {
  if (j < 0 || j >= MaterialParamCount(table, r)) return std::nullopt;
  const uint32_t array = MaterialRecord(table, r).BE32(MaterialRecordLayout::kParamOffsets).value_or(0);
  const uint32_t at = table.BE32(array + 4 * size_t(j)).value_or(0);
  if (at == 0 || !table.Has(at, PL::kHeaderSize)) return std::nullopt;
  const uint32_t total = table.BE16(at + PL::kTotalSize).value_or(0);
  // A stored total of 8 is raised to the 20-byte header; one of 60 with 50 bytes left is cut to
  // 50. The view points into the table, which must outlive the result.
  const size_t size = std::min<size_t>(std::max<size_t>(total, PL::kHeaderSize), table.size() - at);
  const ByteView bytes(table.data() + at, size);
  return MaterialParam{r, j, bytes, bytes.CString(PL::kName, PL::kTotalSize)};
}

void SetModelParamOverride(SkeletonModel* model, int32_t r, int32_t j, void* value) {
  // Clearing passes this check too, so null for a pair the table lacks changes nothing.
  if (!model || !FindMaterialParam(model->GetMaterialTable(), r, j)) return;
  auto& list = model->paramOverrides;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const ModelParamOverride& o) { return o.record == r && o.parameter == j; });
  if (value == nullptr) {
    if (it != list.end()) list.erase(it);
    return;
  }
  // Replacing in place keeps one entry per pair.
  if (it != list.end()) {
    it->value = value;
  } else {
    list.push_back({r, j, value});
  }
}

void* GetModelParamOverride(const SkeletonModel* model, int32_t r, int32_t j) {
  if (!model) return nullptr;
  for (const ModelParamOverride& o : model->paramOverrides)
    if (o.record == r && o.parameter == j) return o.value;
  return nullptr;
}
