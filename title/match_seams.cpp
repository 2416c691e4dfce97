// The match area's seams: what the boot installs and what stays empty.
#include <iterator>

#include "engine/boot/hooked_resource.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/foundation_commands.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/actors/model_build_slots.h"
#include "match/actors/model_pack_loader.h"
#include "match/actors/model_slot.h"
#include "match/camera/match_camera.h"
#include "match/cmif/cmif_fighter_content.h"
#include "match/effect_attachments.h"
#include "match/events/task_s4at.h"
#include "match/joints/refl_shape_defs.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_reactions.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "match/render_service_ports.h"
#include "match/shapes/actor_shape_set_base.h"
#include "match/sound/cue_state_service.h"
#include "match/sound/record_host.h"
#include "match/stage/stage_load_sequence.h"
#include "match/tasks/fighter_params.h"
#include "match/tasks/record_facade.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_ports.h"
#include "render/resources/graphics_resource.h"
#include "render/services/screen_effect_service.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/services/paired_handler_host.h"
#include "title/boot_seams.h"

namespace {

// The script hook table is cleared and marked ready at boot; its entries are
// game data that no code fills, so the table itself is the seam.
bool S4atHookTableReady() { return s4atHookTableReady != 0; }

// The navigator's pad reactions: the rows the boot installs (the fighters'
// moves block below); without them the reaction state takes none.
bool YNavReactionsInstalled() { return gYNavReactionTable.rows[0].rowTest != nullptr; }

constexpr BootSeam kMatchSeams[] = {
    {"S4atEventHookTable", S4atHookTableReady, nullptr},
    {"gYNavReactionTable", YNavReactionsInstalled, nullptr},
    {"gCameraScriptPorts.flowCode", [] { return gCameraScriptPorts.flowCode != nullptr; }, nullptr},
    {"gEffectViewBounds",
     [] { return gEffectViewBounds.horizontal != nullptr && gEffectViewBounds.vertical != nullptr; },
     nullptr},
    {"gScreenEffectPorts.selectRecord", [] { return gScreenEffectPorts.selectRecord != nullptr; }, nullptr},
    {"gScreenEffectPorts.drawFighter", [] { return gScreenEffectPorts.drawFighter != nullptr; }, nullptr},
    {"gRecordFacadePorts.getPercentSlot", [] { return gRecordFacadePorts.getPercentSlot != nullptr; },
     nullptr},
    {"gRecordFacadePorts.setPercentSlotB", [] { return gRecordFacadePorts.setPercentSlotB != nullptr; },
     nullptr},
    {"gRecordFacadePorts.startEffect", [] { return gRecordFacadePorts.startEffect != nullptr; }, nullptr},
    {"gRecordFacadePorts.canStopEffect", [] { return gRecordFacadePorts.canStopEffect != nullptr; }, nullptr},
    {"gRecordFacadePorts.stopEffect", [] { return gRecordFacadePorts.stopEffect != nullptr; }, nullptr},
    {"gRecordFacadePorts.markEngagement", [] { return gRecordFacadePorts.markEngagement != nullptr; },
     nullptr},
    {"gRecordFacadePorts.addAward", [] { return gRecordFacadePorts.addAward != nullptr; }, nullptr},
    {"gRecordFacadePorts.actionCheck", [] { return gRecordFacadePorts.actionCheck != nullptr; }, nullptr},
    {"gRecordFacadePorts.pairedHandlerHost", [] { return gRecordFacadePorts.pairedHandlerHost != nullptr; },
     nullptr},
    {"gFighterParamPorts.setSlot", [] { return gFighterParamPorts.setSlot != nullptr; }, nullptr},
    {"gFighterParamPorts.setExtra", [] { return gFighterParamPorts.setExtra != nullptr; }, nullptr},
    {"gFighterParamPorts.present", [] { return gFighterParamPorts.present != nullptr; }, nullptr},
    {"gFoundationCommandTable", [] { return gFoundationCommandTable != nullptr; }, nullptr},
    {"gEffectAttachments", [] { return gEffectAttachments != nullptr; }, nullptr},
    {"gModelBuildPorts.newLoader", [] { return gModelBuildPorts.newLoader != nullptr; },
     "the game state's model data loader and node builder"},
    {"gModelBuildPorts.postCmifRequest", [] { return gModelBuildPorts.postCmifRequest != nullptr; }, nullptr},
    {"gModelBuildPorts.cueServicePresent", [] { return gModelBuildPorts.cueServicePresent != nullptr; },
     nullptr},
    {"gModelPackPorts.startNamedLoad", [] { return gModelPackPorts.startNamedLoad != nullptr; }, nullptr},
    {"gModelPackPorts.loadActive", [] { return gModelPackPorts.loadActive != nullptr; }, nullptr},
    {"gModelPackPorts.cancelLoad", [] { return gModelPackPorts.cancelLoad != nullptr; }, nullptr},
    {"gModelPackPorts.loadSettled", [] { return gModelPackPorts.loadSettled != nullptr; }, nullptr},
    {"gModelPackPorts.createFromSet", [] { return gModelPackPorts.createFromSet != nullptr; }, nullptr},
    {"gModelPackPorts.graphicsSetCount", [] { return gModelPackPorts.graphicsSetCount != nullptr; }, nullptr},
    {"gReflItemRecordHook", [] { return gReflItemRecordHook != nullptr; }, nullptr},
};

// The record host facade's operations are the sound system's (the record
// host): its scene percentages are the second slot table, its effects are
// cues (a cue player stops any handle it is given, a finished one too), its
// action check a cue query with value 0; its sub-object (the engagement
// mark and the award totals) lives beside it. The facade's paired handler
// host operation notifies the paired handlers.
uint32_t FacadeSlotWord(uint32_t index) { return GetPercentSlot(gRecordHost, index); }
void FacadeSetPercent(uint32_t index, uint32_t value) { SetPercentSlotB(gRecordHost, index, value); }
uint16_t FacadeStartEffect(uint32_t effectId) { return uint16_t(HostPlayCue(gRecordHost, effectId)); }
uint32_t FacadeCanStopEffect() {
  const SoundSystem* host = gRecordHost;
  return host != nullptr && host->cuePlayer != nullptr ? 1 : 0;
}
void FacadeStopEffect(uint16_t handle) { HostStopCue(gRecordHost, handle, 1); }
void FacadeMarkEngagement(uint32_t value) { SetEngagementMark(&gRecordHostSubObject, value); }
void FacadeAddAward(uint32_t amount) { AddRecordHostAward(&gRecordHostSubObject, amount); }
void FacadeCheckAction() { FacadeActionCheck(gRecordHost, 0); }
uint32_t FacadeNotifyPairedHandlers(uint32_t value) { return NotifyPairedHandlers(int32_t(value)); }

// The fighters' parameter blocks are the screen effect service's effect
// records: a row is an element of the record's first draw constant, the
// extra parameter its afterimage factor, and the actor selects the record.
// Each write reads the service's global, so while no service exists (the
// render service list makes it with the match scene) a write answers 0.
int32_t WriteFighterParamRow(Actor* actor, int32_t row, float value) {
  return SetEffectDrawConstant(ScreenEffectServiceInstance.load(), actor, row, value);
}
int32_t WriteFighterParamExtra(Actor* actor, float value) {
  return SetEffectAfterimageFactor(ScreenEffectServiceInstance.load(), actor, value);
}
uint32_t ScreenEffectServicePresent() { return ScreenEffectServiceInstance.load() != nullptr ? 1 : 0; }

// The foundation command table is the effect commands: a record's two
// bytes are the slot and the item, its four words the command's values.
void RunFoundationCommand(uint32_t code, const FoundationCommandRecord* record) {
  const EffectCommand command{record->byteA,    record->byteB,    record->words[0],
                              record->words[1], record->words[2], record->words[3]};
  SendEffectCommand(code, &command);
}

// A model pack's graphics resource set counts the resources its blob
// holds (the entries that lie inside it).
uint32_t ModelGraphicsSetCount(const uint8_t* block, uint32_t size) {
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, block, size);
  const int32_t count = GraphicsResourceSetCount(&set);
  GraphicsResourceSetRelease(&set);
  return count > 0 ? uint32_t(count) : 0;
}

