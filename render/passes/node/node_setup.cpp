// The set-up of a model render node: the owner's batch table checked batch
// by batch against its block, the variant declarations, the per-batch
// tables, the buffers, and the binding of materials, parameters and fixed
// names by name.
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/files/relocatable_block.h"
#include "engine/text/string_utils.h"
#include "render/passes/node/detail/node_tables.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"

namespace {

// Turns the owner's batch table into the state a model node draws from, with links into the loaded
// block bounds-checked before they are read. SetupModelRenderNode drives the work: it allocates
// the per-batch tables, has ValidateModelBatch fill one ModelBatchView per batch, then builds the
// buffers and binds materials from those views. The views are the shared state, so they must be
// filled before any later step runs. A bad batch is marked undrawable and the rest go on, while a
// failed table allocation leaves the node with no batches but still binds its names.
constexpr uint32_t kAllOnes = 0xFFFFFFFFu;
// Streams of one batch: more than the stream mask's bits can select is no
// model this renderer draws.
constexpr uint32_t kMaxBatchStreams = 32;

using node_detail::YieldDevice;

// An array allocation of count elements of size bytes; a count whose bytes
// do not fit 32 bits asks for the all-ones size, which no heap satisfies.
void* NewArray(uint64_t count, uint64_t size) {
  // The product is taken in 64 bits so that a large count cannot wrap: 0x20000000 elements of 16
  // bytes make 0x200000000, which in 32 bits would be 0 and would ask for an empty block.
  const uint64_t bytes = count * size;
  return AllocHeapBlock(bytes > kAllOnes ? kAllOnes : uint32_t(bytes), kAllocArray);
}

// The elements are raw memory with no constructor run, so a caller has to write each one before
// reading it, as AllocateBatchTables does in its loop.
template <typename T>
T* NewTable(uint32_t count) {
  return static_cast<T*>(NewArray(count, sizeof(T)));
}

using node_detail::FreeTable;

// Source bytes of blend data per vertex. The two-bit masks are tested before the single bit 0x8
// because they contain it: 0xC gives 32, 0xA gives 24, and 0x8 alone gives 16. Testing 0x8 first
// would hide both larger sizes.
uint32_t BlendBytes(uint32_t format) {
  if ((format & 0xC) == 0xC) return 32;
  if ((format & 0xA) == 0xA) return 24;
  if (format & 0x8) return 16;
  if ((format & 0x6) == 0x6) return 8;
  return 0;
}

// The third hex digit is read as a number, not as flags, so 0x300 means three pairs. Each pair
// takes 8 bytes per vertex in ValidateModelBatch; a digit above four counts as no pairs, and the
// coordinate check is then skipped.
uint32_t TexCoordPairs(uint32_t format) {
  switch (format & 0xF00) {
    case 0x100:
      return 1;
    case 0x200:
      return 2;
    case 0x300:
      return 3;
    case 0x400:
      return 4;
    default:
      return 0;
  }
}

const RelocatableBlock* OwnerBlock(const ModelRenderNode* node) {
  return node->owner() ? node->owner()->loadedBlock : nullptr;
}

// Checks batch i against the block and fills its view. False leaves the
// batch undrawn; the reason is logged.
bool ValidateModelBatch(ModelRenderNode* node, const RenderNodeBData* table, uint32_t i,
                        ModelBatchView* view) {
  // The caller must have set view->record already; everything else in the view is filled from it
  // here.
  const uint8_t* rec = view->record;
  const RelocatableBlock* block = OwnerBlock(node);
  if (block == nullptr) {
    EngineLog().error("render node: batch {} has no loaded block to read its streams from", i);
    return false;
  }
  // Read as signed, so a count with its top bit set shows up as negative and is refused. Zero
  // vertices pass, but then a strip with any index at all fails the vertex test further down.
  const int32_t vertices = BatchInt(rec, batch_field::kVertexCount);
  const uint32_t streams = BatchWord(rec, batch_field::kStreamCount);
  if (vertices < 0 || streams == 0 || streams > kMaxBatchStreams) {
    EngineLog().error("render node: batch {} has {} vertices in {} streams", i, vertices, streams);
    return false;
  }
  // Every stream has the same length, one fixed-size element per vertex. The 64-bit product is
  // compared with the block size before it is narrowed to 32 bits for ResolveModelLink.
  const uint64_t streamBytes = uint64_t(vertices) * kModelVertexBytes;
  const uint8_t* links = ResolveModelLink(block, rec + batch_field::kStreamLinks, 4 * streams);
  const uint32_t strips = BatchWord(rec, batch_field::kStripCount);
  const uint64_t stripBytes = uint64_t(strips) * kStripRecordBytes;
  const uint8_t* stripArray =
      strips == 0 ? nullptr
                  : (stripBytes <= block->size
                         ? ResolveModelLink(block, rec + batch_field::kStrips, uint32_t(stripBytes))
                         : nullptr);
  if (links == nullptr || streamBytes > block->size || (strips != 0 && stripArray == nullptr)) {
    EngineLog().error("render node: the streams or strips of batch {} do not lie in the block", i);
    return false;
  }
  // One block keeps the batch's stream table.
  auto* streamTable = static_cast<uint8_t**>(NewArray(streams, sizeof(uint8_t*)));
  if (streamTable == nullptr) {
    EngineLog().error("render node: no room for the stream table of batch {}", i);
    return false;
  }
  // The view takes the stream table before the loop that can fail, so the early returns below
  // leave it reachable through linkBlock instead of losing it.
  view->linkBlock = streamTable;
  view->streams = streamTable;
  for (uint32_t s = 0; s < streams; ++s) {
    const uint8_t* stream = ResolveModelLink(block, links + 4 * s, uint32_t(streamBytes));
    if (stream == nullptr) {
      EngineLog().error("render node: stream {} of batch {} does not lie in the block", s, i);
      return false;
    }
    // ResolveModelLink hands back a const pointer; adding its offset to the block's own data
    // pointer gives the same address in writable form.
    streamTable[s] = block->data + (stream - block->data);
  }
  view->vertexCount = vertices;
  view->streamCount = streams;
  // Every strip's indices lie in the block and name a vertex of the batch.
  uint64_t total = 0;
  for (uint32_t k = 0; k < strips; ++k) {
    const uint8_t* strip = stripArray + size_t(k) * kStripRecordBytes;
    // The index count comes from the data, so it is compared with the block size before 2 * n is
    // formed. A count of 0x80000001 would otherwise wrap to 2 bytes and pass as a tiny array.
    const uint32_t n = LoadBE32(strip + kStripIndexCountOffset);
    const uint8_t* indices =
        n > block->size ? nullptr : ResolveModelLink(block, strip + kStripIndicesOffset, 2 * n);
    if (n != 0 && indices == nullptr) {
      EngineLog().error("render node: strip {} of batch {} does not lie in the block", k, i);
      return false;
    }
    for (uint32_t x = 0; x < n; ++x)
      if (LoadBE16(indices + 2 * x) >= uint32_t(vertices)) {
        EngineLog().error("render node: strip {} of batch {} names a vertex past its {}", k, i, vertices);
        return false;
      }
    // Each strip after the first costs one index more than it holds, even when it is empty. Strips
    // of 10, 4 and 6 indices give 10 + 5 + 7 = 22. The sum is kept in 64 bits and narrowed only
    // after the limit check.
    total += n + (k == 0 ? 0 : 1);
  }
  if (total > kMaxBatchIndices) {
    EngineLog().error("render node: batch {} has {} indices, more than one draw holds", i, total);
    return false;
  }
  view->stripCount = strips;
  view->strips = stripArray;
  view->indexCount = uint32_t(total);
  // The format's blend and texture data.
  const uint32_t matrixCount = table->countA;
  // The index matters only when there are matrices, since ComputeBatchFormat ignores it otherwise;
  // an unskinned batch may therefore carry any value here.
  const uint32_t formatIndex = BatchWord(rec, batch_field::kFormatIndex);
  if (matrixCount != 0 && formatIndex >= 5) {
    EngineLog().error("render node: batch {} names format {} of 5", i, formatIndex);
    return false;
  }
  // SetupModelRenderNode computes the stored format from the same two inputs, so the sizes checked
  // here belong to the format the batch ends up with. The two calls must stay in step.
  const BatchFormat format = ComputeBatchFormat(matrixCount, formatIndex);
  const uint64_t blendBytes = uint64_t(vertices) * BlendBytes(format.format);
  const uint64_t texBytes = uint64_t(vertices) * 8 * TexCoordPairs(format.format);
  if (BlendBytes(format.format) != 0) {
    view->blendRecords = blendBytes <= block->size
                             ? ResolveModelLink(block, rec + batch_field::kBlendRecords, uint32_t(blendBytes))
                             : nullptr;
    if (view->blendRecords == nullptr) {
      EngineLog().error("render node: the blend records of batch {} do not lie in the block", i);
      return false;
    }
  }
  if (TexCoordPairs(format.format) != 0) {
    view->texCoords = texBytes <= block->size
                          ? ResolveModelLink(block, rec + batch_field::kTexCoords, uint32_t(texBytes))
                          : nullptr;
    if (view->texCoords == nullptr) {
      EngineLog().error("render node: the texture coordinates of batch {} do not lie in the block", i);
      return false;
    }
  }
  // Bones: the palettes hold kMaxPaletteBones; every bone must name a matrix.
  const int32_t bones = BatchInt(rec, batch_field::kBoneCount);
  // The count is clamped to the range 0 to kMaxPaletteBones, so a negative or oversized count does
  // not reject the batch; bones past the limit are not looked at.
  view->paletteBones = bones < 0 ? 0 : (bones > kMaxPaletteBones ? kMaxPaletteBones : bones);
  view->bonesValid = 1;
  for (int32_t k = 0; k < view->paletteBones; ++k) {
    const uint32_t bone = BatchBoneIndex(rec, k);
    // Bone numbers start at one: with 4 matrices, 1 to 4 pass while 0 and 5 fail. A bad bone only
    // clears bonesValid, and the batch stays drawable.
    if (bone == 0 || bone > matrixCount) view->bonesValid = 0;
  }
  return true;
}

// The key of a 16-byte name of the model data (at most 15 characters).
void KeyOfName(Name16* key, const uint8_t* name) {
  // The seventeenth byte stays zero, so a name that fills all 16 bytes without a terminator still
  // ends before CopyName16 reads it as a string.
  char text[17] = {};
  std::memcpy(text, name, 16);
  CopyName16(key, text);
}

uint32_t NameLength16(const uint8_t* name) {
  uint32_t n = 0;
  while (n < 16 && name[n] != 0) ++n;
  return n;
}

// The variant key: key with the suffix written at `at`, the bytes past the
// sixteenth dropped, zeros behind.
void VariantKey(Name16* out, const Name16& key, uint32_t at, const char* suffix) {
  *out = key;
  // With `at` 5 and a two-character suffix, positions 5 and 6 take the suffix and 7 to 15 become
  // zero. With `at` 16 neither loop runs and the key comes back unchanged.
  uint32_t p = at;
  for (const char* c = suffix; *c && p < 16; ++c, ++p) out->text[p] = *c;
  for (; p < 16; ++p) out->text[p] = 0;
}

// The value bytes an entry reads: a texture index, or its registers (at
// least one).
uint32_t ValueBytes(const ShaderParameter& entry) {
  // A sampler's value is one 32-bit texture index. Other kinds take 16 bytes a register, so a
  // count of 4 reads 64 bytes and a count of 0 still reads 16.
  if (entry.kind == kShaderParamSampler) return 4;
  return 16 * (entry.count == 0 ? 1u : uint32_t(entry.count));
}

void Lookup(HandleRef* out, const Name16& key) { FindEffectByName(out, gShaderLibrary.load(), key.text); }

}  // namespace

