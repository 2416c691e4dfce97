/*
 * Holds what callers hand to two kinds of render node and answers record queries for the second.
 * That node draws its records either from its copy of the model data, filled by Build, or from a
 * zeroed array made by Prepare, which takes precedence while it is not empty.
 */
#include "render/models/render_nodes.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "render/models/model_params.h"

RenderNodeA::~RenderNodeA() = default;

void RenderNodeA::Setup(uint32_t value, const uint32_t* params) {
  setupValue = value;
  // A null block leaves the earlier six words in place, yet the node still counts as set up.
  if (params) std::memcpy(setupParams, params, sizeof(setupParams));
  setUp = 1;
}

RenderNodeA* AllocRenderNodeA() { return NewHeapObject<RenderNodeA>(); }

RenderNodeA* DeleteRenderNodeA(RenderNodeA* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SetNodeMaterialByte(RenderNodeA* node, int32_t m, uint8_t value) {
  if (node && m >= 0 && m < kRenderNodeMaterialBytes) node->materialBytes[m] = value;
}

RenderNodeB::~RenderNodeB() = default;

void RenderNodeB::Build(const uint8_t* bytes, uint32_t size, uint32_t) {
  // Null bytes give an empty copy whatever the size, and so zero records.
  data.assign(bytes, bytes ? bytes + size : bytes);
  const ByteView table(data.data(), data.size());
  recordCount = MaterialRecordCount(table);
  // The offset is kept only when at least one whole record fits, so RecordArray can add it without
  // a check.
  recordsOffset = recordCount > 0 ? table.BE32(MaterialTableLayout::kRecords).value_or(0) : 0;
}

// A bare 24-byte header is enough, even with no records.
int32_t RenderNodeB::IsReady() { return data.size() >= MaterialTableLayout::kHeaderSize ? 1 : 0; }

int32_t RenderNodeB::RecordCount() {
  return ownRecords.empty() ? recordCount : int32_t(ownRecords.size() / MaterialRecordLayout::kSize);
}

// The pointer goes into a vector, so a later Build or Prepare can invalidate it.
uint8_t* RenderNodeB::RecordArray(int32_t) {
  if (!ownRecords.empty()) return ownRecords.data();
  return recordCount > 0 ? data.data() + recordsOffset : nullptr;
}

uint32_t RenderNodeB::FirstModelValue() {
  return ByteView(data).BE32(RenderNodeBHeader::kFirstValue).value_or(0);
}

uint32_t RenderNodeB::SecondModelValue(int32_t) {
  return ByteView(data).BE32(RenderNodeBHeader::kSecondValue).value_or(0);
}

void RenderNodeB::Attach(uint32_t second, uint32_t first) {
  attachedSecond = second;
  attachedFirst = first;
}

void RenderNodeB::SetParamTable(const uint32_t* table, int32_t count) {
  // Only the pointer is kept, so the caller's table must outlive its use here.
  paramTable = table;
  paramCount = count;
}

void RenderNodeB::Prepare(int32_t count) {
  // Earlier contents are discarded; a count of zero or less makes the node answer from its data
  // again.
  ownRecords.assign(count > 0 ? size_t(count) * MaterialRecordLayout::kSize : 0, 0);
}

void RenderNodeB::Configure(uint32_t sizeA, uint32_t sizeB) {
  configuredA = sizeA;
  configuredB = sizeB;
}

RenderNodeB* AllocRenderNodeB() { return NewHeapObject<RenderNodeB>(); }

RenderNodeB* DeleteRenderNodeB(RenderNodeB* node, uint32_t flags) { return DeleteHeapObject(node, flags); }
