/*
 * Turns the bytes of one mesh entry into per-sub-mesh views that point straight into those bytes.
 * The mesh takes over the buffer first, then each record is read and its streams are
 * bounds-checked before a view exposes them. The pointers hold only while `bytes` is neither
 * changed nor reallocated, and a copied mesh would still point into the source's buffer.
 */
#include "match/figures/skin_sub_mesh.h"

#include "engine/core/log.h"
#include "match/figures/figure_data.h"

namespace {

// A stream of count elements of size bytes at offset: its start, or null
// when it does not lie wholly inside the entry.
const uint8_t* Stream(ByteView entry, uint32_t offset, uint64_t count, uint64_t size) {
  const uint64_t bytes = count * size;
  // The 64-bit size is compared before the cast: with a 32-bit size_t, 0x20000000 records of 8
  // bytes would be cut to 0 and pass.
  if (bytes > entry.size() || !entry.Has(offset, size_t(bytes))) return nullptr;
  return entry.data() + offset;
}

}  // namespace

bool ParseFigureMesh(FigureMesh* mesh, std::vector<uint8_t> bytes) {
  mesh->bytes = std::move(bytes);
  mesh->subMeshes.clear();
  const ByteView entry(mesh->bytes);
  const std::optional<uint32_t> countWord = entry.BE32(0);
  if (!countWord) return false;
  const uint32_t n = *countWord & 0xFFFF;
  // Three sub-meshes need 4 + 3 * 180 = 544 bytes; this check is what lets the loop dereference
  // its reads unchecked.
  if (!entry.Has(4, size_t(n) * kSkinSubMeshBytes)) {
    EngineLog().warn("figure mesh names {} sub-meshes, its {} bytes hold fewer", n, entry.size());
    mesh->subMeshes.clear();
    return false;
  }
  mesh->subMeshes.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const ByteView r = *entry.Sub(4 + size_t(k) * kSkinSubMeshBytes, kSkinSubMeshBytes);
    SkinSubMeshView& s = mesh->subMeshes[k];
    const int32_t vertexCount = int32_t(*r.BE32(0));
    const uint32_t stripCount = *r.BE32(4);
    s.boneCount = *r.BE32(8);
    s.influences = int32_t(*r.BE32(92));
    const uint32_t vc = vertexCount > 0 ? uint32_t(vertexCount) : 0;
    // Influence counts outside 1..4 size the stream as 0, so such a record is kept without needing
    // influence data.
    const uint64_t perVertex = s.influences >= 1 && s.influences <= 4 ? uint64_t(s.influences) : 0;
    s.boneList = s.boneCount != 0 ? Stream(entry, *r.BE32(12), s.boneCount, 1) : nullptr;
    s.sourceVertices = Stream(entry, *r.BE32(104), vc, kSkinVertexBytes);
    s.influenceRecords = Stream(entry, *r.BE32(108), vc * perVertex, kSkinInfluenceBytes);
    s.uvs = Stream(entry, *r.BE32(112), vc, kSkinUvBytes);
    const uint8_t* stripList = Stream(entry, *r.BE32(152), stripCount, kSkinStripBytes);
    // Null counts as a failure only for a stream that should hold something.
    const bool streams = vc == 0 || (s.sourceVertices != nullptr && s.uvs != nullptr &&
                                     (perVertex == 0 || s.influenceRecords != nullptr));
    const bool bones = s.boneCount <= kFigurePaletteMatrices && (s.boneCount == 0 || s.boneList != nullptr);
    if (!streams || !bones || (stripCount != 0 && stripList == nullptr)) {
      EngineLog().warn("figure sub-mesh {} has streams outside its entry: not skinned", k);
      // The emptied view keeps its place, so later sub-meshes keep their indices.
      s = SkinSubMeshView{};
      continue;
    }
    s.vertexCount = int32_t(vc);
    for (uint32_t j = 0; j < stripCount; ++j) {
      const uint8_t* rec = stripList + size_t(j) * kSkinStripBytes;
      const uint32_t count = LoadBE32(rec + 4);
      const uint8_t* indices = Stream(entry, LoadBE32(rec + 8), count, 2);
      // A strip whose indices are not there has none.
      s.strips.push_back(SkinStrip{indices != nullptr ? count : 0, indices});
    }
  }
  return true;
}