// `word` is the address of a link inside the block, not of the data it leads to, and `count` is
// the number of target bytes the caller means to read. The four bytes of the link must themselves
// lie in the block. A null result is how callers learn that a link is unusable.
const uint8_t* ResolveModelLink(const RelocatableBlock* block, const uint8_t* word, uint32_t count) {
  if (block == nullptr || word < block->data || word + 4 > block->data + block->size) return nullptr;
  std::optional<ByteView> view = RelocatedView(block, uint32_t(word - block->data), count);
  return view ? view->data() : nullptr;
}

BatchFormat ComputeBatchFormat(uint32_t matrixCount, uint32_t formatIndex) {
  // Without matrices the format index is not used at all. With them, an index of 5 or more adds no
  // table bits and leaves just the skinned ones, so the function gives an answer for batches that
  // validation refused too.
  uint32_t format = matrixCount == 0
                        ? kUnskinnedFormatWord
                        : (formatIndex < 5 ? kFormatWordTable[formatIndex] : 0) | kSkinnedFormatBits;
  format |= kTexCoordPairBit;
  // Worked example: a final format of 0x15C starts at 20 for bit 0x10, gains 4 for 0x40, 4 for the
  // 0x100 digit and 16 for 0xC, which makes a stride of 44 bytes.
  uint32_t stride = (format & 0x10) ? 20 : 16;
  if (format & 0x40) stride += 4;
  if ((format & 0xF00) == 0x100)
    stride += 4;
  else if ((format & 0xF00) == 0x300)
    stride += 12;
  // The blend share of the stride is not the source size from BlendBytes: records of 16, 24 or 32
  // source bytes all add 16 here, and 8-byte ones add 4.
  if ((format & 0xC) == 0xC || (format & 0xA) == 0xA || (format & 0x8))
    stride += 16;
  else if ((format & 0x6) == 0x6)
    stride += 4;
  return BatchFormat{format, stride};
}