// The model pack loader is a hooked resource: its named load is the
// resource's, its load states the resource handle's.
void StartModelPackNamedLoad(ModelPackLoader* loader, const char* name) { LoadFile(loader, name); }
int32_t ModelPackLoadActive(const ModelPackLoader* loader) {
  return ResourceHandleLoadInProgress(loader) != 0 || ResourceHandleLoadFinished(loader) != 0 ? 1 : 0;
}
int32_t CancelModelPackLoad(ModelPackLoader* loader) { return ResourceHandleCancelLoad(loader); }
int32_t ModelPackLoadSettled(ModelPackLoader* loader) { return ResourceHandleLoadSettled(loader); }

void InstallModelPackSeams() {
  gModelPackPorts.graphicsSetCount = &ModelGraphicsSetCount;
  gModelPackPorts.createFromSet = &CreateModelSlotGraphics;
  gModelPackPorts.startNamedLoad = &StartModelPackNamedLoad;
  gModelPackPorts.loadActive = &ModelPackLoadActive;
  gModelPackPorts.cancelLoad = &CancelModelPackLoad;
  gModelPackPorts.loadSettled = &ModelPackLoadSettled;
}

void RemoveModelPackSeams() { gModelPackPorts = ModelPackPorts{}; }

// --- The fighters' moves -------------------------------------------------
// The navigator's pad reaction rows: a press of pad button 4 (the face
// button the computer control's punch presses too) requests entry 4 of the
// fighter's action-id table, its jab; button 6 (the control's kick)
// requests entry 2, its kick; a fresh click of the left stick (pad word
// bit 14, which no pad command and no move of the computer control sets)
// requests the kick's second form (sub-state kClickMoveSubState); a fresh
// press of the D-pad (commands 45 to 48, one per direction) throws entry 5,
// the hook, for up and down and the kick for right and left; a fresh click
// of the right stick (pad word bit 15, which no pad command and no move of
// the computer control sets either) throws the jab and opens its 'CCBO'
// window, in which the CCBO command table's pad conditions chain a
// follow-up (its first row: entry 1, the follow-up); a fresh pull of the
// right trigger (pad word bit 13, which no other road's player pulls)
// requests the kick's third form (sub-state kTriggerMoveSubState); a fresh
// press of the left shoulder (pad word bit 10, which no pad command and no
// move of the computer control sets) requests entry 3, the grab; none while
// the fighter is held.
int32_t PadButton6Pressed(const TaskgPAD* pad) { return TestPadCommand(pad, 6, kPadPressedNow); }
constexpr uint32_t kLeftStickClickBit = 1u << 14;
int32_t PadLeftStickClicked(const TaskgPAD* pad) {
  return (pad->padWord & kLeftStickClickBit) != 0 && (pad->previousPadWord & kLeftStickClickBit) == 0 ? 1 : 0;
}
constexpr uint32_t kRightStickClickBit = 1u << 15;
int32_t PadRightStickClicked(const TaskgPAD* pad) {
  return (pad->padWord & kRightStickClickBit) != 0 && (pad->previousPadWord & kRightStickClickBit) == 0 ? 1
                                                                                                        : 0;
}
constexpr uint32_t kRightTriggerBit = 1u << 13;
int32_t PadRightTriggerPulled(const TaskgPAD* pad) {
  return (pad->padWord & kRightTriggerBit) != 0 && (pad->previousPadWord & kRightTriggerBit) == 0 ? 1 : 0;
}

