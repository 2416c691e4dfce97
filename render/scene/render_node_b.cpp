/*
 * Keeps a render node's six element arrays behind one header struct and hands out elements by
 * index. The header comes either from CreateData, which zero-fills a heap block for the setters
 * and allocators to fill, or from LoadData, which decodes it from a big-endian file block where
 * the arrays stay in place. The external flag records which case holds, and the release code tests
 * it because the two cases free different memory. Build, Prepare and the record getters work on
 * separate buffers and do not touch those arrays.
 */
#include "render/scene/render_node_b.h"

#include <cstring>
#include <new>
#include <optional>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/files/relocatable_block.h"
#include "render/models/model_params.h"
#include "render/scene/scene_data.h"

namespace {

// The largest 32-bit size. A byte count that does not fit 32 bits is cut to this instead of
// wrapping round to a small size that the heap could grant.
constexpr uint32_t kAllOnesSize = 0xFFFFFFFFu;

// The product is taken in size_t, so a large index does not wrap at 32 bits. A negative count, as
// a count word above 0x7FFFFFFF reads once cast, fails the same test as an empty array.
uint8_t* Element(uint8_t* array, int32_t count, int32_t i, uint32_t size) {
  if (array == nullptr || count < 1 || i < 0 || i >= count) return nullptr;
  return array + size_t(i) * size;
}

// One array of the header: its count word, its link word and the element size.
struct NodeArraySpec {
  uint32_t countOffset;
  uint32_t arrayOffset;
  uint32_t elementBytes;
  // Selects the bits of the count word that count elements. The unmasked word is what gets stored,
  // so a reader of the field has to mask it again, as CountE does.
  uint32_t countMask;
  // Member pointers let a single loop in ReadNodeHeader fill differently named fields.
  uint32_t RenderNodeBData::*count;
  uint8_t* RenderNodeBData::*array;
};
// A count and its link are not always neighbours in the header (C has its count at 28 and its link
// at 36, B has the link first), so each row names both offsets.
constexpr NodeArraySpec kNodeArrays[] = {
    {kNodeCountEOffset, kNodeArrayEOffset, kNodeElementBytesE, 0xFFFFu, &RenderNodeBData::countE,
     &RenderNodeBData::arrayE},
    {kNodeCountAOffset, kNodeArrayAOffset, kNodeElementBytesA, 0xFFFFFFFFu, &RenderNodeBData::countA,
     &RenderNodeBData::arrayA},
    {kNodeCountCOffset, kNodeArrayCOffset, kNodeElementBytesC, 0xFFFFFFFFu, &RenderNodeBData::countC,
     &RenderNodeBData::arrayC},
    {kNodeCountBOffset, kNodeArrayBOffset, kNodeElementBytesB, 0xFFFFFFFFu, &RenderNodeBData::countB,
     &RenderNodeBData::arrayB},
    {kNodeCountDOffset, kNodeArrayDOffset, kNodeElementBytesD, 0xFFFFFFFFu, &RenderNodeBData::countD,
     &RenderNodeBData::arrayD},
    {kNodeCountFOffset, kNodeArrayFOffset, kNodeElementBytesF, 0xFFFFFFFFu, &RenderNodeBData::countF,
     &RenderNodeBData::arrayF},
};

// Reads the header of a loaded block into out; false (logged) when a count
// or an array does not fit the block.
bool ReadNodeHeader(RelocatableBlock* block, RenderNodeBData* out) {
  ByteView bytes = RelocatableBlockBytes(block);
  // Must come before the LoadBE32 calls below, which read up to the header's last word at offset
  // 60.
  if (bytes.size() < kNodeHeaderBytes) {
    EngineLog().error("render node: a data block of {} bytes has no room for its header", bytes.size());
    return false;
  }
  for (uint32_t i = 0; i < 4; ++i) out->reserved[i] = LoadBE32(block->data + 4 * i);
  for (const NodeArraySpec& recipe : kNodeArrays) {
    const uint32_t word = LoadBE32(block->data + recipe.countOffset);
    out->*recipe.count = word;
    out->*recipe.array = nullptr;
    const uint32_t count = word & recipe.countMask;
    // An empty array keeps its null pointer and its link word is not looked at, so whatever that
    // word holds cannot make the load fail.
    if (count == 0) continue;
    // Counts read as signed by the getters must stay positive.
    const uint64_t length = uint64_t(count) * recipe.elementBytes;
    // The 64-bit length matters here: 0x10000000 elements of 16 bytes make 0x100000000, which
    // would be 0 in 32 bits and pass the size test. Once length is at most block->size, the cast
    // to uint32_t loses nothing.
    std::optional<ByteView> view;
    if (count <= 0x7FFFFFFFu && length <= block->size)
      view = RelocatedView(block, recipe.arrayOffset, uint32_t(length));
    if (!view) {
      EngineLog().error(
          "render node: {} elements of {} bytes (header word {}) do not lie in the {}-byte block", count,
          recipe.elementBytes, recipe.arrayOffset / 4, block->size);
      return false;
    }
    // The view gives read-only access, so the same address is rebuilt from the block's writable
    // pointer. LoadData needs that to store into the A elements.
    out->*recipe.array = block->data + (view->data() - block->data);
  }
  return true;
}

// Fills the memory only after a successful allocation and passes a null result on to the caller,
// which logs it.
uint8_t* AllocZeroedArray(uint64_t bytes) {
  const uint32_t size = bytes >= kAllOnesSize ? kAllOnesSize : uint32_t(bytes);
  void* array = AllocHeapBlock(size, kAllocArray);
  if (array != nullptr) std::memset(array, 0, size);
  return static_cast<uint8_t*>(array);
}

}  // namespace