// Whatever the set held is released first, so a set can be prepared again, but it must have been
// initialised before the first call. When memory runs out the count stays 0, which is the only
// sign of failure the caller gets.
void PrepareBatchParameterSet(BatchParameterSet* set, uint32_t count) {
  if (set == nullptr) return;
  DestroyBatchParameterSet(set);
  if (count == 0) return;
  auto* records = static_cast<ShaderParameter*>(NewArray(count, sizeof(ShaderParameter)));
  auto* words = static_cast<const uint8_t**>(NewArray(count, sizeof(const uint8_t*)));
  if (records == nullptr || words == nullptr) {
    EngineLog().error("render node: no room for {} batch parameters", count);
    FreeTable(records);
    FreeTable(words);
    return;
  }
  for (uint32_t j = 0; j < count; ++j) {
    std::memset(&records[j], 0, sizeof(ShaderParameter));
    // Register 0xFFFF marks a record as unbound. BindBatchMaterial overwrites it for parameters it
    // can bind, and UploadShaderParameter returns at once when it finds it.
    records[j].reg = 0xFFFF;
    words[j] = nullptr;
  }
  // The set is filled only when both arrays exist, so a nonzero count means that records and
  // entryWords can both be indexed up to it.
  set->records = records;
  set->entryWords = words;
  set->count = count;
}

