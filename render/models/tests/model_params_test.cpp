/*
 * Checks that material tables are read through their counts and offsets without leaving the bytes
 * present, that a model's parameter overrides follow the table, and that render nodes build from
 * the same data. The tests write their input with the fixture writer, mostly from one shared
 * two-material spec. The models and nodes here are given raw pointers into that vector, so it is
 * declared first and outlives them.
 */
#include "render/models/model_params.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/models/skeleton_model.h"
#include "render/passes/pass_object.h"
#include "render/scene/render_node_b.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

using fixtures::MaterialParamSpec;
using fixtures::MaterialSpec;
using fixtures::ModelDataSpec;

// Covers three parameter cases: material 0 has two real parameters with an empty slot between
// them, and material 1 has none.
ModelDataSpec TwoMaterials() {
  ModelDataSpec model;
  model.firstValue = 0x11;
  model.secondValue = 0x22;
  model.materials = {
      MaterialSpec{7,
                   {MaterialParamSpec{"g_Level", fixtures::FloatValue(0.5f)}, std::nullopt,
                    MaterialParamSpec{"g_TintColour0", std::vector<uint8_t>(16, 1)}}},
      MaterialSpec{9, {}},
  };
  return model;
}

TEST(ModelParams, TableRecordsAndParametersAreReadThroughTheirOffsets) {
  const std::vector<uint8_t> data = fixtures::WriteModelData(TwoMaterials());
  const ByteView table = ByteView(data).From(0);
  ASSERT_EQ(MaterialRecordCount(table), 2);
  EXPECT_EQ(MaterialRecordId(table, 0), 7u);
  EXPECT_EQ(MaterialRecordId(table, 1), 9u);
  EXPECT_EQ(MaterialParamCount(table, 0), 3);
  EXPECT_EQ(MaterialParamCount(table, 1), 0);
  auto level = FindMaterialParam(table, 0, 0);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name, "g_Level");
  EXPECT_EQ(level->bytes.size(), 24u);
  // The value takes the last 4 of the parameter's 24 bytes, stored big-endian.
  EXPECT_EQ(level->bytes.BEFloat(20).value_or(0), 0.5f);
  EXPECT_FALSE(FindMaterialParam(table, 0, 1));  // a null slot
  EXPECT_EQ(FindMaterialParam(table, 0, 2)->name, "g_TintColour0");
  EXPECT_FALSE(FindMaterialParam(table, 0, 3));
  EXPECT_FALSE(FindMaterialParam(table, 2, 0));
  EXPECT_FALSE(FindMaterialParam(table, -1, 0));
}

TEST(ModelParams, CountsAndOffsetsAreCutToTheBytesPresent) {
  ModelDataSpec model = TwoMaterials();
  model.overrideCount = true;
  model.recordCount = 400;  // far more records than the data holds
  std::vector<uint8_t> data = fixtures::WriteModelData(model);
  // The claimed 400 gives way to the whole 180-byte records that fit after the 24-byte header.
  EXPECT_EQ(MaterialRecordCount(data), int32_t((data.size() - 24) / 180));
  // A parameter whose total size runs past the data is cut to it.
  ModelDataSpec big;
  big.materials = {MaterialSpec{1, {MaterialParamSpec{"p", fixtures::FloatValue(1.0f), 60000}}}};
  data = fixtures::WriteModelData(big);
  auto p = FindMaterialParam(data, 0, 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->bytes.data() + p->bytes.size(), data.data() + data.size());
  // Records or parameter arrays outside the data are nothing.
  std::vector<uint8_t> cut(data.begin(), data.begin() + 100);
  // Of 100 bytes, 76 follow the header, which is less than one record.
  EXPECT_EQ(MaterialRecordCount(cut), 0);
  EXPECT_EQ(MaterialRecordCount(ByteView()), 0);
  std::vector<uint8_t> shortArray = data;
  shortArray.resize(24 + 180 + 2);
  // The record itself is whole here, but only 2 bytes remain behind it, too few for its parameter
  // array, so the count is 0.
  EXPECT_EQ(MaterialParamCount(shortArray, 0), 0);
}

TEST(ModelParams, OverridesNeedAnExistingParameterAndNullUnbinds) {
  const std::vector<uint8_t> data = fixtures::WriteModelData(TwoMaterials());
  SkeletonModel model;
  int buffer = 0;
  SetModelParamOverride(&model, 0, 0, &buffer);  // no table yet
  EXPECT_EQ(GetModelParamOverride(&model, 0, 0), nullptr);
  // Pointer and size go together: the model's table view is made from both, and is empty while the
  // pointer is null.
  model.materialData = data.data();
  model.materialDataSize = uint32_t(data.size());
  SetModelParamOverride(&model, 0, 0, &buffer);
  SetModelParamOverride(&model, 0, 1, &buffer);  // null slot
  SetModelParamOverride(&model, 1, 0, &buffer);  // no parameters
  EXPECT_EQ(GetModelParamOverride(&model, 0, 0), &buffer);
  EXPECT_EQ(model.paramOverrides.size(), 1u);
  int other = 0;
  SetModelParamOverride(&model, 0, 0, &other);
  EXPECT_EQ(GetModelParamOverride(&model, 0, 0), &other);
  // A second override of the same parameter replaces the first entry instead of adding one; a null
  // buffer then removes the entry altogether.
  EXPECT_EQ(model.paramOverrides.size(), 1u);
  SetModelParamOverride(&model, 0, 0, nullptr);
  EXPECT_EQ(GetModelParamOverride(&model, 0, 0), nullptr);
  EXPECT_TRUE(model.paramOverrides.empty());
}

TEST(RenderNodes, NodeBBuildsFromModelDataAndPreparesItsOwnRecords) {
  const std::vector<uint8_t> data = fixtures::WriteModelData(TwoMaterials());
  RenderNodeB node;
  EXPECT_EQ(node.IsReady(), 0);
  node.Build(data.data(), uint32_t(data.size()), 0);
  EXPECT_EQ(node.IsReady(), 1);
  EXPECT_EQ(node.RecordCount(), 2);
  EXPECT_EQ(node.FirstModelValue(), 0x11u);
  EXPECT_EQ(node.SecondModelValue(0), 0x22u);
  // Steps over record 0 (180 bytes) to read the id at byte 116 of record 1.
  EXPECT_EQ(LoadBE32(node.RecordArray(0) + 180 + 116), 9u);
  RenderNodeB own;
  own.Prepare(2);
  EXPECT_EQ(own.RecordCount(), 2);
  ASSERT_NE(own.RecordArray(0), nullptr);
  ModelRenderNode a;
  SetNodeMaterialByte(&a, 151, 3);
  SetNodeMaterialByte(&a, 152, 4);  // no such index
  SetNodeMaterialByte(&a, -1, 4);
  // Index 151 is the last one accepted; the calls with 152 and -1 leave its value alone.
  EXPECT_EQ(a.materialBytes[151], 3);
}

}  // namespace
