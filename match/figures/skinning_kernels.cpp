/*
 * Blends each vertex of a sub-mesh over one to four palette matrices and writes it as a packed
 * vertex. SkinKernelFor turns a run-time influence count into a function pointer; the plain
 * functions it hands out forward to the public template, which forwards to one loop compiled per
 * count. That loop reads big-endian source, influence and texture coordinate records at fixed
 * strides and keeps no state between vertices or calls. The scene data argument only fills the
 * shared signature and is not read.
 */
#include "match/figures/skinning_kernels.h"

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "match/figures/figure_data.h"
#include "match/figures/skin_sub_mesh.h"
#include "render/scene/vertex_packing.h"

namespace {

// One vertex's sums of the weighted transforms of the position and the
// normal: T(M) = x R0 + y R1 + z R2 + R3, N(M) = nx R0 + ny R1 + nz R2.
struct Sums {
  // Both sums start at zero, so a vertex whose influences are all skipped comes out at the origin
  // with a zero normal.
  float p[3] = {0, 0, 0};
  float n[3] = {0, 0, 0};
  void Add(const Matrix4& m, float w, const float pos[3], const float nrm[3]) {
    for (int c = 0; c < 3; ++c) {
      // Elements 12..14 hold the translation: the position takes it, the normal must not, being a
      // direction.
      const float tp = pos[0] * m.m[c] + pos[1] * m.m[4 + c] + pos[2] * m.m[8 + c] + m.m[12 + c];
      const float tn = nrm[0] * m.m[c] + nrm[1] * m.m[4 + c] + nrm[2] * m.m[8 + c];
      p[c] += w * tp;
      n[c] += w * tn;
    }
  }
};

template <int K>
void Skin(const SkinSubMeshView* s, const Matrix4* palette, uint8_t* out) {
  // K also sets the stride of the influence records, so a sub-mesh with another count is refused
  // whole; reading it would pair vertices with the wrong records.
  if (s == nullptr || out == nullptr || s->vertexCount <= 0 || s->influences != K) return;
  for (int32_t i = 0; i < s->vertexCount; ++i) {
    const uint8_t* src = s->sourceVertices + size_t(i) * kSkinVertexBytes;
    const uint8_t* inf = s->influenceRecords + size_t(i) * K * kSkinInfluenceBytes;
    const uint8_t* uv = s->uvs + size_t(i) * kSkinUvBytes;
    const float pos[3] = {LoadBEFloat(src), LoadBEFloat(src + 4), LoadBEFloat(src + 8)};
    const float nrm[3] = {LoadBEFloat(src + 12), LoadBEFloat(src + 16), LoadBEFloat(src + 20)};
    Sums sums;
    // What is left for the last influence. Stored weights 0.5 and 0.3 leave it 0.2. A skipped
    // influence is not subtracted, so if the first of those is skipped the last gets 0.7; if the
    // last is skipped, its share is lost.
    float implied = kSkinOne;
    for (int k = 0; k < K; ++k) {
      const uint8_t index = inf[k * kSkinInfluenceBytes];
      // An influence without a bone (0xFF) or past the palette adds nothing.
      if (index == 0xFF || index >= s->boneCount) continue;
      float w;
      if (K == 1) {
        w = kSkinOne;
      } else if (k + 1 < K) {
        w = LoadBEFloat(inf + k * kSkinInfluenceBytes + 4);
        implied = implied - w;
      } else {
        w = implied;
      }
      sums.Add(palette[index], w, pos, nrm);
    }
    uint8_t* o = out + size_t(i) * kSkinVertexBytes;
    // The sums are written as they are: the normal is not brought back to unit length after the
    // blend.
    std::memcpy(o, sums.p, 12);
    std::memcpy(o + 12, sums.n, 12);
    PackHalf2(o + 24, LoadBEFloat(uv), LoadBEFloat(uv + 4));
  }
}

}  // namespace

template <int Influences>
void SkinFigureVertices(FigureSceneData*, const SkinSubMeshView* s, const Matrix4* palette, uint8_t* out) {
  Skin<Influences>(s, palette, out);
}
// The template's body is visible only in this file, so other files can link only the counts
// instantiated here.
template void SkinFigureVertices<1>(FigureSceneData*, const SkinSubMeshView*, const Matrix4*, uint8_t*);
template void SkinFigureVertices<2>(FigureSceneData*, const SkinSubMeshView*, const Matrix4*, uint8_t*);
template void SkinFigureVertices<3>(FigureSceneData*, const SkinSubMeshView*, const Matrix4*, uint8_t*);
template void SkinFigureVertices<4>(FigureSceneData*, const SkinSubMeshView*, const Matrix4*, uint8_t*);

void SkinFigureVertices1(FigureSceneData* data, const SkinSubMeshView* s, const Matrix4* palette,
                         uint8_t* out) {
  SkinFigureVertices<1>(data, s, palette, out);
}
void SkinFigureVertices2(FigureSceneData* data, const SkinSubMeshView* s, const Matrix4* palette,
                         uint8_t* out) {
  SkinFigureVertices<2>(data, s, palette, out);
}
void SkinFigureVertices3(FigureSceneData* data, const SkinSubMeshView* s, const Matrix4* palette,
                         uint8_t* out) {
  SkinFigureVertices<3>(data, s, palette, out);
}
void SkinFigureVertices4(FigureSceneData* data, const SkinSubMeshView* s, const Matrix4* palette,
                         uint8_t* out) {
  SkinFigureVertices<4>(data, s, palette, out);
}

SkinKernel SkinKernelFor(int32_t influences) {
  switch (influences) {
    case 1:
      return &SkinFigureVertices1;
    case 2:
      return &SkinFigureVertices2;
    case 3:
      return &SkinFigureVertices3;
    case 4:
      return &SkinFigureVertices4;
    default:
      return nullptr;
  }
}
