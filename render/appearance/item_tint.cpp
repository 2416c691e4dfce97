/*
 * Recolours a model's batches per item place and reads back the colour a batch draws with.
 * TintModelItemColours first drops the overrides of an earlier tint, then for each place gathers
 * the matching batches' colours into a temporary palette, tints it with TintPaletteRange and binds
 * one new value record per batch. Those records live in the model's tintRecords, and the batches'
 * parameter sets point into them, so the two must change together. ColourRecord finds the untinted
 * source for both public functions.
 */
#include "render/appearance/item_tint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/appearance/palette_ops.h"
#include "render/models/skeleton_model.h"
#include "render/passes/node/model_batch.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/pass_data.h"

namespace {

// The batch's value record of the material colour (the data's host-order
// copy) and its index, when it has one of four floats.
const uint8_t* ColourRecord(const ModelRenderNode* node, uint32_t batch, int32_t* index) {
  // The scan below stops at the shorter of the view's and the set's counts, since index k is used
  // in both.
  if (node->batchViews == nullptr || node->batchParameterSets == nullptr || batch >= node->batchCount)
    return nullptr;
  const ModelBatchView& view = node->batchViews[batch];
  const BatchParameterSet& set = node->batchParameterSets[batch];
  if (view.valueRecords == nullptr) return nullptr;
  for (uint32_t k = 0; k < view.parameterCount && k < set.count; ++k) {
    const uint8_t* record = view.valueRecords[k];
    if (record == nullptr || set.records[k].count > 1) continue;
    // Sixteen bytes take in the 14 letters and the terminating zero, so a longer name that merely
    // starts the same is no match.
    if (std::strncmp(reinterpret_cast<const char*>(record), kItemTintParameter, 16) != 0) continue;
    *index = int32_t(k);
    return record;
  }
  return nullptr;
}

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// ColourRecord answers the data's record and not the bound one, so repeated tints do not add up.
int32_t TintModelItemColours(SkeletonModel* model, const ItemTintSet& set) {
  if (model == nullptr || model->batchViews == nullptr) return 0;
  // An earlier tint's records go: the batches draw from their data again.
  for (uint32_t b = 0; b < model->batchCount && !model->tintRecords.empty(); ++b) {
    int32_t index = -1;
    // Unbinding has to come before tintRecords is cleared; otherwise the sets would keep pointers
    // into freed memory.
    if (ColourRecord(model, b, &index) != nullptr) SetBatchParameterValue(model, int32_t(b), index, nullptr);
  }
  model->tintRecords.clear();
  int32_t tinted = 0;
  for (int32_t place = 1; place <= kItemTintPlaces; ++place) {
    if (!set.has[place]) continue;
    // The place's palette: one entry a batch, in the batches' order.
    std::vector<uint32_t> batches;
    std::vector<int32_t> indices;
    std::vector<uint8_t> palette;
    for (uint32_t b = 0; b < model->batchCount; ++b) {
      // A batch has a single selection key, so it joins at most one place and gets at most one
      // record.
      const ModelBatchView& view = model->batchViews[b];
      if (view.record == nullptr || BatchWord(view.record, batch_field::kSelectionKey) != uint32_t(place))
        continue;
      int32_t index = -1;
      const uint8_t* record = ColourRecord(model, b, &index);
      if (record == nullptr) continue;
      float rgba[4];
      std::memcpy(rgba, record + kValueRecordDataOffset, sizeof rgba);
      batches.push_back(b);
      indices.push_back(index);
      // The record holds red, green, blue, alpha, while a palette entry starts with alpha: floats
      // 1, 0.5, 0, 1 become bytes 255, 255, 128, 0.
      for (int c : {3, 0, 1, 2}) palette.push_back(ToByte(rgba[c]));
    }
    // With no batches, size() - 1 would wrap to a huge last index.
    if (batches.empty()) continue;
    const uint32_t last = uint32_t(batches.size() - 1);
    std::vector<uint8_t> out(palette.size());
    TintPaletteRange(out.data(), palette.data(), 0, last, set.tint[place].colour, set.tint[place].mode, 255);
    for (size_t i = 0; i < batches.size(); ++i) {
      int32_t index = -1;
      const uint8_t* source = ColourRecord(model, batches[i], &index);
      // The copy runs from the record's start through its four floats, keeping the header in front
      // of them.
      std::vector<uint8_t>& record =
          model->tintRecords.emplace_back(source, source + kValueRecordDataOffset + 4 * sizeof(float));
      const float rgba[4] = {out[4 * i + 1] / 255.0f, out[4 * i + 2] / 255.0f, out[4 * i + 3] / 255.0f,
                             out[4 * i] / 255.0f};
      std::memcpy(record.data() + kValueRecordDataOffset, rgba, sizeof rgba);
      // The bound pointer is the inner vector's own buffer, which stays in place when tintRecords
      // grows and moves its vectors.
      SetBatchParameterValue(model, int32_t(batches[i]), indices[i], record.data());
      ++tinted;
    }
  }
  return tinted;
}

bool ModelBatchColour(const SkeletonModel* model, uint32_t batch, float out[4]) {
  if (model == nullptr) return false;
  int32_t index = -1;
  const uint8_t* record = ColourRecord(model, batch, &index);
  if (record == nullptr) return false;
  // A null entry word means no override, so the data's record supplies the colour.
  const uint8_t* bound = model->batchParameterSets[batch].entryWords[index];
  std::memcpy(out, (bound != nullptr ? bound : record) + kValueRecordDataOffset, 4 * sizeof(float));
  return true;
}
