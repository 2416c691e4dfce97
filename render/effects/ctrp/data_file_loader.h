// The effect data loader: one loaded 'CTRP' file with everything built from
// it (the parsed records, one renderer per group, the bindings of the
// file's resource names) and the two frame blocks through which the game
// thread, the graphics resource loader thread and the drawing exchange
// commands and results.
//
// The effect slot facade (the effect set) keeps one loader per item: it
// loads the file (LoadDataFile), sets the base matrix, registers the loader
// with the graphics resource loader and binds or shares the resources;
// then it records commands on the game thread and draws from its job. Once
// a frame the graphics resource loader swaps the frame (SwapEffectFrame,
// while every thread waits at the frame boundary) and runs the pass on its
// own thread (RunEffectPass). The draw shows the pass of the frame before.
//
// Threads: loading, releasing and the pass hold the loader's lock; the
// commands take none (they write the game block and the groups' write
// sets); the draw takes each renderer's own lock, as the pass's fills do.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"
#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

struct EffectDataRoot;
struct EffectGroup;
class EffectRenderer;
class GraphicsResource;

// Command codes of a frame block.
inline constexpr uint32_t kEffectCommandNone = 0;
inline constexpr uint32_t kEffectCommandStart = 1;
inline constexpr uint32_t kEffectCommandEndEmission = 2;
inline constexpr uint32_t kEffectCommandReset = 3;
inline constexpr uint32_t kEffectCommandStop = 4;

struct alignas(16) EffectFrameBlock {
  Matrix4 worldMatrix;
  Matrix4 cameraMatrix;
  std::atomic<uint32_t> activeWord{0};   // the game (start, stop) and the pass write it
  std::atomic<uint32_t> visibleWord{0};  // the pass writes it
  uint32_t keepStateWord = 0;            // 0: the draw forces the depth function
  uint32_t command = 0;
  uint32_t warmUpSteps = 0;
};

struct DataFileLoader {
  DataFileLoader();           // ConstructDataFileLoader
  virtual ~DataFileLoader();  // DestroyDataFileLoader
  DataFileLoader(const DataFileLoader&) = delete;
  DataFileLoader& operator=(const DataFileLoader&) = delete;

  // Loading (under the lock). 1 when the file was parsed and built; a file
  // that fails leaves the loader empty; null data keeps the old contents.
  uint32_t LoadDataFile(const uint8_t* data, uint32_t size, uint32_t heap);
  void ReleaseDataFile();
  void BindEffectResources(GraphicsResource* set);
  void ShareEffectResources(const DataFileLoader& source);
  void ApplyResourceBinding(uint32_t k, HandleRef record);

  // The game-side commands: recorded in the game block, the last of a
  // frame wins, executed by the next pass.
  void StartEffect(uint32_t keepState, uint32_t warmUpSteps);
  void EndEmission();
  void ResetEffect();
  void StopEffect();
  void SetEffectWorldMatrix(const Matrix4& m);
  void SetEffectBaseMatrix(const Matrix4& m);
  void SetEffectUserWord(uint32_t value);
  // 0 all done (or nothing loaded), 1 not started yet, 2 playing.
  uint32_t QueryEffectState() const;
  // The keep-state word of the current game block (commands 3 and 4).
  void SetKeepStateWord(uint32_t value);
  // True when some element is an emission whose window never ends (end
  // frame 0xFFFF or more): the effect plays until it is stopped.
  bool HasLongKeyFrame() const;
  // The facade's drawing job: every renderer of the draw block.
  void DrawEffect();

  EffectFrameBlock& GameBlock() { return blocks[gameBlock.load() & 1]; }
  const EffectFrameBlock& GameBlock() const { return blocks[gameBlock.load() & 1]; }
  uint32_t GroupCount() const;
  // The renderer of group i, or null.
  EffectRenderer* Renderer(uint32_t i) const;

  MutexRecord lock;
  std::atomic<uint32_t> ready{0};
  EffectDataRoot* root = nullptr;
  EffectRenderer** renderers = nullptr;  // one per group of the file
  HandleRef* bindings = nullptr;         // one per resource name
  std::atomic<uint32_t> passBlock{0};
  std::atomic<uint32_t> drawBlock{0};
  std::atomic<uint32_t> gameBlock{1};
  std::atomic<uint32_t> visibilityTest{0};
  std::atomic<float> visibilityRange{0.0f};
  EffectFrameBlock blocks[2];
};

// The named operations on caller memory.
DataFileLoader* ConstructDataFileLoader(void* memory);
void DestroyDataFileLoader(DataFileLoader* loader);

// The number of resource names of a loaded file (0 without a trailer).
uint32_t GetResourceNameCount(const EffectDataRoot* root);
// The draw-resources part's two resource tables.
void StoreResourceBinding(class EffectDrawResources* part, uint32_t k, HandleRef record);
void GetResourceBinding(HandleRef* out, const class EffectDrawResources* part, uint32_t k);

// The two shared shaders of the renderers (the render thread's start step).
void CreateEffectSharedResources();

// The commands' group side.
void RequestGroupStart(EffectGroup* group, uint32_t reset);
void SetGroupPlacement(EffectGroup* group, const Matrix4& m);
void SetRootCameraMatrix(EffectDataRoot* root, const Matrix4& m);
uint32_t IsGroupDone(const EffectGroup* group);

// The frame swap (at the frame boundary) and the pass (on the loader thread).
void SwapEffectFrame(DataFileLoader* loader);
void CopyFrameBlock(EffectFrameBlock* destination, const EffectFrameBlock& source);
void RunEffectPass(DataFileLoader* loader);
void RunStartCommand(DataFileLoader* loader);
void RunStopCommand(DataFileLoader* loader);
void UpdateEffectGroups(EffectDataRoot* root);

// The graphics resource loader's client steps over loader keys (a key is
// the loader's address): the boot installs them.
void InstallEffectLoaderSteps();
void RemoveEffectLoaderSteps();
bool EffectLoaderStepsInstalled();
