// The mesh position upload: after the assembly has moved a character's
// vertices, the render model's vertex buffers still hold the old ones; the
// position of every vertex of every mesh's first vertex array goes into
// them through Direct3D, the only place of the rig that calls it.
#include <algorithm>
#include <cstring>

#include "render/appearance/character_rig.h"
#include "render/renderer.h"
#include "render/scene/mesh_vertex_set.h"
#include "render/scene/render_node_b.h"

void UploadMeshPositions(const RigRenderModel* model) {
  if (model == nullptr || model->source == nullptr) return;
  const MeshVertexSet* set = model->source->GetModelDescriptor();
  const uint32_t meshCount = MeshCount(set);
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = GetGraphicsDevice(renderer);
  if (device == nullptr) return;
  // Mended: the buffers are rewritten under the device lock, so the render
  // thread does not draw from them meanwhile.
  AcquireGraphicsDevice(renderer);
  device->SetStreamSource(0, nullptr, 0, 0, 1);
  for (uint32_t i = 0; i < meshCount && set->meshes; ++i) {
    const VertexBufferHolder* holder = model->holders ? model->holders[i] : nullptr;
    d3d::VertexBuffer* buffer = holder ? holder->buffer : nullptr;
    if (buffer == nullptr) continue;
    auto* at = static_cast<uint8_t*>(device->LockVertexBuffer(buffer, 0, 0, 0));
    if (at == nullptr) continue;  // mended: a lock that fails writes nothing
    const MeshRecord& mesh = set->meshes[i];
    const uint32_t stride = model->streams ? model->streams[i].stride : 0;
    const uint8_t* source = mesh.vertexLists && mesh.listCount ? mesh.vertexLists[0] : nullptr;
    // Mended: the writes stay inside the buffer.
    const uint64_t room = buffer->length;
    for (int32_t v = 0; source && v < mesh.vertexCount; ++v) {
      const uint64_t offset = uint64_t(v) * stride;
      if (offset + 12 > room) break;
      std::memcpy(at + offset, source + size_t(v) * kMeshVertexBytes, 12);
    }
    device->UnlockVertexBuffer(buffer);
  }
  ReleaseGraphicsDevice(renderer);
}
