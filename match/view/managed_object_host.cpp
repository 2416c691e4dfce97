/*
 * Keeps the list of camera sources, decides which one drives the view and eases the picture from
 * the old source to the new. SetupManagedObjectHost allocates the view records and the keyed
 * lists, and additions are refused until it has done so. ReselectViewSource picks the active
 * source with the highest handle, and Run passes the frame on to UpdateViewDirector. The host owns
 * what its lists hold and deletes it when cleared. The late handler reaches the host through
 * gCameraManager.
 */
#include "match/view/managed_object_host.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/camera/camera_setup_script.h"
#include "match/motion/transform_record.h"
#include "match/view/pose_transition.h"
#include "match/view/view_data.h"
#include "match/view/view_update.h"
#include "render/renderer.h"

ManagedObjectHost* gCameraManager = nullptr;

namespace {

// The late handler: runs the director's frame a second time when asked.
class ViewDirectorLateHandler : public FrameHandler {
 public:
  ViewDirectorLateHandler() : FrameHandler(HandlerGroup(kViewDirectorLateGroup)) {}
  void Run() override {
    ManagedObjectHost* host = gCameraManager;
    if (host == nullptr || host->lateUpdateRequest == 0) return;
    host->Run();
    // Cleared after the run, so a request raised during this second pass is dropped rather than
    // repeated.
    host->lateUpdateRequest = 0;
  }
};

// Frees the array alone. What the elements point to must already be deleted, as
// ClearManagedObjectHost does before the arrays go.
template <typename T>
void FreeVectorElements(KeyedVector<T>* vector) {
  if (vector->elements != nullptr) HeapFree(vector->elements, kAllocArray);
  vector->elements = nullptr;
  vector->count = 0;
  vector->capacity = 0;
}

template <typename T>
void PrepareVector(KeyedVector<T>* vector, uint32_t capacity) {
  FreeVectorElements(vector);
  void* memory = AllocHeapBlock(uint32_t(capacity * sizeof(typename KeyedVector<T>::Element)), kAllocArray);
  // A failed allocation leaves a vector that refuses every insertion.
  if (memory == nullptr) return;
  vector->elements = static_cast<typename KeyedVector<T>::Element*>(memory);
  vector->capacity = capacity;
}

// Appends, then restores ascending key order (a stable sort keeps equal
// keys in insertion order).
template <typename T>
uint32_t InsertSorted(KeyedVector<T>* vector, int32_t key, T* pointer) {
  // 0 means the pointer was not taken and still belongs to the caller.
  if (vector->count >= vector->capacity || vector->elements == nullptr) return 0;
  vector->elements[vector->count] = {key, pointer};
  vector->count += 1;
  // FindCameraById does a binary search and depends on this order.
  std::stable_sort(vector->elements, vector->elements + vector->count,
                   [](const auto& a, const auto& b) { return a.key < b.key; });
  return 1;
}

// A handle holds the group in its high 16 bits and the sequence in its low 16: 0x00020003 is group
// 2, sequence 3.
uint32_t SourceGroupOf(const CameraObject* source) { return source->cameraHandle >> 16; }
uint32_t SourceSequenceOf(const CameraObject* source) { return source->cameraHandle & 0xFFFFu; }

}  // namespace

ManagedObjectHost::ManagedObjectHost() : FrameHandler(HandlerGroup(kViewDirectorGroup)) {
  gCameraManager = this;
  lateHandler = NewHeapObject<ViewDirectorLateHandler>();
  viewValue = kInitialViewValue;
  MatrixIdentity(&viewMatrix);
}

ManagedObjectHost::~ManagedObjectHost() {
  // The thread's view must not outlive the embedded view it was given.
  if (GetThreadRenderWordA(gRenderer.load()) == &view) SetThreadViewMatrix(gRenderer.load(), nullptr);
  DeleteHeapObjectAndClear(lateHandler);
  if (transition != nullptr) DeletePoseTransition(transition, 1);
  transition = nullptr;
  ClearManagedObjectHost(this);
  if (gCameraManager == this) gCameraManager = nullptr;
  FreeVectorElements(&ownedBlocks);
  FreeVectorElements(&viewSources);
  FreeVectorElements(&ownedObjects);
}

