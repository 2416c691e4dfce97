// The build steps of a model render node: the model scale, the bone
// matrices, the index and vertex buffers of each batch and the two vertex
// writers. Buffers are written in the host's byte order, as every vertex
// this port writes (render/scene/vertex_packing.h); the model data is read
// big-endian.
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/context/deferred_release_queue.h"
#include "render/passes/node/detail/node_tables.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/scene/vertex_packing.h"

namespace {

// Usage, index format and pool of the node's buffers.
constexpr uint32_t kBufferUsageWriteOnly = 8;
constexpr uint32_t kIndexFormat16 = 1;
constexpr uint32_t kBufferPool = 0;

using node_detail::YieldDevice;

float Be(const uint8_t* p, uint32_t offset) { return LoadBEFloat(p + offset); }

// Writes in host byte order and moves the caller's pointer on by 4. The copy through memcpy puts
// no alignment demand on the destination.
void StoreFloat(uint8_t*& out, float v) {
  std::memcpy(out, &v, 4);
  out += 4;
}

// The order of the tests matters because the masks overlap: 0xC and 0xA both contain bit 0x8, so
// the two-influence test must follow them. 0xE matches both wide masks and counts as 4, 0xA gives
// 3, 0x8 gives 2 and 0x6 gives 1. Bit 0x2 or 0x4 alone gives 0.
uint32_t BlendInfluences(uint32_t format) {
  if ((format & 0xC) == 0xC) return 4;
  if ((format & 0xA) == 0xA) return 3;
  if (format & 0x8) return 2;
  if ((format & 0x6) == 0x6) return 1;
  return 0;
}

// The number of texture coordinate pairs sits in bits 8 to 11. Format 0x252 gives 2, while 0x500
// and above give 0, which keeps the result within the eight values WriteBatchVertex has room for.
uint32_t TexPairs(uint32_t format) {
  const uint32_t bits = format & 0xF00;
  return bits >= 0x100 && bits <= 0x400 && (bits & 0xFF) == 0 ? bits >> 8 : 0;
}

// The batch's view when the numbers name a vertex of a stream of a drawable
// batch; null otherwise.
const ModelBatchView* VertexView(const ModelRenderNode* node, uint32_t stream, uint32_t batch,
                                 uint32_t vertex) {
  // The batch number is checked before it indexes the views. A batch that a failed build step
  // marked undrawable is refused here too, so both vertex writers leave it alone.
  if (node == nullptr || node->batchViews == nullptr || batch >= node->batchCount) return nullptr;
  const ModelBatchView* view = &node->batchViews[batch];
  if (!view->drawable || stream >= view->streamCount || vertex >= uint32_t(view->vertexCount)) return nullptr;
  return view;
}

}  // namespace

// The scaling is done in place in the owner's data, so the baseWord test guards against doing it
// twice: at scale 2 a coordinate 3 becomes 6, and a second run would make it 12.
// PrepareModelMatrices tests the same word for the bone translations, and neither function sets
// it, so it has to stay 0 until both have run.
void ApplyModelScale(ModelRenderNode* node) {
  if (node == nullptr || node->owner() == nullptr || node->owner()->baseWord != 0 ||
      node->batchViews == nullptr)
    return;
  const float scale = node->nodeRecord.scale;
  for (uint32_t b = 0; b < node->batchCount; ++b) {
    const ModelBatchView& view = node->batchViews[b];
    if (!view.drawable || view.vertexCount <= 0) continue;
    for (int32_t v = 0; v < view.vertexCount; ++v)
      for (uint32_t s = 0; s < view.streamCount; ++s) {
        // The morph streams are scaled along with stream 0 because WriteMorphDelta subtracts one
        // from the other. Coordinates 3 and 4 at scale 2 become 6 and 8, and their difference
        // grows from 1 to 2 with the model.
        uint8_t* vertex = view.streams[s] + size_t(v) * kModelVertexBytes;
        for (uint32_t c = 0; c < 3; ++c) StoreBEFloat(vertex + 4 * c, Be(vertex, 4 * c) * scale);
        const Vector3 n{Be(vertex, 12), Be(vertex, 16), Be(vertex, 20)};
        const float length = Vec3Length(n);
        // A zero normal gets factor 0 and stays zero instead of causing a division by zero. A
        // normal (0, 3, 4) has length 5, so f is 0.2 and the result is (0, 0.6, 0.8).
        const float f = length > 0.0f ? 1.0f / length : 0.0f;
        StoreBEFloat(vertex + 12, n.x * f);
        StoreBEFloat(vertex + 16, n.y * f);
        StoreBEFloat(vertex + 20, n.z * f);
      }
    YieldDevice();
  }
}

