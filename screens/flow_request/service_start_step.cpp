/*
 * Brings up the boot services one phase at a time from the step's idle update. An update handles a
 * single phase and returns, so waiting is done by polling and the game thread is not blocked here.
 * The cache set-up job reports back through a heap word shared by CacheSetupDoneWord, and the last
 * phase polls the services themselves before choosing the outcome.
 */
#include "screens/flow_request/service_start_step.h"

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/launch_data.h"
#include "match/cmif/cmif_data_object.h"
#include "match/sound/record_host.h"
#include "match/sound/sound_system.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_slot_manager.h"
#include "screens/services/boot/disk_cache_setup.h"
#include "screens/services/boot/renderer_start_step.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/system_files.h"

std::atomic<int32_t>* CacheSetupDoneWord = nullptr;

namespace {

void StartRecordHostActivity() {
  SoundSystem* host = GetRecordHost();
  // A load that has already started is left alone.
  if (host != nullptr && host->dataLoadStarted == 0) LoadSoundData(host, boot_data::kSoundPackName);
}

// The record host's activity has reported done; a game without a record
// host has no activity to wait for.
bool RecordHostActivityDone() {
  const SoundSystem* host = GetRecordHost();
  return host == nullptr || IsSoundDataLoaded(host->dataLoader) != 0;
}

bool ServicesReady() {
  if (!RecordHostActivityDone()) return false;
  // This waits for the records service to be absent, not present: the step goes on only when the
  // service started by RunBootServiceSetup is gone.
  if (IsRecordsServiceAbsent() == 0) return false;
  if (IsCmifDataLoaded(gCmifDataObject) == 0) return false;
  if (AreEffectSlotsReady(gEffectSlotManager) == 0) return false;
  return PendingFileRequestCount() == 0;
}

}  // namespace

ServiceStartStep::ServiceStartStep() : StateObject(kServiceStartStepGroup) {}

void ServiceStartStep::OnIdleState() { ServiceStartUpdate(this); }

ServiceStartStep* CreateServiceStartStep() {
  ScopedThreadHeap last{LastHeapIndex()};
  return NewHeapObject<ServiceStartStep>();
}

void StartCacheSetupJob() {
  auto* done = static_cast<std::atomic<int32_t>*>(
      AllocHeapBlock(uint32_t(sizeof(std::atomic<int32_t>)), kAllocObject));
  if (done != nullptr) {
    // Set to 0 before the job is posted, so a job that finishes early cannot have its mark
    // overwritten.
    new (done) std::atomic<int32_t>(0);
    PostCacheSetupJob(done);
  }
  // Also stores null after a failed allocation, which the waiting phase takes as the sign to try
  // again.
  CacheSetupDoneWord = done;
}

void MakeCmifDataObject() {
  gCmifDataObject = CreateCmifDataObject(AllocHeapBlock(uint32_t(sizeof(CmifDataObject)), kAllocObject), 0);
}

void RunBootServiceSetup() {
  ScopedThreadHeap onMainHeap{0};
  // The full preload runs only when the first attempt answers 0.
  if (TryPreloadFileLists() == 0) PreloadFileLists();
  EnsureServiceOverlay(gServiceOverlayHolder);
  CreateRecordsService(service_start_data::kRecordsConfig);
  // An existing object is kept, and its data load is started either way.
  if (gCmifDataObject == nullptr) MakeCmifDataObject();
  StartCmifDataLoad(gCmifDataObject);
  // The common effects (the hit sparks among them) in effect slot 0.
  EffectSetDescriptor common;
  FillEffectSetDescriptor(&common, kBootEffectKind, kBootEffectNumber, kBootEffectSize, kBootEffectFrameGroup,
                          kBootEffectJobGroup, SystemServiceHeapIndex());
  LoadEffectSetIntoSlot(common, kBootEffectSlot);
}

void ServiceStartUpdate(ServiceStartStep* step) {
  switch (step->phase) {
    case ServiceStartStep::kAwaitRenderer:
      if (RendererStartupReady.load() != 0) step->phase = ServiceStartStep::kCountUpdates;
      return;
    case ServiceStartStep::kCountUpdates:
      // The test comes before the increment: a limit of 2 would count three updates and change
      // phase on the fourth.
      if (step->counter > service_start_data::kCountedUpdates) {
        step->phase = ServiceStartStep::kStartCacheSetup;
      } else {
        ++step->counter;
      }
      return;
    case ServiceStartStep::kStartCacheSetup: {
      // The done word comes from the calling thread's heap, so heap 0 is selected around the
      // allocation.
      ScopedThreadHeap onMainHeap{0};
      StartCacheSetupJob();
      step->phase = ServiceStartStep::kAwaitCacheSetup;
      return;
    }
    case ServiceStartStep::kAwaitCacheSetup: {
      // A job that could not be started is started again.
      std::atomic<int32_t>* done = CacheSetupDoneWord;
      if (done == nullptr) {
        step->phase = ServiceStartStep::kStartCacheSetup;
        return;
      }
      if (done->load() != 0) step->phase = ServiceStartStep::kCacheReady;
      return;
    }
    case ServiceStartStep::kCacheReady:
      step->phase = ServiceStartStep::kSetUpServices;
      return;
    case ServiceStartStep::kSetUpServices:
      // The services are started before the next phase polls them, since ServicesReady tests the
      // objects made here.
      RunBootServiceSetup();
      StartRecordHostActivity();
      step->phase = ServiceStartStep::kAwaitServices;
      return;
    case ServiceStartStep::kAwaitServices:
      if (!ServicesReady()) return;
      // The outcome has to be set before the step is closed.
      if (GetLaunchRecord()->kind == 0) {
        SetObjectClosingConfirmed(step);
      } else {
        SetObjectClosingDismissed(step);
      }
      SetObjectClosed(step);
      return;
    default:
      return;
  }
}