void ManagedObjectHost::Run() {
  viewRecordIndex = 0;
  UpdateViewDirector(this);
}

void CutViewBlend(ManagedObjectHost* host) {
  if (host == nullptr || host->transition == nullptr) return;
  DeletePoseTransition(host->transition, 1);
  host->transition = nullptr;
}

void StartViewBlend(ManagedObjectHost* host) {
  if (host == nullptr || host->viewRecords == nullptr || host->viewRecordIndex >= host->viewRecordCount)
    return;
  // A blend still running goes on toward whichever source now writes the
  // view: restarted at every change, sources that take turns every few
  // frames would hold the view on the pose captured first.
  if (host->transition != nullptr) return;
  PoseTransition* blend = CreatePoseTransition();
  if (blend == nullptr) return;
  // Taken before the new source is activated, so the blend starts from the pose the old source
  // left in the record.
  blend->CapturePose(host->viewRecords[host->viewRecordIndex]);
  host->transition = blend;
  host->transitionFrames = kViewSourceBlendFrames;
  host->transitionElapsed = 0;
}

// Makes the active source with the highest handle the current one. With no active source, best
// stays at the current source and nothing changes; a lock also leaves the choice as it is.
void ManagedObjectHost::ReselectViewSource() {
  if (selectionLocked != 0) return;
  CameraObject* best = currentSource;
  int32_t bestPriority = std::numeric_limits<int32_t>::min();
  for (uint32_t i = 0; i < viewSources.count; ++i) {
    CameraObject* source = viewSources.elements[i].pointer;
    if (source->activeState == 0) continue;
    // The group sits in the high half, so it outweighs the sequence: 0x00020000 beats 0x0001FFFF.
    // The comparison is signed, so a group of 0x8000 or more ranks below the smaller ones.
    const int32_t priority = int32_t(source->cameraHandle);
    if (priority > bestPriority) {
      bestPriority = priority;
      best = source;
    }
  }
  if (best == currentSource) return;
  CameraObject* old = currentSource;
  currentSource = best;
  if (old != nullptr) {
    // The view hands over from the source that wrote it: the new source's
    // pose is eased in from the one on screen instead of cutting to it.
    StartViewBlend(this);
    old->Release();
  }
  best->Activate();
  best->doneWord = 0;
  // The held source is activated a second time, as the selection always did.
  currentSource->Activate();
  currentSource->doneWord = 0;
}

ManagedObjectHost* ConstructManagedObjectHost(void* memory) {
  return memory != nullptr ? new (memory) ManagedObjectHost() : nullptr;
}

ManagedObjectHost* CreateManagedObjectHost() {
  // One director: a second creation would silently take the global over.
  if (gCameraManager != nullptr) return gCameraManager;
  return ConstructManagedObjectHost(AllocHeapBlock(uint32_t(sizeof(ManagedObjectHost)), kAllocObject));
}

ManagedObjectHost* RestartManagedObjectHost(ManagedObjectHost* host) {
  if (host == nullptr) return nullptr;
  // Frees the records and lists too, so SetupManagedObjectHost has to run again before sources can
  // be added.
  ReleaseManagedObjectHost(host);
  host->viewRecordCount = 0;
  host->viewRecordIndex = 0;
  host->overrideActive = 0;
  host->lateUpdateRequest = 0;
  host->correctionAllowed = 1;
  host->sideCheckWord = 0;
  host->parameterFloat = 0.0f;
  host->selectionLocked = 0;
  host->viewHeading = 0.0f;
  host->headingSourceKey = -1;
  host->headingLocked = 0;
  host->viewValue = kInitialViewValue;
  MatrixIdentity(&host->viewMatrix);
  std::fill(std::begin(host->renderValueBlock), std::end(host->renderValueBlock), 0.0f);
  host->enabled.store(1);
  return host;
}

void DestroyManagedObjectHostSingleton() {
  if (ManagedObjectHost* host = gCameraManager) DeleteManagedObjectHost(host, 1);
}

ManagedObjectHost* DeleteManagedObjectHost(ManagedObjectHost* host, uint32_t flags) {
  return DeleteHeapObject(host, flags);
}

// One view record by default: SetupManagedObjectHost takes word 0 as the record count and does not
// read word 1.
void InitSetupDescriptor(uint32_t descriptor[2]) { descriptor[0] = descriptor[1] = 1; }