constexpr uint32_t kLeftShoulderBit = 1u << 10;
int32_t PadLeftShoulderPressed(const TaskgPAD* pad) {
  return (pad->padWord & kLeftShoulderBit) != 0 && (pad->previousPadWord & kLeftShoulderBit) == 0 ? 1 : 0;
}

constexpr int32_t kJabEntry = 4;
constexpr int32_t kKickEntry = 2;
constexpr int32_t kHookEntry = 5;
constexpr int32_t kGrabEntry = 3;
constexpr YNavReactionRow kMatchYNavReactionRows[] = {
    {&PadCommandPressed<pad_data::kPadCommandPunch>, kJabEntry, 0, 0, 0, 0, 1},
    {&PadButton6Pressed, kKickEntry, 0, 0, 0, 0, 1},
    {&PadLeftStickClicked, kKickEntry, kClickMoveSubState, 0, 0, 0, 1},
    {&PadCommandPressed<pad_data::kPadCommandDpadUp>, kHookEntry, 0, 0, 0, 0, 1},
    {&PadCommandPressed<pad_data::kPadCommandDpadRight>, kKickEntry, 0, 0, 0, 0, 1},
    {&PadCommandPressed<pad_data::kPadCommandDpadDown>, kHookEntry, 0, 0, 0, 0, 1},
    {&PadCommandPressed<pad_data::kPadCommandDpadLeft>, kKickEntry, 0, 0, 0, 0, 1},
    {&PadRightStickClicked, kJabEntry, 0, 0, kJabEntry, 1, 1},
    {&PadRightTriggerPulled, kKickEntry, kTriggerMoveSubState, 0, 0, 0, 1},
    {&PadLeftShoulderPressed, kGrabEntry, 0, 0, 0, 0, 1},
};