RenderNodeB::RenderNodeB() = default;

// Virtual calls made in a destructor stay in this class, so an override of ReleaseData in a
// derived class does not run here.
RenderNodeB::~RenderNodeB() {
  if (external != 0)
    ReturnExternalData();
  else
    ReleaseData();
}

// Frees the header struct and the loaded block, but no array on its own, since external arrays are
// addresses inside that block. Clearing external afterwards lets CreateData and the allocators
// work on the node again.
void RenderNodeB::ReturnExternalData() {
  if (data != nullptr) HeapFree(data, kAllocObject);
  FreeRelocatableBlock(loadedBlock);
  loadedBlock = nullptr;
  data = nullptr;
  external = 0;
}

void RenderNodeB::SetupNode(uint32_t argA, uint32_t argB) {
  setupA = argA;
  setupB = argB;
}

void RenderNodeB::ResetNode() {
  if (external != 0)
    ReturnExternalData();
  else
    ReleaseData();
  ResetRenderNodeBBase(this);
}

MeshVertexSet* RenderNodeB::GetModelDescriptor() { return modelDescriptor; }

void RenderNodeB::SetBoneTable(const uint8_t* table, int32_t count) {
  boneTable = table;
  boneTableCount = count;
}

int32_t RenderNodeB::CountA() { return data ? int32_t(data->countA) : 0; }
int32_t RenderNodeB::CountB() { return data ? int32_t(data->countB) : 0; }
int32_t RenderNodeB::CountC() { return data ? int32_t(data->countC) : 0; }
int32_t RenderNodeB::CountD() { return data ? int32_t(data->countD) : 0; }
// A count word of 0x00010002 answers 2.
int32_t RenderNodeB::CountE() { return data ? int32_t(data->countE & 0xFFFFu) : 0; }
int32_t RenderNodeB::CountF() { return data ? int32_t(data->countF) : 0; }

uint8_t* RenderNodeB::ElementA(int32_t i) {
  return data ? Element(data->arrayA, CountA(), i, kNodeElementBytesA) : nullptr;
}
uint8_t* RenderNodeB::ElementB(int32_t i) {
  return data ? Element(data->arrayB, CountB(), i, kNodeElementBytesB) : nullptr;
}
uint8_t* RenderNodeB::ElementC(int32_t i) {
  return data ? Element(data->arrayC, CountC(), i, kNodeElementBytesC) : nullptr;
}
uint8_t* RenderNodeB::ElementD(int32_t i) {
  return data ? Element(data->arrayD, CountD(), i, kNodeElementBytesD) : nullptr;
}
uint8_t* RenderNodeB::ElementE(int32_t i) {
  return data ? Element(data->arrayE, CountE(), i, kNodeElementBytesE) : nullptr;
}
uint8_t* RenderNodeB::ElementF(int32_t i) {
  return data ? Element(data->arrayF, CountF(), i, kNodeElementBytesF) : nullptr;
}

// Arrays C and E go first because their addresses are stored in the header that FreeData releases.
void RenderNodeB::ReleaseData() {
  if (external != 0) {
    ReturnExternalData();
    return;
  }
  if (data == nullptr) return;
  FreeArrayC();
  FreeArrayE();
  FreeData();
}

