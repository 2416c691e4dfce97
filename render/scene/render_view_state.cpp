/*
 * Holds the view settings shared by drawing code and an array of per-thread view records.
 * CreateRenderViewState builds the state and publishes it in gRenderViewState, and
 * DestroyRenderViewState takes it back. The plain accessors read or write the state they are
 * given, while the thread accessors go through CallingRecord, which picks a record by the calling
 * thread's job worker index. ClearThreadViewCounters and SyncThreadViewRecord are the exceptions
 * that write other threads' records, so they need a moment when the workers are not drawing.
 */
#include "render/scene/render_view_state.h"

#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "render/scene/scene_data.h"

// The atomic covers the pointer only; the fields behind it get no ordering or protection from it
// beyond the moment of publication.
std::atomic<RenderViewState*> gRenderViewState{nullptr};

namespace {

// The calling thread's record: its job worker's index, past the count
// record 0; null for an absent state or one without records.
ThreadViewRecord* CallingRecord(RenderViewState* state) {
  // Both tests are needed: the constructor stores recordCount even when it could not get the
  // record array, so a non-zero count does not prove that records exist.
  if (state == nullptr || state->records == nullptr || state->recordCount == 0) return nullptr;
  // A thread without a worker and worker 0 both get record 0.
  JobWorker* worker = ThreadContext();
  uint32_t index = worker ? worker->index : 0;
  if (index >= state->recordCount) {
    // The exchange lets exactly one caller log, even when several threads arrive together. The
    // flag is shared by all states and is not reset, so later cases stay silent.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      EngineLog().error("render view state: job worker index {} has no view record (count {}); record 0 used",
                        index, state->recordCount);
    // With 4 records, worker index 5 ends up here and shares record 0 with the thread that
    // normally uses it.
    index = 0;
  }
  return &state->records[index];
}

}  // namespace

// Construction cannot report failure: a count of 0, a size beyond 32 bits or a full heap leaves
// records null while recordCount keeps the requested number. The caller has to look at records, as
// CreateRenderViewState does.
RenderViewState::RenderViewState(uint32_t count)
    : handlerListsEnabled(0),
      reserved{0, 0},
      records(nullptr),
      settingA(nullptr),
      settingB(nullptr),
      targetWidth(0.0f),
      targetHeight(0.0f),
      passValue(kMatrixZero),
      lightNear(kRenderViewLightNear),
      lightFar(kRenderViewLightFar),
      settingC(0),
      spareSettingC(0),
      floatE(kRenderViewFloatE),
      floatF(kRenderViewFloatF),
      settingD(0),
      recordCount(count) {
  MatrixIdentity(&matrixA);
  MatrixIdentity(&matrixB);
  MatrixIdentity(&matrixC);
  // Computed in 64 bits so that a huge count is caught by the next test and not cut to a small
  // allocation.
  const uint64_t bytes = uint64_t(count) * sizeof(ThreadViewRecord);
  if (count == 0 || bytes > 0xFFFFFFFFu) return;
  void* block = AllocHeapBlock(uint32_t(bytes), kAllocArray);
  if (block == nullptr) return;
  auto* first = static_cast<ThreadViewRecord*>(block);
  // The heap block is raw memory, so each record is constructed in place before the array is
  // stored in the state.
  for (uint32_t i = 0; i < count; ++i) InitThreadViewRecord(first + i);
  records = first;
}

// Counterpart of the in-place construction: HeapFree only returns memory, so each record's
// destructor has to be called by hand first. Going down from recordCount with i - 1 avoids an
// unsigned index passing below 0.
RenderViewState::~RenderViewState() {
  if (records == nullptr) return;
  for (uint32_t i = recordCount; i > 0; --i) records[i - 1].~ThreadViewRecord();
  HeapFree(records, kAllocArray);
  records = nullptr;
}

RenderViewState* InitRenderViewState(void* memory, uint32_t count) {
  return memory ? new (memory) RenderViewState(count) : nullptr;
}

// Two failures are told apart: a state without records, which must be deleted again, and no state
// at all.
RenderViewState* CreateRenderViewState(uint32_t count) {
  RenderViewState* state = NewHeapObject<RenderViewState>(count);
  if (state != nullptr && state->records == nullptr) {
    EngineLog().error("video boot: no room for the {} view records of the render view state", count);
    DeleteHeapObject(state, 1);
    state = nullptr;
  } else if (state == nullptr) {
    EngineLog().error("video boot: no room for the render view state");
  }
  // Stores the result even when it is null. A state published earlier is replaced and not deleted,
  // so call DestroyRenderViewState before creating a second one.
  gRenderViewState.store(state);
  return state;
}