void PrepareModelMatrices(ModelRenderNode* node, float scale) {
  if (node == nullptr) return;
  RenderNodeBData* table = GetBatchTable(node->owner());
  // Set ahead of the early returns, so a node without a table or bones still has a valid matrix.
  // Root bones also use it as their parent matrix further down.
  MatrixIdentity(&node->worldMatrix);
  if (table == nullptr) return;
  const int32_t bones = int32_t(table->countA);
  if (bones <= 0) return;
  if (!SpriteNodeAllocMatrixArrays(node, uint32_t(bones))) {
    EngineLog().error("render node: no room for the matrices of {} bones", bones);
    return;
  }
  if (table->arrayA == nullptr) return;
  const bool scaled = node->owner()->baseWord != 0;
  for (int32_t k = 0; k < bones; ++k) {
    uint8_t* bone = table->arrayA + size_t(k) * kBoneRecordBytes;
    Matrix4 rx, ry, rz, r;
    MatrixRotationX(&rx, Be(bone, bone_field::kRotation));
    MatrixRotationY(&ry, Be(bone, bone_field::kRotation + 4));
    MatrixRotationZ(&rz, Be(bone, bone_field::kRotation + 8));
    SdkMatrixMultiply(&r, rx, ry);
    // r is both input and output here, so SdkMatrixMultiply must allow them to overlap. The
    // product is X, then Y, then Z rotation.
    SdkMatrixMultiply(&r, r, rz);
    // The scaled translation is written back to the bone record before it is read into the matrix
    // below. The first run at scale 2 turns 1.5 into 3 and uses 3; a later run with baseWord set
    // finds the 3 and uses it unchanged.
    if (!scaled)
      for (uint32_t c = 0; c < 3; ++c)
        StoreBEFloat(bone + bone_field::kTranslation + 4 * c,
                     Be(bone, bone_field::kTranslation + 4 * c) * scale);
    for (int c = 0; c < 3; ++c) r.at(3, c) = Be(bone, bone_field::kTranslation + 4 * uint32_t(c));
    node->localMatrices[k] = r;
  }
  for (int32_t k = 0; k < bones; ++k) {
    // The parent number is read as signed, so a stored 0xFFFFFFFF becomes -1 and makes the bone a
    // root.
    const int32_t parent =
        int32_t(LoadBE32(table->arrayA + size_t(k) * kBoneRecordBytes + bone_field::kParent));
    // Mended: a parent that is not an earlier bone counts as a root (the
    // one sweep would read a world matrix not made yet).
    const Matrix4& base = parent >= 0 && parent < k ? node->worldMatrices[parent] : node->worldMatrix;
    // Translations sit in row 3, so the local matrix stands on the left and the parent's world
    // matrix on the right. The inverse on the next line is taken from this result and has to
    // follow it.
    SdkMatrixMultiply(&node->worldMatrices[k], node->localMatrices[k], base);
    FloatKernelM(&node->inverseBindMatrices[k], node->worldMatrices[k]);
  }
}

