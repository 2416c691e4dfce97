// The model data a render node draws: the batch table of its owner (the
// render node data block of render/scene/render_node_b.h) and the 180-byte
// batch records in it, read as the files store them (big-endian words;
// references are links, offsets into the node's loaded block, listed in its
// relocation table).
//
// The batch table: word 4 the batch count (low 16 bits), word 5 the batch
// array (E elements), word 6 the bone count (A elements: 80-byte bone
// records), word 8 the bone array, words 7 and 9 the binding names (C
// elements: 16-byte names). A batch, word by word:
//   0 vertex count (signed)      1 strip count          2 bone count (signed)
//   3..22 bone indices (from 1)  23 variant number      24 stream-set number
//   25 variant flag              26 stream count        27 link: stream links
//   28 link: strips              29 format index        30 selection key
//   31 link: blend records       32 link: texture coordinates
//   33 (not read)                34 draw flags          35 pass key
//   36 named-parameter count     37 link: value-record links
//   38..41 material name (16 bytes)                     42..44 (not read)
// A stream is vertex count 28-byte vertices (position, normal, a seventh
// word); a strip record is 12 bytes {word, index count, link to the
// big-endian 16-bit indices}; a value record is a 16-byte name, a kind
// word (its high half the kind), then the value data.
//
// The set-up checks every count, link and length against the block before it
// uses them (ValidateModelBatch) and keeps what it found in a ModelBatchView
// per batch: the passes read the views, never a link.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "render/scene/render_node_b.h"

class RenderNodeB;
struct RelocatableBlock;

inline constexpr uint32_t kModelBatchBytes = kNodeElementBytesE;
inline constexpr uint32_t kBindingNameBytes = kNodeElementBytesC;
inline constexpr uint32_t kStripRecordBytes = 12;

// Byte offsets of the batch fields.
namespace batch_field {
inline constexpr uint32_t kVertexCount = 0;
inline constexpr uint32_t kStripCount = 4;
inline constexpr uint32_t kBoneCount = 8;
inline constexpr uint32_t kBoneIndices = 12;
inline constexpr uint32_t kBoneIndexSlots = 20;
inline constexpr uint32_t kVariantNumber = 92;
inline constexpr uint32_t kStreamSet = 96;
inline constexpr uint32_t kVariantFlag = 100;
inline constexpr uint32_t kStreamCount = 104;
inline constexpr uint32_t kStreamLinks = 108;
inline constexpr uint32_t kStrips = 112;
inline constexpr uint32_t kFormatIndex = 116;
inline constexpr uint32_t kSelectionKey = 120;
inline constexpr uint32_t kBlendRecords = 124;
inline constexpr uint32_t kTexCoords = 128;
inline constexpr uint32_t kDrawFlags = 136;
inline constexpr uint32_t kPassKey = 140;
inline constexpr uint32_t kParameterCount = 144;
inline constexpr uint32_t kParameterLinks = 148;
inline constexpr uint32_t kMaterialName = 152;
}  // namespace batch_field
static_assert(batch_field::kBoneIndices + 4 * batch_field::kBoneIndexSlots == batch_field::kVariantNumber);
static_assert(batch_field::kMaterialName + 16 <= kModelBatchBytes);

// Bone record fields.
namespace bone_field {
inline constexpr uint32_t kTranslation = 16;
inline constexpr uint32_t kRotation = 32;
inline constexpr uint32_t kParent = 48;
}  // namespace bone_field

// Strip record fields and a value record's kind.
inline constexpr uint32_t kStripIndexCountOffset = 4;
inline constexpr uint32_t kStripIndicesOffset = 8;
inline constexpr uint32_t kValueRecordKindOffset = 16;

// The batch table of a batch source (the owner's model descriptor): its
// data block, or null.
inline RenderNodeBData* GetBatchTable(RenderNodeB* source) { return source ? source->data : nullptr; }
inline uint32_t BatchTableCount(const RenderNodeBData* table) { return table ? table->countE & 0xFFFFu : 0; }
inline const uint8_t* BatchRecord(const RenderNodeBData* table, uint32_t i) {
  return table->arrayE + size_t(i) * kModelBatchBytes;
}

// Big-endian field readers of a batch record.
inline uint32_t BatchWord(const uint8_t* batch, uint32_t offset) { return LoadBE32(batch + offset); }
inline int32_t BatchInt(const uint8_t* batch, uint32_t offset) { return int32_t(LoadBE32(batch + offset)); }
inline uint32_t BatchBoneIndex(const uint8_t* batch, int32_t k) {
  return LoadBE32(batch + batch_field::kBoneIndices + 4 * uint32_t(k));
}

// What the set-up found valid in one batch.
struct ModelBatchView {
  const uint8_t* record;  // the batch's 180 bytes
  uint32_t drawable;      // 0: left undrawn (its data or one of its buffers failed)
  int32_t vertexCount;
  uint32_t streamCount;
  uint8_t** streams;  // streamCount vertex arrays of vertexCount x 28 bytes
  uint32_t stripCount;
  const uint8_t* strips;         // stripCount strip records (indices checked)
  uint32_t indexCount;           // indices of the strips with their restarts
  const uint8_t* blendRecords;   // null when the format has no blend data
  const uint8_t* texCoords;      // null when the format has no texture pairs
  uint32_t parameterCount;       // named parameters
  const uint8_t** valueRecords;  // host-order copies of their value records (null: not bound)
  int32_t paletteBones;          // bone count cut to 0..kMaxPaletteBones
  uint32_t bonesValid;           // every palette bone names a matrix of the node
  void* linkBlock;               // the block of the stream table (array kind)
  void* valueBlock;              // the block of the value-record table and copies (array kind)
};

// The link at wordOffset of the block resolved to count bytes, or null.
const uint8_t* ResolveModelLink(const RelocatableBlock* block, const uint8_t* word, uint32_t count);