void InstallFighterMoveSeams() {
  InstallYNavReactionTable(kMatchYNavReactionRows, int32_t(std::size(kMatchYNavReactionRows)));
}

void RemoveFighterMoveSeams() { InstallYNavReactionTable(nullptr, 0); }
// --- end of the fighters' moves ------------------------------------------

}  // namespace

std::span<const BootSeam> MatchSeams() { return kMatchSeams; }

void InstallMatchSeams() {
  ResetS4atEventHooks();
  // The effect drawing culls against the stage's view bounds.
  gEffectViewBounds = EffectViewBounds{&stageTimerA, &stageTimerB};
  gFoundationCommandTable = &RunFoundationCommand;
  InstallModelPackSeams();
  gScreenEffectPorts.selectRecord = &SelectFighterEffectRecord;
  gScreenEffectPorts.drawFighter = &DrawFighterForEffectPass;
  gFighterParamPorts.setSlot = &WriteFighterParamRow;
  gFighterParamPorts.setExtra = &WriteFighterParamExtra;
  gFighterParamPorts.present = &ScreenEffectServicePresent;
  gRecordFacadePorts.getPercentSlot = &FacadeSlotWord;
  gRecordFacadePorts.setPercentSlotB = &FacadeSetPercent;
  gRecordFacadePorts.startEffect = &FacadeStartEffect;
  gRecordFacadePorts.canStopEffect = &FacadeCanStopEffect;
  gRecordFacadePorts.stopEffect = &FacadeStopEffect;
  gRecordFacadePorts.markEngagement = &FacadeMarkEngagement;
  gRecordFacadePorts.addAward = &FacadeAddAward;
  gRecordFacadePorts.actionCheck = &FacadeCheckAction;
  gRecordFacadePorts.pairedHandlerHost = &FacadeNotifyPairedHandlers;
  // The camera's flow codes go to the in-game flow's list.
  gCameraScriptPorts.flowCode = [](uint8_t code) { ForwardFlowCode(FlowCodeTarget, code); };
  // The model builds reach the cue-state service the boot made after the
  // sound system (each call checks it still exists).
  gModelBuildPorts.cueServicePresent = []() -> int32_t { return GetCueService() != nullptr ? 1 : 0; };
  gModelBuildPorts.setCueState = [](int32_t code) -> int32_t {
    CueStateService* service = GetCueService();
    return service != nullptr ? SetCueState(service, code) : 0;
  };
  gModelBuildPorts.cueServiceBusy = [](int32_t) -> int32_t {
    CueStateService* service = GetCueService();
    return service != nullptr ? int32_t(IsCueServiceBusy(service)) : 0;
  };
  // A built fighter's behaviour comes from the computer control's content.
  gModelBuildPorts.postCmifRequest = &PostModelCmifRequest;
  gModelBuildPorts.isCmifSlotIdle = &IsModelCmifSlotIdle;
  // The collision bodies take the items of the actor's record, as its
  // hit spheres do.
  gReflItemRecordHook = &ActorSlotItemRecord;
  // The effects the fighters' events post hang on the fighters.
  InstallMatchEffectAttachments();
  InstallFighterMoveSeams();
}

void RemoveMatchSeams() {
  RemoveFighterMoveSeams();
  RemoveMatchEffectAttachments();
  if (gReflItemRecordHook == &ActorSlotItemRecord) gReflItemRecordHook = nullptr;
  if (gFoundationCommandTable == &RunFoundationCommand) gFoundationCommandTable = nullptr;
  RemoveModelPackSeams();
  gCameraScriptPorts.flowCode = nullptr;
  gModelBuildPorts.cueServicePresent = nullptr;
  gModelBuildPorts.setCueState = nullptr;
  gModelBuildPorts.cueServiceBusy = nullptr;
  gRecordFacadePorts = RecordFacadePorts{};
  gModelBuildPorts.postCmifRequest = nullptr;
  gModelBuildPorts.isCmifSlotIdle = nullptr;
  gFighterParamPorts = FighterParamPorts{};
  gScreenEffectPorts.selectRecord = nullptr;
  gScreenEffectPorts.drawFighter = nullptr;
  gEffectViewBounds = EffectViewBounds{};
  for (S4atEventHook& hook : S4atEventHookTable) hook = S4atEventHook{};
  s4atHookTableReady = 0;
}