void BuildBatchIndexBuffer(ModelRenderNode* node, uint32_t b) {
  if (node == nullptr || node->batchViews == nullptr || b >= node->batchCount) return;
  ModelBatchView& view = node->batchViews[b];
  if (!view.drawable) return;
  // The count has to include the restart indices, because it sizes the buffer the loop below
  // fills. Two strips of 5 and 4 indices need 5 + 1 + 4 = 10, or 20 bytes.
  const uint32_t total = view.indexCount;
  d3d::Device* device = CurrentGraphicsDevice();
  YieldDevice();
  d3d::IndexBuffer* buffer =
      device ? device->CreateIndexBuffer(2 * total, kBufferUsageWriteOnly, kIndexFormat16, kBufferPool)
             : nullptr;
  if (buffer == nullptr) {
    EngineLog().error("render node: the index buffer of batch {} ({} indices) was not created", b, total);
    view.drawable = 0;
    return;
  }
  // Stored before the lock is tried, so that a buffer which cannot be locked still belongs to the
  // node and is released by the tear-down.
  node->indexBuffers[b] = buffer;
  YieldDevice();
  auto* out = static_cast<uint8_t*>(device->LockIndexBuffer(buffer, 0, 2 * total, 0));
  if (out == nullptr && total != 0) {
    EngineLog().error("render node: the index buffer of batch {} could not be locked", b);
    view.drawable = 0;
    return;
  }
  for (uint32_t k = 0; k < view.stripCount; ++k) {
    const uint8_t* strip = view.strips + size_t(k) * kStripRecordBytes;
    const uint32_t n = LoadBE32(strip + kStripIndexCountOffset);
    // The restart index goes in before the test for an empty strip, so an empty strip still takes
    // one place. Strips of 3, 0 and 4 indices write 3 + 1 + 0 + 1 + 4 = 9.
    if (k != 0) {
      std::memcpy(out, &kStripRestartIndex, 2);
      out += 2;
    }
    if (n == 0) continue;
    const uint8_t* indices = ResolveModelLink(node->owner()->loadedBlock, strip + kStripIndicesOffset, 2 * n);
    for (uint32_t x = 0; x < n; ++x, out += 2) {
      const uint16_t index = LoadBE16(indices + 2 * x);
      std::memcpy(out, &index, 2);
    }
  }
  YieldDevice();
  device->UnlockIndexBuffer(buffer);
  node->batchMarks[b] = uint16_t(total);
}

void BuildBatchVertexBuffers(ModelRenderNode* node, uint32_t b) {
  if (node == nullptr || node->batchViews == nullptr || b >= node->batchCount) return;
  ModelBatchView& view = node->batchViews[b];
  if (!view.drawable) return;
  d3d::Device* device = CurrentGraphicsDevice();
  const uint32_t vertices = uint32_t(view.vertexCount);
  // Computed in 64 bits so that an oversized product is seen by the limit test below instead of
  // wrapping. With 1000 vertices and a stride of 44 the base buffer takes 44000 bytes, and each
  // morph buffer takes 12000.
  const uint64_t baseBytes = uint64_t(vertices) * node->batchFormats[b].stride;
  for (uint32_t s = 0; s < view.streamCount; ++s) {
    const uint64_t bytes = s == 0 ? baseBytes : uint64_t(vertices) * kMorphDeltaBytes;
    YieldDevice();
    d3d::VertexBuffer* buffer =
        device && bytes <= 0xFFFFFFFFu
            ? device->CreateVertexBuffer(uint32_t(bytes), kBufferUsageWriteOnly, kBufferPool)
            : nullptr;
    if (buffer == nullptr) {
      EngineLog().error(LOGLINE_NODE_STREAM_BUFFER " {} of batch {} ({} bytes) was not created", s, b, bytes);
      // Buffers made for earlier streams stay in the node's table, where the tear-down finds them.
      view.drawable = 0;
      return;
    }
    node->vertexBuffers[b][s] = buffer;
    YieldDevice();
    auto* out = static_cast<uint8_t*>(device->LockVertexBuffer(buffer, 0, uint32_t(bytes), 0));
    if (out == nullptr && bytes != 0) {
      EngineLog().error(LOGLINE_NODE_STREAM_BUFFER " {} of batch {} could not be locked", s, b);
      view.drawable = 0;
      return;
    }
    // The writers return the address for the next vertex. The base writer must therefore advance
    // by exactly the batch's stride, so a change to its layout needs the same change in
    // ComputeBatchFormat.
    for (uint32_t v = 0; v < vertices; ++v)
      out = s == 0 ? WriteBatchVertex(node, out, 0, b, v) : WriteMorphDelta(node, out, s, b, v);
    YieldDevice();
    device->UnlockVertexBuffer(buffer);
  }
  if (view.streamCount > 1)
    EngineLog().debug(LOGLINE_NODE_MORPH_TARGETS({}, {}, {}), b, vertices, view.streamCount - 1);
}