void DestroyBatchParameterSet(BatchParameterSet* set) {
  if (set == nullptr) return;
  FreeTable(set->records);
  FreeTable(set->entryWords);
  set->count = 0;
}

BatchParameterSet* NewBatchParameterSets(uint32_t count) {
  // The element count sits 16 bytes ahead of the array.
  const uint64_t bytes = 16 + uint64_t(count) * sizeof(BatchParameterSet);
  // The pointer returned to the caller lies 16 bytes inside this block. It must go back through
  // DeleteBatchParameterSets with bit 2 set, which steps back to the real start.
  auto* block =
      static_cast<uint8_t*>(AllocHeapBlock(bytes > kAllOnes ? kAllOnes : uint32_t(bytes), kAllocArray));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &count, sizeof count);
  auto* sets = reinterpret_cast<BatchParameterSet*>(block + 16);
  for (uint32_t i = 0; i < count; ++i)
    sets[i] = BatchParameterSet{nullptr, nullptr, 0, kBatchPhaseStart, kNodeUnitFloat};
  return sets;
}

// Bit 2 says that `sets` is an array from NewBatchParameterSets, whose stored count is read back
// and whose elements are destroyed last to first. Bit 1 also frees the memory. The value 3 does
// both; without bit 2 a single set is handled and freed under the object tag.
void DeleteBatchParameterSets(BatchParameterSet* sets, uint32_t flags) {
  if (sets == nullptr) return;
  if (flags & 2) {
    uint8_t* block = reinterpret_cast<uint8_t*>(sets) - 16;
    uint32_t count;
    std::memcpy(&count, block, sizeof count);
    for (uint32_t i = count; i > 0; --i) DestroyBatchParameterSet(&sets[i - 1]);
    if (flags & 1) HeapFree(block, kAllocArray);
    return;
  }
  DestroyBatchParameterSet(sets);
  if (flags & 1) HeapFree(sets, kAllocObject);
}