void SetupManagedObjectHost(ManagedObjectHost* host, const uint32_t descriptor[2]) {
  if (host == nullptr || descriptor == nullptr) return;
  ClearManagedObjectHost(host);
  const uint32_t n = descriptor[0];
  // The count stays at n even if the allocation below fails, so a reader must check viewRecords
  // for null as well, as StartViewBlend does.
  host->viewRecordCount = n;
  // A count whose byte size overflows is a failed request.
  const uint64_t bytes = uint64_t(n) * sizeof(CameraViewRecord);
  void* memory = n != 0 && bytes <= UINT32_MAX ? AllocHeapBlock(uint32_t(bytes), kAllocArray) : nullptr;
  if (memory != nullptr) {
    auto* records = static_cast<CameraViewRecord*>(memory);
    for (uint32_t i = 0; i < n; ++i) ConstructTransformRecord(new (&records[i]) CameraViewRecord);
    host->viewRecords = records;
  }
  PrepareVector(&host->ownedObjects, kViewSourceCapacity);
  PrepareVector(&host->viewSources, kViewSourceCapacity);
  PrepareVector(&host->ownedBlocks, kOwnedBlockCapacity);
  host->active = 1;
}

// Deletes the contents but keeps the three list arrays and their capacity, so the lists can be
// filled again at once; the view records are freed. currentSource is nulled before the sources are
// deleted, so it is not left pointing at a dead one.
void ClearManagedObjectHost(ManagedObjectHost* host) {
  if (host == nullptr) return;
  host->active = 0;
  if (host->transition != nullptr) DeletePoseTransition(host->transition, 1);
  host->transition = nullptr;
  host->transitionElapsed = 0;
  host->transitionFrames = 0;
  host->currentSource = nullptr;
  for (uint32_t i = 0; i < host->viewSources.count; ++i)
    DeleteCameraObject(host->viewSources.elements[i].pointer, 1);
  host->viewSources.count = 0;
  for (uint32_t i = 0; i < host->ownedObjects.count; ++i)
    DeleteHeapObject(host->ownedObjects.elements[i].pointer, 1);
  host->ownedObjects.count = 0;
  // Blocks are freed as kAllocObject, so a block given to AddOwnedBlock must have been allocated
  // with that kind.
  for (uint32_t i = 0; i < host->ownedBlocks.count; ++i)
    HeapFree(host->ownedBlocks.elements[i].pointer, kAllocObject);
  host->ownedBlocks.count = 0;
  host->ReselectViewSource();
  if (host->viewRecords != nullptr) HeapFree(host->viewRecords, kAllocArray);
  host->viewRecords = nullptr;
  // Deleted apart from the list: a source that was in viewSources as well would be deleted twice.
  if (host->overrideSource != nullptr) DeleteCameraObject(host->overrideSource, 1);
  host->overrideSource = nullptr;
}

void ReleaseManagedObjectHost(ManagedObjectHost* host) {
  if (host == nullptr) return;
  ClearManagedObjectHost(host);
  FreeVectorElements(&host->ownedBlocks);
  FreeVectorElements(&host->viewSources);
  FreeVectorElements(&host->ownedObjects);
}

void ManagerListHelper(ManagedObjectHost* host, CameraSetupScript* builder) {
  if (host == nullptr) return;
  ClearManagedObjectHost(host);
  if (builder != nullptr) RunSetupScript(builder, host);
}

// Gives the source the next sequence in its group: 0 for the first, then the highest plus 1,
// capped at kMaxViewSequence, so with 0 and 4 present it gets 5. Adding does not select; that
// takes a call to ReselectViewSource. On success the host owns the source. On a full list it
// returns 0 and the source stays with the caller, though its id and handle have already been
// written.
uint32_t AddViewSource(ManagedObjectHost* host, int32_t key, CameraObject* source, uint32_t group) {
  if (host == nullptr || source == nullptr) return 0;
  source->cameraId = key;
  uint32_t highest = 0;
  bool any = false;
  for (uint32_t i = 0; i < host->viewSources.count; ++i) {
    const CameraObject* other = host->viewSources.elements[i].pointer;
    if (SourceGroupOf(other) != (group & 0xFFFFu)) continue;
    highest = any ? std::max(highest, SourceSequenceOf(other)) : SourceSequenceOf(other);
    any = true;
  }
  const uint32_t sequence = !any ? 0u : std::min(highest + 1u, kMaxViewSequence);
  source->cameraHandle = (group << 16) + sequence;
  return InsertSorted(&host->viewSources, key, source);
}

