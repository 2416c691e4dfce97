#include "screens/manager/screen_services_provider.h"

#include "engine/core/heap_object.h"
#include "match/arena/bout/bout_steps.h"
#include "match/steps/screen_services_port.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/paired_handler_host.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"

namespace {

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
    if (DisplaySlotIsOpen(hub, kBoutDisplaySlotA) == 0) Load2dScene5(hub);
    if (DisplaySlotIsOpen(hub, kBoutDisplaySlotB) == 0) Load2dScene6(hub);
  }
  Object2D* DisplaySlotObject(int32_t slot) override { return GetDisplaySlotObject(gDisplaySlotHub, slot); }

  SystemFlowController* NewFlowController() override { return NewHeapObject<SystemFlowController>(); }
  void DeleteFlowController(SystemFlowController* controller) override {
    if (controller != nullptr) DualHandlerDeletingDtor(controller, 1);
  }
};

ServicesProvider gServicesProvider;

}  // namespace

ScreenServicesPort* ScreenServicesProvider() { return &gServicesProvider; }
