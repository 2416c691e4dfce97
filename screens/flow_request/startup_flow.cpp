#include "screens/flow_request/startup_flow.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/actor_records.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/id_table_object.h"
#include "engine/storage/storage_manager.h"
#include "match/flow_statics.h"
#include "match/motion/scene_resync.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_state.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_session.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/heap_setup.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"

namespace {

void StartupSetFinished(ServiceStartupFlow* flow) {
  flow->stateFlag = 1;
  SetObjectClosed(flow);
}

// The download's end: the flow request and the system flows only matter
// when the record store was read.
ServiceStartupFlow::Step StartupAfterDownload() {
  return GetRecordStoreFlag() != 0 ? ServiceStartupFlow::Step::kAwaitRequester
                                   : ServiceStartupFlow::Step::kEnterGame;
}

// The entered game's sequence part starts with a factory that makes no
// job: the part is idle until a sequence installs its own factory.
class StartupPartFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t) override { return nullptr; }
};

void StartupEnterGame(ServiceStartupFlow* flow) {
  if (OverlayAnim* overlay = gOverlayAnim)
    StartOverlay(overlay, startup_data::kOverlayKind, startup_data::kOverlayFlag);
  if (const uint8_t* statics = GetRecordStoreStatics()) {
    BuildEntryA(gActorRecordTableHolder, 0, LoadBE16(statics + RecordStaticsLayout::kMenuEntryIdA), nullptr);
    BuildEntryA(gActorRecordTableHolder, 1, LoadBE16(statics + RecordStaticsLayout::kMenuEntryIdB), nullptr);
  }
  const uint8_t* base = GetRecordStoreBase();
  SlotData* slot = GetRootSlot(0);
  const uint32_t gated = AreSystemServicesUsable(GetGameRoot());
  const bool active = CountActivePlayerRecords() != 0;
  if (gated == 0 || active) {
    const int32_t category =
        gated == 0 ? startup_data::kNoUserCategory : (base != nullptr ? int32_t(LoadBE32(base)) : 0);
    if (slot != nullptr)
      slot->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(category, 0, 1)));
  }
  if (base != nullptr) {
    GameStatics* statics = GetGameStatics();
    const uint32_t kept = statics->U32(GameStaticsLayout::kStageCode);
    statics->SetU32(GameStaticsLayout::kStageCode,
                    IdTableObjectWord(LoadBE32(base + 4), startup_data::kIdObjectStageWord, kept));
  }
  SequencePartParams params;
  InitSequenceParts(&params);
  for (int32_t i = 0; i < 3; ++i) params.words[i] = startup_data::kPartWords[i];
  {
    ScopedThreadHeap onHeap{0};
    // A failed allocation leaves no part (or a part without a factory).
    SequencePart* part = NewHeapObject<SequencePart>(params);
    SetPendingFactory(part, NewHeapObject<StartupPartFactory>());
  }
  GameModeWord = startup_data::kGameMode;
  flow->stepState = ServiceStartupFlow::Step::kRunParts;
}

void StartupRunParts(ServiceStartupFlow* flow) {
  if (SequencePart* part = CurrentSequencePart) {
    CallHeldObjectSlotC(part);
    ScopedThreadHeap onHeap{0};
    SequencePartsStep(part);
  }
  const FrontEndLinkHolder* holder = gFrontEndLinkHolder;
  if (holder == nullptr || CallSlot5OfHeld(holder) != kFrontEndLinkReady) return;
  // The stage side is up afresh: a leave of an earlier front end (its link
  // flag, set when the mode menu went back to the title) is over, so the
  // front end that follows finds the stage up and does not take it down.
  if (holder->link != nullptr) {
    holder->link->linkState = startup_data::kLinkStageUp;
    holder->link->linkFlag = 0;
  }
  flow->stepState = ServiceStartupFlow::Step::kPartsUp;
  if (OverlayAnim* overlay = gOverlayAnim) FinishOverlay(overlay);
}

}  // namespace

ServiceStartupFlow::ServiceStartupFlow() : StateObject(kServiceStartupFlowGroup) {
  if (ApplyLaunchData() != 0) {
    StartupSkipFlag = 1;
    StartupSetFinished(this);
    return;
  }
  StartupSkipFlag = 0;
  if (IsHmclRootRunning() == 0) {
    GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 0);
    EnsureGameStaticsReady(1);
    EnsureHmclRoot(1);
  }
  GameRoot* root = GetGameRoot();
  EnableSystemServices(root);
  const LaunchRecord* launch = GetLaunchRecord();
  // Only an online launch hands over a block: any other record's block is
  // zero, and storing it would leave a hand-off pending on every start (the
  // online menu would open at its join screen, a relaunch would carry it).
  if (launch->kind == kLaunchKindOnline)
    SetFrontEndStateWordA(StoreUserLaunchBlock(launch->onlineUser, launch->onlineEntryData.data()));
  if (root != nullptr) root->head.words[RootHeadWord::kActiveUser] = launch->onlineUser;
  // A launch record without a device choice leaves the storage manager's
  // word as it is: it then reads as "no device chosen by the launch".
  if (launch->onlineMatchFlag != 0) StorageSetDeviceWord(gStorageManager, launch->storageDevice);
  waitState = ServiceStartupFlow::Wait::kAwaitRoot;
}

void ServiceStartupFlow::OnIdleState() { ServiceStartupWait(this); }
void ServiceStartupFlow::OnActiveState() { ServiceUpdateStep(this); }