RenderViewState* RenderViewStateDelete(RenderViewState* state, uint32_t flags) {
  return DeleteHeapObject(state, flags);
}

// The exchange clears the global before the deletion, so new readers find null and a second call
// deletes nothing. A thread that fetched the pointer earlier still holds it, so drawing must have
// ended by then.
void DestroyRenderViewState() {
  if (RenderViewState* state = gRenderViewState.exchange(nullptr)) RenderViewStateDelete(state, 1);
}

// Stores the bare pointer and takes no reference, so the texture must stay alive until the setting
// is replaced or ClearRenderSettingsAB drops it.
void SetRenderSettingA(RenderViewState* state, d3d::Texture* value) {
  if (state) state->settingA = value;
}
void SetRenderSettingB(RenderViewState* state, d3d::Texture* value) {
  if (state) state->settingB = value;
}
void SetRenderSettingC(RenderViewState* state, uint32_t value) {
  if (state) state->settingC = value;
}
d3d::Texture* GetRenderSettingA(const RenderViewState* state) { return state ? state->settingA : nullptr; }
d3d::Texture* GetRenderSettingB(const RenderViewState* state) { return state ? state->settingB : nullptr; }
uint32_t GetRenderSettingC(const RenderViewState* state) { return state ? state->settingC : 0; }
void ClearRenderSettingsAB(RenderViewState* state) {
  if (state == nullptr) return;
  state->settingA = nullptr;
  state->settingB = nullptr;
}
void ClearRenderSettingD(RenderViewState* state) {
  if (state) state->settingD = 0;
}

void SetRenderViewTargetWidth(RenderViewState* state, float value) {
  if (state) state->targetWidth = value;
}
void SetRenderViewTargetHeight(RenderViewState* state, float value) {
  if (state) state->targetHeight = value;
}
void SetRenderViewPassValue(RenderViewState* state, float value) {
  if (state) state->passValue = value;
}
void SetRenderViewLightNear(RenderViewState* state, float value) {
  if (state) state->lightNear = value;
}
void SetRenderViewLightFar(RenderViewState* state, float value) {
  if (state) state->lightFar = value;
}
float GetRenderViewTargetWidth(const RenderViewState* state) { return state ? state->targetWidth : 0.0f; }
float GetRenderViewTargetHeight(const RenderViewState* state) { return state ? state->targetHeight : 0.0f; }
float GetRenderViewPassValue(const RenderViewState* state) { return state ? state->passValue : 0.0f; }
// Without a state the two light getters answer plain 0, not the kRenderViewLightNear and
// kRenderViewLightFar values a new state starts with.
float GetRenderViewLightNear(const RenderViewState* state) { return state ? state->lightNear : 0.0f; }
float GetRenderViewLightFar(const RenderViewState* state) { return state ? state->lightFar : 0.0f; }

// The addresses point into the state, so writing through them changes the shared matrix for all
// users, and they end with the state. Matrix A has no setter here and is changed through its
// address.
Matrix4* RenderViewMatrixA(RenderViewState* state) { return state ? &state->matrixA : nullptr; }
Matrix4* RenderViewMatrixB(RenderViewState* state) { return state ? &state->matrixB : nullptr; }
Matrix4* RenderViewMatrixC(RenderViewState* state) { return state ? &state->matrixC : nullptr; }
// A null matrix keeps the old one. Since memcpy forbids overlap, m must not be the address that
// RenderViewMatrixB returned for the same state; the same holds for matrix C below.
void SetRenderViewMatrixB(RenderViewState* state, const Matrix4* m) {
  if (state && m) std::memcpy(&state->matrixB, m, sizeof(Matrix4));
}
void SetRenderViewMatrixC(RenderViewState* state, const Matrix4* m) {
  if (state && m) std::memcpy(&state->matrixC, m, sizeof(Matrix4));
}

// Resets the counters of all threads, not just the caller's, so counts that workers have not yet
// had read are lost.
void ClearThreadViewCounters(RenderViewState* state) {
  if (state == nullptr || state->records == nullptr) return;
  for (uint32_t i = 0; i < state->recordCount; ++i) state->records[i].counter = 0;
}

