// The placeholder meshes of the sample: boxes in the shared material, each
// one batch of its own colour (the material colour parameter), for the
// stage, the ring and the fighters' body parts.
#include <bit>

#include "render/passes/pass_data.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

fixtures::ModelBatchSpec SampleBoxBatch(const SampleBox& box) {
  fixtures::ModelBatchSpec batch;
  batch.materialName = kSharedMaterialName;
  // Corners 0-3 the bottom face, 4-7 the top one, both counter-clockwise
  // seen from above.
  const float sx[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  const float sz[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
  std::vector<fixtures::ModelVertex> corners(8);
  for (uint32_t c = 0; c < 8; ++c) {
    const float sy = c < 4 ? -1.0f : 1.0f;
    corners[c].position[0] = box.centre[0] + sx[c % 4] * box.half[0];
    corners[c].position[1] = box.centre[1] + sy * box.half[1];
    corners[c].position[2] = box.centre[2] + sz[c % 4] * box.half[2];
  }
  batch.streams = {corners};
  // The four sides as one strip around the box, then the top and the bottom,
  // each face wound so that it faces out under the culling the list passes
  // turn on.
  batch.strips = {{4, 0, 5, 1, 6, 2, 7, 3, 4, 0}, {7, 4, 6, 5}, {1, 0, 2, 3}};
  batch.texCoords.assign(8, {0.0f, 0.0f});
  if (box.bone >= 0) {
    // One bone: the batch's palette holds its skinning matrix.
    batch.boneCount = 1;
    batch.boneIndices = {uint32_t(box.bone) + 1};
  }
  batch.parameters = {fixtures::ModelParameter{
      "materialColour",
      0,
      {std::bit_cast<uint32_t>(box.colour[0]), std::bit_cast<uint32_t>(box.colour[1]),
       std::bit_cast<uint32_t>(box.colour[2]), std::bit_cast<uint32_t>(box.colour[3])}}};
  return batch;
}

std::vector<uint8_t> SampleBoxModel(std::initializer_list<SampleBox> boxes) {
  fixtures::ModelNodeDataSpec model;
  for (const SampleBox& box : boxes) model.batches.push_back(SampleBoxBatch(box));
  return fixtures::WriteModelDataFile(model);
}

}  // namespace sample_data
