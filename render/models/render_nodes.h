// The two render-node classes the game state asks for nodes of. Their
// drawing belongs to the model side of the renderer, which is not built
// yet; these forms keep what the callers hand them and answer from the
// model data they are built from.
//
// Model data (as a node builds from it): a 16-byte header whose words 0 and
// 1 are the node's first and second model value, then the material table of
// render/models/model_params.h (records count at 16, records at the offset
// at 20), all big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The node that AllocRenderNodeA makes: the value and six-word parameter
// block of its set-up, and one byte per material index (0..51, 100..151).
inline constexpr int32_t kRenderNodeMaterialBytes = 152;

class RenderNodeA {
 public:
  RenderNodeA() = default;
  virtual ~RenderNodeA();
  // Sets the node up with a value and a six-word parameter block (copied).
  virtual void Setup(uint32_t value, const uint32_t* params);

  RenderNodeA(const RenderNodeA&) = delete;
  RenderNodeA& operator=(const RenderNodeA&) = delete;

  uint32_t setupValue = 0;
  uint32_t setupParams[6] = {};
  uint32_t setUp = 0;
  uint8_t materialBytes[kRenderNodeMaterialBytes] = {};
};

// A node on the calling thread's current heap (kind 1); null when full.
RenderNodeA* AllocRenderNodeA();
// Release operation: destroys the node; bit 0 of flags frees it.
RenderNodeA* DeleteRenderNodeA(RenderNodeA* node, uint32_t flags);
// The node's byte for material index m (0..51 and 100..151; others nothing).
void SetNodeMaterialByte(RenderNodeA* node, int32_t m, uint8_t value);

struct RenderNodeBHeader {
  static constexpr size_t kFirstValue = 0;
  static constexpr size_t kSecondValue = 4;
};

class RenderNodeB {
 public:
  RenderNodeB() = default;
  virtual ~RenderNodeB();
  // Builds the node from `size` bytes of model data (kept as a copy).
  virtual void Build(const uint8_t* data, uint32_t size, uint32_t flag);
  // Non-zero when the node holds usable model data.
  virtual int32_t IsReady();
  virtual int32_t RecordCount();
  // The node's 180-byte material records: those of its data, or the room a
  // Prepare made.
  virtual uint8_t* RecordArray(int32_t which);
  virtual uint32_t FirstModelValue();
  virtual uint32_t SecondModelValue(int32_t which);
  virtual void Attach(uint32_t second, uint32_t first);
  virtual void SetParamTable(const uint32_t* table, int32_t count);
  // Room for `count` records of its own.
  virtual void Prepare(int32_t count);
  virtual void Configure(uint32_t sizeA, uint32_t sizeB);

  RenderNodeB(const RenderNodeB&) = delete;
  RenderNodeB& operator=(const RenderNodeB&) = delete;

  std::vector<uint8_t> data;
  int32_t recordCount = 0;
  size_t recordsOffset = 0;
  std::vector<uint8_t> ownRecords;
  uint32_t attachedFirst = 0, attachedSecond = 0;
  const uint32_t* paramTable = nullptr;
  int32_t paramCount = 0;
  uint32_t configuredA = 0, configuredB = 0;
};

RenderNodeB* AllocRenderNodeB();
RenderNodeB* DeleteRenderNodeB(RenderNodeB* node, uint32_t flags);