uint32_t AddOwnedBlock(ManagedObjectHost* host, int32_t key, void* block) {
  if (host == nullptr) return 0;
  return InsertSorted(&host->ownedBlocks, key, block);
}

// Appends without sorting, so this list stays in insertion order and must not be searched by key
// order.
uint32_t AddOwnedObject(ManagedObjectHost* host, int32_t key, ManagedObject* object) {
  if (host == nullptr) return 0;
  auto& v = host->ownedObjects;
  if (v.count >= v.capacity || v.elements == nullptr) return 0;
  v.elements[v.count] = {key, object};
  v.count += 1;
  return 1;
}

uint32_t RemoveViewSource(ManagedObjectHost* host, CameraObject* source) {
  if (host == nullptr || source == nullptr) return 0;
  auto& v = host->viewSources;
  uint32_t at = 0;
  while (at < v.count && v.elements[at].pointer != source) ++at;
  if (at == v.count) return 0;
  if (host->currentSource == source) {
    // Cleared before the release and the deletion, so it does not point at the dead source. The
    // reselection below then finds no old source and starts no blend; while selection is locked,
    // currentSource stays null.
    host->currentSource = nullptr;
    source->Release();
  }
  DeleteCameraObject(source, 1);
  for (uint32_t i = at + 1; i < v.count; ++i) v.elements[i - 1] = v.elements[i];
  v.count -= 1;
  host->ReselectViewSource();
  return 1;
}

CameraObject* FindCameraById(const ManagedObjectHost* host, int32_t key) {
  if (host == nullptr || host->viewSources.elements == nullptr) return nullptr;
  const auto* begin = host->viewSources.elements;
  const auto* end = begin + host->viewSources.count;
  // With equal keys this finds the one added first.
  const auto* it = std::lower_bound(begin, end, key, [](const auto& e, int32_t k) { return e.key < k; });
  return it != end && it->key == key ? it->pointer : nullptr;
}

// Moves a source to the top of its own group and selects anew. An active source in a higher group
// can still win.
void RaiseViewSource(ManagedObjectHost* host, int32_t key) {
  CameraObject* found = FindCameraById(host, key);
  if (found == nullptr) return;
  CameraObject* old = host->currentSource;
  // Null here makes the reselection activate its winner even if that was the current source
  // before, and without starting a blend.
  host->currentSource = nullptr;
  if (old != nullptr) old->Release();
  ManagerObjectStep(found, 1);
  const uint32_t group = SourceGroupOf(found);
  CameraObject* members[kViewSourceCapacity];
  uint32_t n = 0;
  for (uint32_t i = 0; i < host->viewSources.count && n < kViewSourceCapacity; ++i) {
    CameraObject* source = host->viewSources.elements[i].pointer;
    if (SourceGroupOf(source) == group) members[n++] = source;
  }
  if (n > 1) {
    // Renumber from the top: the raised source takes n, the others keep
    // their order below it.
    uint32_t newSequence[kViewSourceCapacity];
    bool numbered[kViewSourceCapacity] = {};
    // Hands out numbers from the highest old sequence down. With sequences 0, 1 and 2 and the
    // middle one raised, n is 3: the old 2 keeps 2, the raised one gets 3 and the old 0 keeps 0,
    // so 1 is left free.
    for (uint32_t r = n; r >= 1; --r) {
      uint32_t pick = n;
      for (uint32_t i = 0; i < n; ++i) {
        if (numbered[i]) continue;
        if (pick == n || SourceSequenceOf(members[i]) > SourceSequenceOf(members[pick])) pick = i;
      }
      numbered[pick] = true;
      newSequence[pick] = members[pick] == found ? n : r - 1;
    }
    for (uint32_t i = 0; i < n; ++i) members[i]->cameraHandle = (group << 16) | (newSequence[i] & 0xFFFFu);
  }
  host->ReselectViewSource();
}