ServiceStartupFlow* CreateServiceStartupFlow() {
  SetThreadHeap(0);
  return NewHeapObject<ServiceStartupFlow>();
}

void ServiceStartupWait(ServiceStartupFlow* flow) {
  if (flow->waitState == ServiceStartupFlow::Wait::kAwaitRoot) {
    if (IsHmclRootRunning() == 0) return;
    static constexpr uint32_t kRecordsServiceConfig[2] = {0, 0};
    CreateRecordsService(kRecordsServiceConfig);
    flow->waitState = ServiceStartupFlow::Wait::kAwaitRecordsService;
    return;
  }
  if (flow->waitState != ServiceStartupFlow::Wait::kAwaitRecordsService || IsRecordsServiceAbsent() == 0)
    return;
  if (IsPairedHostReady() == 0) {
    NotifyPairedHandlers(1);
    return;
  }
  RequestStartupFlow(&flow->requester);
  flow->stepState = ServiceStartupFlow::Step::kStartSettingsRead;
  SetObjectActive(flow);
  flow->waitState = ServiceStartupFlow::Wait::kStarted;
}

void ServiceUpdateStep(ServiceStartupFlow* flow) {
  ProfileHandlerOperation* reader = GetProfileHandlerOperation(gProfileManager);
  switch (flow->stepState) {
    case ServiceStartupFlow::Step::kStartSettingsRead:
      if (reader != nullptr) reader->Start();
      flow->stepState = ServiceStartupFlow::Step::kAwaitSettingsRead;
      return;
    case ServiceStartupFlow::Step::kAwaitSettingsRead:
      // Without a settings reader there is nothing to wait for and nothing
      // was read.
      if (reader != nullptr) {
        if (reader->Finished() == 0) return;
        if (reader->Succeeded() != 0) SetKeyedRecordStoreFlag(1);
      }
      flow->stepState = ServiceStartupFlow::Step::kBeginDownload;
      return;
    case ServiceStartupFlow::Step::kBeginDownload: {
      SystemTaskManager* manager = gSystemTaskManager;
      const bool issued = manager != nullptr && manager->BeginTitleStorageDownload() != 0;
      flow->stepState = issued ? ServiceStartupFlow::Step::kAwaitDownload : StartupAfterDownload();
      return;
    }
    case ServiceStartupFlow::Step::kAwaitDownload: {
      SystemTaskManager* manager = gSystemTaskManager;
      if (manager != nullptr && manager->PollTitleStorageDownload() != 0) return;
      flow->stepState = StartupAfterDownload();
      return;
    }
    case ServiceStartupFlow::Step::kAwaitRequester:
      if (flow->requester.IsFinished() == 0) return;
      NotifyPairedHandlers(1);
      flow->stepState = ServiceStartupFlow::Step::kCheckContent;
      return;
    case ServiceStartupFlow::Step::kCheckContent: {
      const SystemServiceHub* hub = gSystemServiceHub;
      RequestHub* requests = gRequestHub;
      if (hub != nullptr && hub->contentRejected != 0 && requests != nullptr) {
        InitServiceRequest(&flow->rejectedRequest);
        flow->rejectedRequest.kind = 0;
        flow->rejectedRequest.textId = startup_data::kRejectedContentText;
        requests->Accept(&flow->rejectedRequest);
        flow->stepState = ServiceStartupFlow::Step::kAwaitRejectedNotice;
        return;
      }
      flow->stepState = ServiceStartupFlow::Step::kStartAutoLoad;
      return;
    }
    case ServiceStartupFlow::Step::kAwaitRejectedNotice: {
      RequestHub* requests = gRequestHub;
      if (requests == nullptr || requests->Done() == 1)
        flow->stepState = ServiceStartupFlow::Step::kStartAutoLoad;
      return;
    }
    case ServiceStartupFlow::Step::kStartAutoLoad:
      if (IsPairedHostReady() == 0) return;
      BuildTableSlotItems();  // the player-record update
      // The automatic load's own start: it clears the finished word, which
      // a bare code start would leave set, so that the next step would take the
      // flow as ended (with no result) before it ran.
      StartAutoLoadFlow(&flow->controller);
      flow->stepState = ServiceStartupFlow::Step::kAwaitAutoLoad;
      return;
    case ServiceStartupFlow::Step::kAwaitAutoLoad:
      if (IsFlowSettled(&flow->controller) == 0) return;
      EngineLog().debug(LOGLINE_STARTUP_FLOW_ENDED({}, {}), startup_data::kSystemFlowCode,
                        GetFlowResult(&flow->controller));
      if (GetFlowResult(&flow->controller) != 0) {
        const uint8_t* record[2] = {
            reinterpret_cast<const uint8_t*>(StorageGetCurrentContent(gStorageManager)), nullptr};
        SetAchievementContent(gProfileManager, record);
      } else {
        flow->stateFlag = 0;
        DisableSystemServices(GetGameRoot());
        SetAchievementContent(gProfileManager, nullptr);
      }
      flow->stepState = ServiceStartupFlow::Step::kEnterGame;
      return;
    case ServiceStartupFlow::Step::kEnterGame:
      StartupEnterGame(flow);
      return;
    case ServiceStartupFlow::Step::kRunParts:
      StartupRunParts(flow);
      return;
    case ServiceStartupFlow::Step::kPartsUp:
      flow->stepState = ServiceStartupFlow::Step::kFinish;
      return;
    case ServiceStartupFlow::Step::kFinish:
      StartupSetFinished(flow);
      return;
    default:
      return;
  }
}
