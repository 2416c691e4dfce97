#include "screens/manager/screen_services_provider.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "match/arena/bout/bout_steps.h"
#include "match/steps/screen_services_port.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/manager/system_flow_requests.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"
#include "screens/services/paired_handler_host.h"

namespace {

// The front end's records save (flow 2 through the request hub, no
// question), run for the match's retry.
class RecordsSaveController final : public SystemFlowController {
 public:
  void OnServiceRequestBegun(uint32_t) override { RequestQuietSave(this); }
  void BeginRecordsOperation() override { RequestQuietSave(this); }
};

RecordsSaveController* gRecordsSave = nullptr;

// The heap that lives from the boot to the end.
constexpr uint32_t kLastingHeap = 0;

class ServicesProvider final : public ScreenServicesPort {
 public:
  void NotifyPairedHandlers(int32_t value) override { ::NotifyPairedHandlers(value); }

  void RefreshRenderMode() override { ViewParamsApply(gDeviceService); }
  void RequestRenderMode(int32_t mode, int32_t resolution) override {
    if (gDeviceService == nullptr) return;
    SetRequestArgs(gDeviceService, 0, mode, resolution);
    ViewParamsApply(gDeviceService);
  }
  void RestoreRenderMode() override {
    if (gDeviceService != nullptr) SetRendererParam(gDeviceService);
  }

  void SubmitAwards(int32_t user, const int32_t* codes, int32_t count) override {
    SubmitProfileAchievements(gProfileManager, user, codes, count);
  }

  void LoadBoutDisplayScenes() override {
    DisplaySlotHub* hub = gDisplaySlotHub;
    if (DisplaySlotIsOpen(hub, kBoutDisplaySlotA) == 0) LoadChoiceSlotScene(hub);
    if (DisplaySlotIsOpen(hub, kBoutDisplaySlotB) == 0) LoadResultsSlotScene(hub);
  }
  Object2D* DisplaySlotObject(int32_t slot) override { return GetDisplaySlotObject(gDisplaySlotHub, slot); }

  SystemFlowController* NewFlowController() override { return NewHeapObject<SystemFlowController>(); }
  void DeleteFlowController(SystemFlowController* controller) override {
    if (controller != nullptr) DualHandlerDeletingDtor(controller, 1);
  }

  // As the front end's records step begins its save: only records a match
  // changed, through the sign-in check when the store holds new data.
  bool BeginRecordsSave() override {
    const uint8_t* statics = GetRecordStoreStatics();
    if (statics == nullptr || LoadBE32(statics + RecordStaticsLayout::kChangedWord) == 0) return false;
    if (gRecordsSave == nullptr) gRecordsSave = NewHeapObject<RecordsSaveController>();
    if (gRecordsSave == nullptr) return false;
    if (statics[RecordStaticsLayout::kNewDataByte] == 0) {
      ServiceRequestBegin(gRecordsSave, 0);
    } else {
      CheckRecordsSignIn(gRecordsSave);
    }
    return true;
  }
  bool RecordsSaveDone() override {
    if (gRecordsSave == nullptr) return true;
    if (IsFlowSettled(gRecordsSave) == 0) return false;
    DualHandlerDeletingDtor(gRecordsSave, 1);
    gRecordsSave = nullptr;
    return true;
  }
};

ServicesProvider gServicesProvider;

}  // namespace

ScreenServicesPort* ScreenServicesProvider() { return &gServicesProvider; }

uint32_t BeginRecordsSaveAtClose() {
  // A records save already under way (the retry's) is the one the close
  // waits for.
  if (gRecordsSave != nullptr && IsFlowSettled(gRecordsSave) == 0) return 1;
  // Only a match's result waits for this save: other changes to the
  // records are saved where the game saves them.
  if (FightCountedSinceRecordsSave() == 0) return 0;
  // The controller and its save image outlive the sequence the close came
  // in (the frames go on until the write is done, and a match's heaps are
  // made anew for the front end that follows it): both are made on the heap
  // that lives to the end.
  ScopedThreadHeap onHeapZero(kLastingHeap);
  if (gRecordsSave == nullptr) {
    gRecordsSave = NewHeapObject<RecordsSaveController>();
    if (gRecordsSave != nullptr) gRecordsSave->bufferHeap = int32_t(kLastingHeap);
  }
  if (!gServicesProvider.BeginRecordsSave()) return 0;
  // Without the system services the records save settles at once.
  return IsFlowSettled(gRecordsSave) == 0 ? 1 : 0;
}