// Needs the per-batch tables and view.record, and also runs for batches marked undrawable. It
// resolves the base material, then its four variants, then makes two passes over the parameters:
// the first picks entries and adds up sizes, the second copies the values.
void BindBatchMaterial(ModelRenderNode* node, uint32_t i) {
  ModelBatchView& view = node->batchViews[i];
  uint8_t* rec = const_cast<uint8_t*>(view.record);
  uint8_t* name = rec + batch_field::kMaterialName;
  // The name is lowered in place, in the block's own record, which is why the const is cast away.
  // The key and the alias comparison below both see the lowered form.
  for (uint32_t k = 0; k < 16; ++k)
    if (name[k] >= 'A' && name[k] <= 'Z') name[k] = uint8_t(name[k] - 'A' + 'a');
  Name16 key;
  KeyOfName(&key, name);
  bool aliased = false;
  if (BatchWord(rec, batch_field::kStreamCount) >= 2)
    for (const MaterialAlias& alias : kMaterialAliasTable) {
      Name16 from;
      CopyName16(&from, alias.from);
      if (std::memcmp(from.text, key.text, 16) != 0) continue;
      // The loop does not stop at a match, so a later row whose `from` equals the new key replaces
      // it again. The order of rows in the alias table therefore matters.
      CopyName16(&key, alias.to);
      aliased = true;
    }
  Lookup(&node->materialHandles[i], key);
  // The length comes from the batch's own name, not from an alias. That does no harm, because an
  // aliased batch never builds a variant key.
  const uint32_t at = NameLength16(name);
  struct Variant {
    HandleRef* table;
    const char* suffix;
  };
  const Variant variants[] = {{node->materialHandlesLM, kMaterialSuffixLM},
                              {node->materialHandlesCC, kMaterialSuffixCC},
                              {node->materialHandlesC, kMaterialSuffixC},
                              {node->materialHandlesHQ, kMaterialSuffixHQ}};
  for (const Variant& v : variants) {
    if (v.table == node->materialHandlesC) YieldDevice();
    HandleRef found{0, nullptr};
    if (!aliased) {
      Name16 variantKey;
      VariantKey(&variantKey, key, at, v.suffix);
      Lookup(&found, variantKey);
      GetGraphicsArrayEntry(&found);
    }
    // A variant that does not resolve takes the base handle, and an aliased batch takes it for all
    // four, so every variant table gets an entry for this batch.
    v.table[i] = (aliased || found.object == nullptr) ? node->materialHandles[i] : found;
  }
  // Resolving works on a local copy and leaves the handle kept in the node as it is. Without an
  // effect there is nothing to look parameter names up in, so the parameter set stays empty.
  HandleRef material = node->materialHandles[i];
  auto* effect = static_cast<GameEffect*>(GetGraphicsArrayEntry(&material));
  if (effect == nullptr) return;
  BatchParameterSet& set = node->batchParameterSets[i];
  const uint32_t count = BatchWord(rec, batch_field::kParameterCount);
  const RelocatableBlock* block = OwnerBlock(node);
  // Dividing the block size by 4 rejects a count before 4 * count could wrap. With no block the
  // size counts as 0, so any nonzero count is refused.
  const uint8_t* links = count == 0 || count > (block ? block->size : 0) / 4
                             ? nullptr
                             : ResolveModelLink(block, rec + batch_field::kParameterLinks, 4 * count);
  // Mended: parameters whose records are not in the block are not bound.
  const uint32_t bound = links ? count : 0;
  PrepareBatchParameterSet(&set, bound);
  // A different count means that PrepareBatchParameterSet found no memory; the records must not be
  // touched then.
  if (set.count != bound) return;
  // The value records' sizes, then one block for the pointer table and the
  // host-order copies.
  uint64_t copyBytes = 0;
  for (uint32_t j = 0; j < bound; ++j) {
    const uint8_t* record = ResolveModelLink(block, links + 4 * j, kValueRecordDataOffset);
    if (record == nullptr) continue;
    Name16 paramKey;
    KeyOfName(&paramKey, record);
    // Parameters are matched by name within this one effect, and the entry found is copied into
    // the set, so the later size and register checks work on the batch's own copy.
    const ShaderParameter* entry = FindShaderParameter(effect->name, paramKey.text);
    ShaderParameter& out = set.records[j];
    set.entryWords[j] = nullptr;
    if (entry != nullptr) {
      out = *entry;
    } else if (LoadBE16(record + kValueRecordKindOffset) == kTextureParameterRecordKind) {
      // A texture record that the effect does not name is still bound, as a sampler on register 0.
      // Any other unnamed record is skipped and keeps register 0xFFFF.
      std::memset(&out, 0, sizeof out);
      out.kind = kShaderParamSampler;
      out.reg = 0;
    } else {
      continue;
    }
    // The value's length is known only once the entry is chosen, so the link is resolved a second
    // time for header and value together; the first time covered just the header.
    const uint32_t bytes = kValueRecordDataOffset + ValueBytes(out);
    if (ResolveModelLink(block, links + 4 * j, bytes) == nullptr) {
      out.reg = 0xFFFF;  // Mended: a value shorter than its entry reads is not uploaded.
      continue;
    }
    copyBytes += bytes;
  }
  YieldDevice();
  set.period = kBatchPhasePeriod;
  view.parameterCount = bound;
  if (bound == 0) return;
  // One allocation holds `bound` pointers followed by the packed copies. The second pass copies
  // only entries the first pass counted, so the cursor cannot run past the end.
  auto* values = static_cast<uint8_t*>(NewArray(1, uint64_t(bound) * sizeof(uint8_t*) + copyBytes));
  if (values == nullptr) {
    EngineLog().error("render node: no room for the parameter values of batch {}", i);
    view.parameterCount = 0;
    return;
  }
  auto** table = reinterpret_cast<const uint8_t**>(values);
  uint8_t* cursor = values + size_t(bound) * sizeof(uint8_t*);
  for (uint32_t j = 0; j < bound; ++j) {
    table[j] = nullptr;
    const ShaderParameter& entry = set.records[j];
    // An unbound parameter keeps a null slot instead of being squeezed out, so that table[j] and
    // set.records[j] go on describing the same parameter.
    if (entry.reg == 0xFFFF) continue;
    const uint32_t bytes = kValueRecordDataOffset + ValueBytes(entry);
    const uint8_t* record = ResolveModelLink(block, links + 4 * j, bytes);
    std::memcpy(cursor, record, kValueRecordDataOffset);
    // The value words in the host's order, as the records carry them.
    for (uint32_t w = kValueRecordDataOffset; w < bytes; w += 4) {
      // The stored bytes 3F 80 00 00 become the host word 0x3F800000, which is 1.0 as a float. The
      // header copied above keeps its stored byte order.
      const uint32_t word = LoadBE32(record + w);
      std::memcpy(cursor + w, &word, 4);
    }
    table[j] = cursor;
    cursor += bytes;
  }
  // Both fields hold the address of the same allocation, one typed for lookup and one raw, so it
  // must be released only once.
  view.valueRecords = table;
  view.valueBlock = values;
}