// The format word decides which parts follow the 16 bytes of position. Format 0x158 means 2
// influences, a normal, the 0x40 word and one texture pair: 16 + 16 + 4 + 4 + 4 = 44 bytes.
uint8_t* WriteBatchVertex(ModelRenderNode* node, uint8_t* destination, uint32_t stream, uint32_t batch,
                          uint32_t vertex) {
  // Mended: numbers outside the batch's streams and vertices write nothing.
  const ModelBatchView* view = VertexView(node, stream, batch, vertex);
  if (view == nullptr || destination == nullptr) return destination;
  const uint32_t format = node->batchFormats[batch].format;
  const uint8_t* v = view->streams[stream] + size_t(vertex) * kModelVertexBytes;
  uint8_t* out = destination;
  StoreFloat(out, Be(v, 0));
  StoreFloat(out, Be(v, 4));
  StoreFloat(out, Be(v, 8));
  StoreFloat(out, kNodeUnitFloat);
  const uint32_t influences = BlendInfluences(format);
  if (influences != 0) {
    // A blend record is 8 bytes per influence, with the index in byte 0 and a big-endian float
    // weight at byte 4.
    const uint8_t* blend = view->blendRecords + size_t(vertex) * 8 * influences;
    auto index = [blend](uint32_t k) { return blend[8 * k]; };
    auto weight = [blend](uint32_t k) { return Be(blend, 8 * k + 4); };
    // The last influence's weight is left out. From two influences up there are three floats in
    // total, filled with kNodeUnitFloat: two influences write one weight and two fillers, four
    // write three weights. A single influence writes no floats, just the four index bytes.
    for (uint32_t k = 0; k + 1 < influences; ++k) StoreFloat(out, weight(k));
    if (influences != 1)
      for (uint32_t k = influences - 1; k < 3; ++k) StoreFloat(out, kNodeUnitFloat);
    // The index bytes run from the last influence to the first, with 255 in the unused leading
    // places. Three influences give 255, i2, i1, i0.
    for (uint32_t k = 4; k > influences; --k) *out++ = 255;
    for (uint32_t k = influences; k > 0; --k) *out++ = index(k - 1);
  }
  if (format & 0x10) {
    PackVector32(out, Vector4{Be(v, 12), Be(v, 16), Be(v, 20), 0.0f});
    out += 4;
  }
  if (format & 0x40) {
    const uint32_t word = LoadBE32(v + 24);
    std::memcpy(out, &word, 4);
    out += 4;
  }
  const uint32_t pairs = TexPairs(format);
  if (pairs != 0) {
    const uint8_t* tex = view->texCoords + size_t(vertex) * 8 * pairs;
    float values[8];
    for (uint32_t k = 0; k < 2 * pairs; ++k) values[k] = Be(tex, 4 * k);
    switch (pairs) {
      case 1:
        PackHalf2(out, values[0], values[1]);
        break;
      case 2:
        PackHalf4(out, values);
        break;
      case 3:
        PackHalf6(out, values);
        break;
      default:
        PackHalf8(out, values);
        break;
    }
    // Each pair shrinks from two 4-byte floats to two 2-byte halves, so the output grows by 4
    // bytes a pair while the source is stepped by 8.
    out += 4 * pairs;
  }
  return out;
}

uint8_t* WriteMorphDelta(ModelRenderNode* node, uint8_t* destination, uint32_t target, uint32_t batch,
                         uint32_t vertex) {
  // Mended: numbers outside the batch's streams and vertices write nothing.
  const ModelBatchView* view = VertexView(node, target, batch, vertex);
  if (view == nullptr || destination == nullptr) return destination;
  const uint8_t* base = view->streams[0] + size_t(vertex) * kModelVertexBytes;
  const uint8_t* cur = view->streams[target] + size_t(vertex) * kModelVertexBytes;
  // The record holds target minus base, so a target equal to stream 0 gives zero differences.
  // Three halves take bytes 0 to 5, the pad fills 6 and 7, and the packed normal difference takes
  // 8 to 11.
  for (uint32_t c = 0; c < 3; ++c) {
    const uint16_t half = FloatToHalf(Be(cur, 4 * c) - Be(base, 4 * c));
    std::memcpy(destination + 2 * c, &half, 2);
  }
  const uint16_t pad = 0;
  std::memcpy(destination + 6, &pad, 2);
  PackVector32(destination + 8, Vector4{Be(cur, 12) - Be(base, 12), Be(cur, 16) - Be(base, 16),
                                        Be(cur, 20) - Be(base, 20), 0.0f});
  return destination + kMorphDeltaBytes;
}
