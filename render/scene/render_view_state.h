// The render view state: the scene-wide view settings that the drawing code
// shares (three matrices, five floats, the setting words) and one view
// record per recording thread (thread_view_record.h), so that the game
// thread and the job workers keep their own per-draw view parameters while
// they draw in parallel. Created once by the video boot and published in
// gRenderViewState.
//
// The state's own fields have no lock: update code on the game thread
// writes them and drawing code reads them. The records need none either:
// each recording thread touches only its own record, chosen by its job
// worker index (0 for a thread without one); the copy from record 0 into a
// worker's record is made by the worker's frame hook, which the job phase
// runs on the game thread before any worker's groups.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "render/scene/thread_view_record.h"
#include "sdk/d3d/d3d_types.h"

class RenderViewState {
 public:
  // InitRenderViewState: the count, matrices A to C identity, settings A,
  // B, C and C2 0, float 3 0, floats 4, 5, E, F from the scene data, then
  // the record array (array kind), each record constructed in index order;
  // records stays null when the array cannot be had. Fields the original
  // constructor leaves alone (the three leading words, floats 1 and 2,
  // setting D) start at 0 here.
  explicit RenderViewState(uint32_t count);
  // RenderViewStateDestroy: the records from the last to the first, then
  // their block.
  virtual ~RenderViewState();
  RenderViewState(const RenderViewState&) = delete;
  RenderViewState& operator=(const RenderViewState&) = delete;

  // The first word switches the handler lists on (render/services/
  // handler_list.h: 0, no list runs); the other two are not used.
  uint32_t handlerListsEnabled;
  uint32_t reserved[2];
  ThreadViewRecord* records;
  Matrix4 matrixA;
  Matrix4 matrixB;
  // Settings A and B are textures the passes bind; setting C picks one of
  // them (0: A, 1: B).
  d3d::Texture* settingA;
  d3d::Texture* settingB;
  float targetWidth;
  float targetHeight;
  float passValue;
  float lightNear;
  float lightFar;
  Matrix4 matrixC;
  uint32_t settingC;
  uint32_t spareSettingC;
  float floatE;
  float floatF;
  uint32_t settingD;
  uint32_t recordCount;
};

// Constructs a state with count records in memory of sizeof(RenderViewState) bytes.
RenderViewState* InitRenderViewState(void* memory, uint32_t count);

// The boot's view state; null while absent. Every accessor below tests the
// state it is given (and its records): an absent state changes nothing and
// reads 0.
extern std::atomic<RenderViewState*> gRenderViewState;

// The video boot step: allocates and constructs the state with count
// records and publishes it. Mended: a state whose record array cannot be
// had (or a count of 0) is deleted again, null is published and the step
// answers null, so that no accessor ever meets a state without records.
RenderViewState* CreateRenderViewState(uint32_t count);
// RenderViewStateDelete: the destructor, then bit 0 of flags frees the object.
RenderViewState* RenderViewStateDelete(RenderViewState* state, uint32_t flags);
// The shutdown step: deletes the published state and clears the global.
void DestroyRenderViewState();

// Setting words.
void SetRenderSettingA(RenderViewState* state, d3d::Texture* value);
void SetRenderSettingB(RenderViewState* state, d3d::Texture* value);
void SetRenderSettingC(RenderViewState* state, uint32_t value);
d3d::Texture* GetRenderSettingA(const RenderViewState* state);
d3d::Texture* GetRenderSettingB(const RenderViewState* state);
uint32_t GetRenderSettingC(const RenderViewState* state);
void ClearRenderSettingsAB(RenderViewState* state);
void ClearRenderSettingD(RenderViewState* state);

// Floats 1 to 5.
void SetRenderViewTargetWidth(RenderViewState* state, float value);
void SetRenderViewTargetHeight(RenderViewState* state, float value);
void SetRenderViewPassValue(RenderViewState* state, float value);
void SetRenderViewLightNear(RenderViewState* state, float value);
void SetRenderViewLightFar(RenderViewState* state, float value);
float GetRenderViewTargetWidth(const RenderViewState* state);
float GetRenderViewTargetHeight(const RenderViewState* state);
float GetRenderViewPassValue(const RenderViewState* state);
float GetRenderViewLightNear(const RenderViewState* state);
float GetRenderViewLightFar(const RenderViewState* state);

// Matrices: the address of the matrix (null without a state); the setters
// copy 64 bytes.
Matrix4* RenderViewMatrixA(RenderViewState* state);
Matrix4* RenderViewMatrixB(RenderViewState* state);
Matrix4* RenderViewMatrixC(RenderViewState* state);
void SetRenderViewMatrixB(RenderViewState* state, const Matrix4* m);
void SetRenderViewMatrixC(RenderViewState* state, const Matrix4* m);

// Every record's counter to 0, in index order.
void ClearThreadViewCounters(RenderViewState* state);

// --- The calling thread's record.

// Record index = the calling thread's job worker index, 0 without one.
// Mended: an index past the record count uses record 0 (logged once).
ThreadViewRecord* ThreadRenderStateA(RenderViewState* state);
// Copies the source block into block A of the calling thread's record; a
// null source does nothing.
void ThreadRenderStateB(RenderViewState* state, const LightParamBlock* source);
uint32_t GetThreadViewCounter(RenderViewState* state);
void IncThreadViewCounter(RenderViewState* state);
void SetThreadViewFloatA(RenderViewState* state, float value);
float GetThreadViewFloatA(RenderViewState* state);
void SetThreadViewFloatB(RenderViewState* state, float value);
float GetThreadViewFloatB(RenderViewState* state);
void SetThreadViewWordA(RenderViewState* state, uint32_t value);
uint32_t GetThreadViewWordA(RenderViewState* state);
void SetThreadViewWordB(RenderViewState* state, uint32_t value);
uint32_t GetThreadViewWordB(RenderViewState* state);
void SetThreadViewWordC(RenderViewState* state, uint32_t value);
uint32_t GetThreadViewWordC(RenderViewState* state);
void SetThreadViewWordD(RenderViewState* state, uint32_t value);
void SetThreadViewPair(RenderViewState* state, ThreadViewPair value);
// The result buffer comes first; it is left as it is without a record.
void GetThreadViewPair(ThreadViewPair* result, RenderViewState* state);
void SetThreadViewVectorA(RenderViewState* state, const Vector4* v);
void SetThreadViewVectorB(RenderViewState* state, const Vector4* v);
void SetThreadViewVectorC(RenderViewState* state, const Vector4* v);
Vector4* ThreadViewVectorA(RenderViewState* state);
Vector4* ThreadViewVectorB(RenderViewState* state);
Vector4* ThreadViewVectorC(RenderViewState* state);
Vector4* ThreadViewVectorD(RenderViewState* state);
void SetThreadViewWordE(RenderViewState* state, uint32_t value);
uint32_t GetThreadViewWordE(RenderViewState* state);
uint32_t GetThreadViewWordF(RenderViewState* state);
void SetThreadViewWordG(RenderViewState* state, uint32_t value);
uint32_t GetThreadViewWordG(RenderViewState* state);

// Copies record 0 into record index, keeping record index's wordG. An
// index past the count (or 0) changes nothing.
void SyncThreadViewRecord(RenderViewState* state, uint32_t index);
