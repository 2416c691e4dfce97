// Shared pieces of the player's tests: engine heaps, holders loaded from
// writer-made images, and an entry object that records what the draw step
// hands it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/ag2d_writer.h"
#include "ui/ag2d/ag2d_player.h"

namespace ag2d_test {

class Ag2dTest : public ::testing::Test {
 protected:
  // Loads the image into a holder of the fixture (owned copy on the heap).
  Ag2dAssetHolder* Load(const std::vector<uint8_t>& bytes) {
    holders_.push_back(new Ag2dAssetHolder{});
    Ag2dHolderLoad(holders_.back(), bytes.data(), uint32_t(bytes.size()), nullptr);
    return holders_.back();
  }
  // A constructed instance bound to the holder, entry tables sized.
  Ag2dInstance* Bound(Ag2dAssetHolder* holder) {
    instances_.push_back(new Ag2dInstance{});
    Ag2dInstance* instance = instances_.back();
    Ag2dInstanceConstruct(instance, 0, nullptr);
    Ag2dBindAsset(instance, holder);
    Ag2dResizeEntryTables(instance, Ag2dEntryCount(holder));
    return instance;
  }
  void TearDown() override {
    for (Ag2dInstance* instance : instances_) {
      Ag2dInstanceDestroy(instance);
      delete instance;
    }
    for (Ag2dAssetHolder* holder : holders_) {
      Ag2dAssetRelease(holder);
      delete holder;
    }
  }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  std::vector<Ag2dAssetHolder*> holders_;
  std::vector<Ag2dInstance*> instances_;
};

// One channel asset of the given version around a channel, one entry on it.
inline fixtures::Ag2dAssetSpec OneChannel(uint16_t version, const fixtures::Ag2dChannelSpec& channel,
                                          int32_t endFrame = 10) {
  fixtures::Ag2dAssetSpec recipe;
  recipe.version = version;
  recipe.endFrame = endFrame;
  recipe.names = {"only"};
  recipe.entries = {{7, 9, 0, 0}};
  recipe.channels = {channel};
  return recipe;
}

// Records the draw step's calls and the fields as SetPosition saw them.
class RecordingEntry : public Ag2dEntryObject {
 public:
  struct Vertex {
    uint32_t index;
    int32_t colour[4];
  };
  void Step() override { ++steps; }
  void SetPosition(int32_t param, float x, float y, float depth) override {
    positions.push_back({param, x, y, depth});
    parametersAtPosition[0] = parameters[0];
    parametersAtPosition[1] = parameters[1];
    matrixAtPosition = matrix;
  }
  void SetVertexColour(uint32_t vertex, const int32_t* c) override {
    Vertex v{vertex, {c[0], c[1], c[2], c[3]}};
    vertices.push_back(v);
  }
  struct Position {
    int32_t param;
    float x, y, depth;
  };
  int steps = 0;
  std::vector<Position> positions;
  std::vector<Vertex> vertices;
  float parametersAtPosition[2] = {};
  Matrix4 matrixAtPosition{};
};

inline std::vector<int32_t> Colour(const int32_t* c) { return {c[0], c[1], c[2], c[3]}; }
inline std::vector<int32_t> Bytes(const Ag2dColourBlock& b) {
  return {b.bytes[0], b.bytes[1], b.bytes[2], b.bytes[3]};
}

}  // namespace ag2d_test