void RenderNodeB::CreateData() {
  ReleaseData();
  void* block = AllocHeapBlock(sizeof(RenderNodeBData), kAllocObject);
  if (block == nullptr) {
    EngineLog().error("render node: no room for a data block");
    return;
  }
  // Zero counts and null arrays make the getters answer 0 or null until something is set, and keep
  // FreeArrayC and FreeArrayE from freeing garbage addresses.
  std::memset(block, 0, sizeof(RenderNodeBData));
  data = static_cast<RenderNodeBData*>(block);
}

// The old data is dropped before the new file is looked at, so a refused file leaves the node
// empty and not with its former content. The node's fields are set only once the header has passed
// its checks; until then the block and header are locals that the failure path frees.
uint32_t RenderNodeB::LoadData(const uint8_t* blob, uint32_t size) {
  ResetNode();
  int32_t kind = 0;
  uint32_t offset = 0;
  RelocatableBlock* block = LoadRelocatableBlock(blob, size, &kind, nullptr, &offset, kNodeDataAlignment);
  if (block == nullptr) {
    EngineLog().error("render node: a node data file of {} bytes is not a relocatable block", size);
    return 0;
  }
  auto* header = static_cast<RenderNodeBData*>(AllocHeapBlock(sizeof(RenderNodeBData), kAllocObject));
  if (header == nullptr || !ReadNodeHeader(block, header)) {
    if (header == nullptr) EngineLog().error("render node: no room for a loaded node's header");
    HeapFree(header, kAllocObject);
    FreeRelocatableBlock(block);
    return 0;
  }
  // From here the node owns both allocations. Setting external sends later releases to
  // ReturnExternalData and turns AllocArrayC, AllocArrayE and their Free counterparts into no-ops.
  data = header;
  loadedBlock = block;
  external = 1;
  // Writes into the loaded block itself. Element 2 gets its float at 2 * 80 + 28 = 188 bytes from
  // arrayA. With a count of 0 the loop does not run, so the null arrayA is not used.
  for (int32_t i = 0; i < int32_t(header->countA); ++i)
    StoreBEFloat(header->arrayA + size_t(i) * kNodeElementBytesA + kNodeElementAWeightOffset,
                 kRenderNodeEntryWeight);
  return 1;
}

// Answers null for a missing array too, but does not compare the index with the count; the caller
// has to keep it in range.
uint8_t* RenderNodeB::RawElementA(int32_t i) {
  return data && data->arrayA ? data->arrayA + ptrdiff_t(i) * kNodeElementBytesA : nullptr;
}
uint8_t* RenderNodeB::RawElementB(int32_t i) {
  return data && data->arrayB ? data->arrayB + ptrdiff_t(i) * kNodeElementBytesB : nullptr;
}

// Stores the address without copying. The node does not free A or B, so their owner must keep them
// alive while the node points to them.
void RenderNodeB::SetArrayA(uint8_t* array, uint32_t count) {
  if (data == nullptr) return;
  data->arrayA = array;
  data->countA = count;
}
void RenderNodeB::SetArrayB(uint8_t* array, uint32_t count) {
  if (data == nullptr) return;
  data->arrayB = array;
  data->countB = count;
}
// Unlike A and B, an array set here on a node with owned data is later freed by FreeArrayC, so it
// must be a kAllocArray heap block that nobody else frees. The array held before is not freed by
// this call. The same goes for SetArrayE.
void RenderNodeB::SetArrayC(uint8_t* array, uint32_t count) {
  if (data == nullptr) return;
  data->arrayC = array;
  data->countC = count;
}
void RenderNodeB::SetArrayE(uint8_t* array, uint32_t count) {
  if (data == nullptr) return;
  data->arrayE = array;
  data->countE = count;
}

// Overwrites the stored pointer without freeing it, so call FreeArrayC first if an array is held.
// The limit follows from the element size: 0x10000000 * 16 is one more than 32 bits can hold.
uint8_t* RenderNodeB::AllocArrayC(uint32_t n) {
  if (data == nullptr || external != 0) return nullptr;
  // Sizes from 0x10000000 elements on take the all-ones size.
  uint8_t* array = AllocZeroedArray(n >= 0x10000000u ? kAllOnesSize : uint64_t(n) * kNodeElementBytesC);
  if (array == nullptr) EngineLog().error("render node: no room for {} elements of array C", n);
  data->arrayC = array;
  data->countC = array ? n : 0;
  return array;
}

// The limit is the last count whose size fits: 23860929 * 180 = 4294967220, and one more element
// passes 4294967295. As with array C, free a held array first.
uint8_t* RenderNodeB::AllocArrayE(uint32_t n) {
  if (data == nullptr || external != 0) return nullptr;
  // Sizes above 23,860,929 elements take the all-ones size.
  uint8_t* array = AllocZeroedArray(n > 23860929u ? kAllOnesSize : uint64_t(n) * kNodeElementBytesE);
  if (array == nullptr) EngineLog().error("render node: no room for {} elements of array E", n);
  data->arrayE = array;
  data->countE = array ? n : 0;
  return array;
}