void BindNodeNames(ModelRenderNode* node) {
  YieldDevice();
  ShaderLibrary* library = gShaderLibrary.load();
  Name16 shared;
  CopyName16(&shared, kSharedMaterialName);
  HandleRef sharedRef{0, nullptr};
  FindEffectByName(&sharedRef, library, shared.text);
  // If the shared material does not resolve, the parameter entries are left as they were, and the
  // six fixed handles below are still looked up.
  if (auto* effect = static_cast<GameEffect*>(GetGraphicsArrayEntry(&sharedRef))) {
    for (uint32_t k = 0; k < kParameterEntryCount; ++k) {
      // A blank name marks an index with no shared parameter. Its slot is skipped, not closed up,
      // because the uploads address entries by fixed index.
      if (kSharedParameterNames[k][0] == 0) continue;
      Name16 name;
      CopyName16(&name, kSharedParameterNames[k]);
      node->parameterEntries[k] = FindShaderParameter(effect->name, name.text);
    }
  }
  // The targets pair with kFixedHandleNames by position, and programHandleC comes before
  // programHandleB. Reordering one list without the other would bind handles to the wrong names.
  HandleRef* const targets[6] = {&node->modelFixedHandle, &node->programHandleA, &node->programHandleC,
                                 &node->programHandleB,   &node->skinnedHandle,  &node->fixedPassHandle};
  for (uint32_t k = 0; k < 6; ++k) {
    Name16 name;
    CopyName16(&name, kFixedHandleNames[k]);
    FindEffectByName(targets[k], library, name.text);
  }
}