// The record belongs to the calling thread. Handing the address to another thread would break the
// rule that each thread works on its own record.
ThreadViewRecord* ThreadRenderStateA(RenderViewState* state) { return CallingRecord(state); }

void ThreadRenderStateB(RenderViewState* state, const LightParamBlock* source) {
  if (source == nullptr) return;
  if (ThreadViewRecord* r = CallingRecord(state)) CopyMaterialParams(&r->blockA, source);
}

uint32_t GetThreadViewCounter(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? r->counter : 0;
}
// Counts per thread: if one worker adds 3 and another 2, each reads back its own number, and a
// total of 5 has to be summed over the records.
void IncThreadViewCounter(RenderViewState* state) {
  if (ThreadViewRecord* r = CallingRecord(state)) r->counter += 1;
}

// Generates a setter and a getter for one record field. Without a record the setter does nothing
// and the getter answers Type{}, which is 0 for the float and word fields below. The header
// declares the functions by hand, so a new row needs two declarations there.
#define THREAD_VIEW_FIELD(Name, field, Type)                      \
  void SetThreadView##Name(RenderViewState* state, Type v) {      \
    if (ThreadViewRecord* r = CallingRecord(state)) r->field = v; \
  }                                                               \
  Type GetThreadView##Name(RenderViewState* state) {              \
    ThreadViewRecord* r = CallingRecord(state);                   \
    return r ? r->field : Type{};                                 \
  }
// Expands to SetThreadViewFloatA and GetThreadViewFloatA, both working on floatA.
THREAD_VIEW_FIELD(FloatA, floatA, float)
THREAD_VIEW_FIELD(FloatB, floatB, float)
THREAD_VIEW_FIELD(WordA, wordA, uint32_t)
THREAD_VIEW_FIELD(WordB, wordB, uint32_t)
THREAD_VIEW_FIELD(WordC, wordC, uint32_t)
THREAD_VIEW_FIELD(WordE, wordE, uint32_t)
THREAD_VIEW_FIELD(WordG, wordG, uint32_t)
#undef THREAD_VIEW_FIELD

void SetThreadViewWordD(RenderViewState* state, uint32_t value) {
  // This field has only a setter, and wordF below only a getter, so neither fits the macro's pair.
  if (ThreadViewRecord* r = CallingRecord(state)) r->wordD = value;
}
uint32_t GetThreadViewWordF(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? r->wordF : 0;
}

void SetThreadViewPair(RenderViewState* state, ThreadViewPair value) {
  if (ThreadViewRecord* r = CallingRecord(state)) r->pair = value;
}
void GetThreadViewPair(ThreadViewPair* result, RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  // Nothing is written on failure, so the caller should give the result a starting value.
  if (r && result) *result = r->pair;
}

// Copies the vector, so the source may change afterwards. A null source keeps the old value.
void SetThreadViewVectorA(RenderViewState* state, const Vector4* v) {
  ThreadViewRecord* r = CallingRecord(state);
  if (r && v) r->vectorA = *v;
}
void SetThreadViewVectorB(RenderViewState* state, const Vector4* v) {
  ThreadViewRecord* r = CallingRecord(state);
  if (r && v) r->vectorB = *v;
}
void SetThreadViewVectorC(RenderViewState* state, const Vector4* v) {
  ThreadViewRecord* r = CallingRecord(state);
  if (r && v) r->vectorC = *v;
}
Vector4* ThreadViewVectorA(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? &r->vectorA : nullptr;
}
Vector4* ThreadViewVectorB(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? &r->vectorB : nullptr;
}
Vector4* ThreadViewVectorC(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? &r->vectorC : nullptr;
}
// Vector D has no setter, so code that wants to change it writes through this address.
Vector4* ThreadViewVectorD(RenderViewState* state) {
  ThreadViewRecord* r = CallingRecord(state);
  return r ? &r->vectorD : nullptr;
}

// Index 0 is refused because source and target would be the same record. Neither record 0 nor the
// target may be in use by a drawing thread during the copy.
void SyncThreadViewRecord(RenderViewState* state, uint32_t index) {
  if (state == nullptr || state->records == nullptr || index == 0 || index >= state->recordCount) return;
  ThreadViewRecord* target = &state->records[index];
  // Saved before the copy and put back after it: if record 0 holds 1 and the target 7, the target
  // still holds 7 at the end.
  const uint32_t kept = target->wordG;
  CopyThreadViewRecord(target, &state->records[0]);
  target->wordG = kept;
}