// External arrays are skipped because they lie inside the loaded block and are not heap blocks of
// their own. Clearing the pointer makes a second call harmless.
void RenderNodeB::FreeArrayC() {
  if (data == nullptr || external != 0) return;
  if (data->arrayC) HeapFree(data->arrayC, kAllocArray);
  data->arrayC = nullptr;
  data->countC = 0;
}

void RenderNodeB::FreeArrayE() {
  if (data == nullptr || external != 0) return;
  if (data->arrayE) HeapFree(data->arrayE, kAllocArray);
  data->arrayE = nullptr;
  data->countE = 0;
}

void RenderNodeB::FreeData() {
  if (external != 0) {
    ReturnExternalData();
    return;
  }
  if (data) HeapFree(data, kAllocObject);
  data = nullptr;
}

RenderNodeB* RenderNodeBInit(void* memory) { return memory ? new (memory) RenderNodeB() : nullptr; }

RenderNodeB* RenderNodeBDelete(RenderNodeB* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

RenderNodeB* AllocRenderNodeB() {
  void* memory = AllocHeapBlock(uint32_t(sizeof(RenderNodeB)), kAllocObject);
  return memory != nullptr ? RenderNodeBInit(memory) : nullptr;
}

// Null bytes give an empty copy whatever size says. The records are remembered as an offset from
// the start of the copy, and RecordArray turns it into an address on request. Records made by an
// earlier Prepare are kept and still take precedence.
void RenderNodeB::Build(const uint8_t* bytes, uint32_t size, uint32_t) {
  modelData.assign(bytes, bytes != nullptr ? bytes + size : bytes);
  const ByteView table(modelData.data(), modelData.size());
  modelRecordCount = MaterialRecordCount(table);
  modelRecordsOffset = modelRecordCount > 0 ? table.BE32(MaterialTableLayout::kRecords).value_or(0) : 0;
}

// Tests the length alone; the content of the header is not examined.
int32_t RenderNodeB::IsReady() { return modelData.size() >= MaterialTableLayout::kHeaderSize ? 1 : 0; }

// Prepared records hide those of the model data: after Prepare(3) this answers 3, and after
// Prepare(0) it answers the model's count again.
int32_t RenderNodeB::RecordCount() {
  return ownRecords.empty() ? modelRecordCount : int32_t(ownRecords.size() / MaterialRecordLayout::kSize);
}

// The address points into a vector, so the next Build or Prepare can invalidate it. The argument
// is ignored.
uint8_t* RenderNodeB::RecordArray(int32_t) {
  if (!ownRecords.empty()) return ownRecords.data();
  return modelRecordCount > 0 ? modelData.data() + modelRecordsOffset : nullptr;
}

// Data too short for the word reads as 0, which cannot be told from a stored 0.
uint32_t RenderNodeB::FirstModelValue() {
  return ByteView(modelData).BE32(MaterialTableLayout::kFirstModelValue).value_or(0);
}

uint32_t RenderNodeB::SecondModelValue(int32_t) {
  return ByteView(modelData).BE32(MaterialTableLayout::kSecondModelValue).value_or(0);
}

// The second value comes first in the parameter list; swapped arguments would compile without
// complaint.
void RenderNodeB::Attach(uint32_t second, uint32_t first) {
  attachedSecond = second;
  attachedFirst = first;
}

// Keeps only the address, so the table must outlive its use through this node.
void RenderNodeB::SetParamTable(const uint32_t* table, int32_t count) {
  paramTable = table;
  paramCount = count;
}

// Existing own records are discarded and the new ones are zero-filled. A count of 0 or less leaves
// none.
void RenderNodeB::Prepare(int32_t count) {
  ownRecords.assign(count > 0 ? size_t(count) * MaterialRecordLayout::kSize : 0, 0);
}

void RenderNodeB::Configure(uint32_t sizeA, uint32_t sizeB) {
  configuredA = sizeA;
  configuredB = sizeB;
}

// A name may have up to 31 characters plus its terminator. The result points into the node's array
// B, so it must not be used after that data is released.
const char* ModelDataNodeName(RenderNodeB* node) {
  const uint8_t* element = node != nullptr ? node->ElementB(0) : nullptr;
  if (element == nullptr || std::memchr(element, 0, kNodeElementBytesB) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(element);
}