namespace {

// The variant declarations: created when the library does not hold them
// yet, then their handles in the node's ten variant payloads.
void RegisterVariantDeclarations(ModelRenderNode* node) {
  ShaderLibrary* library = gShaderLibrary.load();
  for (uint32_t k = 0; k < 5; ++k) {
    const uint32_t i = kShaderOrderTable[k];
    for (const d3d::VertexElement* decl : {kShaderRecordA[i], kShaderRecordB[i]}) {
      HandleRef ref{0, nullptr};
      FindVertexDeclaration(&ref, library, decl);
      // A declaration is added only when its handle does not resolve, so a later node's set-up
      // finds the one already there. All the adding is done before the node's payloads are looked
      // up.
      if (library && ResolveHandle(&ref) == nullptr) AddVertexDeclaration(library, decl);
    }
  }
  node->shaderHandles = NewTable<HandleRef>(kVariantHandleCount);
  if (node->shaderHandles == nullptr) {
    EngineLog().error("render node: no room for the variant payloads");
    return;
  }
  // Every slot is cleared first, because the loop after this writes just five from index 0 and
  // five from kVariantUpperOffset.
  for (uint32_t k = 0; k < kVariantHandleCount; ++k) node->shaderHandles[k] = HandleRef{0, nullptr};
  for (uint32_t k = 0; k < 5; ++k) {
    FindVertexDeclaration(&node->shaderHandles[k], library, kShaderRecordA[kShaderOrderTable[k]]);
    FindVertexDeclaration(&node->shaderHandles[kVariantUpperOffset + k], library,
                          kShaderRecordB[kShaderOrderTable[k]]);
  }
}

void FreeBatchTables(ModelRenderNode* node) {
  FreeTable(node->batchMarks);
  FreeTable(node->vertexBuffers);
  FreeTable(node->indexBuffers);
  FreeTable(node->batchFormats);
  // These sets cannot go through FreeTable, since their pointer lies 16 bytes past the start of
  // the allocation; the flags 3 destroy each element and free the block.
  if (node->batchParameterSets) DeleteBatchParameterSets(node->batchParameterSets, 3);
  node->batchParameterSets = nullptr;
  FreeTable(node->materialHandles);
  FreeTable(node->materialHandlesLM);
  FreeTable(node->materialHandlesC);
  FreeTable(node->materialHandlesCC);
  FreeTable(node->materialHandlesHQ);
  FreeTable(node->batchWords);
  FreeTable(node->batchStates);
  FreeTable(node->batchViews);
}

// Step 10: the per-batch tables. Mended: when one cannot be had, none is
// kept and the node has no batches.
bool AllocateBatchTables(ModelRenderNode* node, uint32_t n) {
  // All the tables are requested before any is checked, so a single test covers every failure and
  // FreeBatchTables undoes the lot. No inner stream tables exist yet at that point, so freeing the
  // outer arrays is enough.
  node->batchMarks = NewTable<uint16_t>(n);
  node->vertexBuffers = NewTable<d3d::VertexBuffer**>(n);
  node->indexBuffers = NewTable<d3d::IndexBuffer*>(n);
  node->batchFormats = NewTable<BatchFormat>(n);
  node->batchParameterSets = NewBatchParameterSets(n);
  node->materialHandles = NewTable<HandleRef>(n);
  node->materialHandlesLM = NewTable<HandleRef>(n);
  node->materialHandlesC = NewTable<HandleRef>(n);
  node->materialHandlesCC = NewTable<HandleRef>(n);
  node->materialHandlesHQ = NewTable<HandleRef>(n);
  node->batchWords = NewTable<uint32_t>(n);
  node->batchStates = NewTable<BatchOverlayRecord>(n);
  node->batchViews = NewTable<ModelBatchView>(n);
  if (!node->batchMarks || !node->vertexBuffers || !node->indexBuffers || !node->batchFormats ||
      !node->batchParameterSets || !node->materialHandles || !node->materialHandlesLM ||
      !node->materialHandlesC || !node->materialHandlesCC || !node->materialHandlesHQ || !node->batchWords ||
      !node->batchStates || !node->batchViews) {
    EngineLog().error("render node: no room for the tables of {} batches", n);
    FreeBatchTables(node);
    return false;
  }
  // NewTable returns raw memory, so each slot gets a defined value here, before validation or
  // binding can stop early and leave part of it unwritten.
  for (uint32_t i = 0; i < n; ++i) {
    node->batchMarks[i] = 0;
    node->vertexBuffers[i] = nullptr;
    node->indexBuffers[i] = nullptr;
    node->batchFormats[i] = BatchFormat{0, 0};
    node->materialHandles[i] = node->materialHandlesLM[i] = node->materialHandlesC[i] =
        node->materialHandlesCC[i] = node->materialHandlesHQ[i] = HandleRef{0, nullptr};
    node->batchWords[i] = 0;
    // Overlay mode 0 (plain draw), a unit colour; the two middle words start 0.
    node->batchStates[i] = BatchOverlayRecord{0,
                                              1,
                                              {0, 0},
                                              {kNodeUnitFloat, kNodeUnitFloat, kNodeUnitFloat},
                                              std::bit_cast<uint32_t>(kNodeUnitFloat)};
    node->batchViews[i] = ModelBatchView{};
  }
  return true;
}

}  // namespace

void SetupModelRenderNode(ModelRenderNode* node, RenderNodeB* owner, const RenderNodePlayRecord* record) {
  if (node == nullptr) return;
  node->PrepareNodeSetup(owner, record);
  // The lock was initialised by the construction; a second initialisation
  // of a live section would lose its state.
  node->entryData = owner;
  // With no owner the set-up ends here: the node keeps the null owner, and no record, matrices or
  // tables are prepared.
  if (owner == nullptr) return;
  if (record)
    node->nodeRecord = *record;
  else
    InitRenderNodeRecord(&node->nodeRecord);
  const RenderNodeBData* table = GetBatchTable(owner);
  // A nonzero wordA takes the short path: matrices only, with no declarations, batches or names.
  // The owner's baseWord is set here as well as at the end of the full path.
  if (node->nodeRecord.wordA != 0) {
    PrepareModelMatrices(node, node->nodeRecord.scale);
    owner->baseWord = 1;
    return;
  }
  RegisterVariantDeclarations(node);
  node->batchCount = BatchTableCount(table);
  YieldDevice();
  if (node->batchCount != 0) {
    if (AllocateBatchTables(node, node->batchCount)) {
      for (uint32_t i = 0; i < node->batchCount; ++i) {
        ModelBatchView& view = node->batchViews[i];
        // The record is stored before validation because ValidateModelBatch reads it, and it stays
        // for refused batches, since the second loop reads their format and material from it too.
        view.record = BatchRecord(table, i);
        view.drawable = ValidateModelBatch(node, table, i, &view) ? 1 : 0;
      }
    } else {
      // A count of zero makes the loop below a no-op, so nothing indexes the tables that were just
      // freed.
      node->batchCount = 0;
    }
  }
  YieldDevice();
  PrepareModelMatrices(node, node->nodeRecord.scale);
  const float scale = node->nodeRecord.scale;
  // Scaling runs after the views and matrices exist and before any vertex buffer is built. A NaN
  // scale takes this path as well.
  if (scale != kNodeUnitFloat || std::isnan(scale)) {
    ApplyModelScale(node);
    YieldDevice();
  }
  for (uint32_t i = 0; i < node->batchCount; ++i) {
    ModelBatchView& view = node->batchViews[i];
    YieldDevice();
    node->batchWords[i] = 0;
    node->batchFormats[i] =
        ComputeBatchFormat(table->countA, BatchWord(view.record, batch_field::kFormatIndex));
    if (view.drawable) {
      // One pointer per stream, cleared to null before BuildBatchVertexBuffers runs. Undrawable
      // batches keep the null table from AllocateBatchTables.
      node->vertexBuffers[i] = NewTable<d3d::VertexBuffer*>(view.streamCount);
      if (node->vertexBuffers[i] == nullptr) {
        EngineLog().error("render node: no room for the stream buffers of batch {}", i);
        view.drawable = 0;
      } else {
        for (uint32_t s = 0; s < view.streamCount; ++s) node->vertexBuffers[i][s] = nullptr;
      }
    }
    YieldDevice();
    BuildBatchVertexBuffers(node, i);
    YieldDevice();
    BuildBatchIndexBuffer(node, i);
    YieldDevice();
    BindBatchMaterial(node, i);
  }
  BindNodeNames(node);
  // Set last, after the buffers, materials and names have been dealt with, even if some batches
  // turned out undrawable.
  owner->baseWord = 1;
  YieldDevice();
}
