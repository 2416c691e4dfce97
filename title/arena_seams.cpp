// The arena area's seams: the port tables of the stage and the bout code.
// The slots the boot leaves empty wait for a neighbour the game does not
// have (the ones whose neighbour exists became direct calls); the report
// names each with what it waits for. The ones the boot installs are the
// stage resource's report to the scene load director (which the director
// also installs when it is made), the rendering-service word the stage's
// objects hand to render word C, their render nodes' frame step, enabled
// words and model names, the match records' slot entries, and the
// bout steps' intermediate versions, flow list and its release, flow
// sub-screen holder, arena scene restart and load-request flags, the scene release's pointer
// table and view auxiliary object, the records the motion-request filters
// read, the managers' two scene-global words (global A and the game mode)
// and the arena manager's step (the actor placement set's run).
#include "engine/foundation/pointer_table.h"
#include "engine/records/actor_records.h"
#include "engine/records/player_records.h"
#include "match/actors/motion_decision_records.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/bout/bout_base_steps.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/bout_steps.h"
#include "match/arena/bout/flow_gate.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/motion_decision.h"
#include "match/arena/bout/settlement.h"
#include "match/arena/bout/task_ynav.h"
#include "match/arena/stage/arena_parts.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/stage_ports.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"
#include "online/frontend/online_match_session.h"
#include "render/effects/effect_commands.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/scene/render_node_b.h"
#include "render/services/offscreen_view_pass.h"
#include "render/views/display_mode_object.h"
#include "screens/ingame/bout_flow_list.h"
#include "screens/ingame/flow_host_objects.h"
#include "screens/ingame_screens/elements/flow_pack_set.h"
#include "title/boot_seams.h"

namespace {

const BootSeam kArenaSeams[] = {
    {"gBoutPorts.arenaManagerStep", [] { return gBoutPorts.arenaManagerStep != nullptr; }, nullptr},
    {"gBoutPorts.getGlobalA", [] { return gBoutPorts.getGlobalA != nullptr; }, nullptr},
    {"gBoutStepPorts.loadRequested", [] { return gBoutStepPorts.loadRequested != nullptr; }, nullptr},
    {"gBoutStepPorts.createFlowList", [] { return gBoutStepPorts.createFlowList != nullptr; }, nullptr},
    {"gBoutStepPorts.createFlowSubScreenHolder",
     [] { return gBoutStepPorts.createFlowSubScreenHolder != nullptr; }, nullptr},
    {"gBoutStepPorts.resetFlowList", [] { return gBoutStepPorts.resetFlowList != nullptr; }, nullptr},
    {"gBoutStepPorts.restartFlowList", [] { return gBoutStepPorts.restartFlowList != nullptr; }, nullptr},
    {"gBoutStepPorts.releaseFlowOverlay", [] { return gBoutStepPorts.releaseFlowOverlay != nullptr; },
     nullptr},
    {"gBoutStepPorts.subScreenBusyWord", [] { return gBoutStepPorts.subScreenBusyWord != nullptr; }, nullptr},
    {"gBoutStepPorts.createSceneHolder", [] { return gBoutStepPorts.createSceneHolder != nullptr; },
     "the arena managers' scene holder"},
    {"gBoutStepPorts.releaseSceneHolder", [] { return gBoutStepPorts.releaseSceneHolder != nullptr; },
     "the arena managers' scene holder"},
    {"gBoutStepPorts.restartArenaScene", [] { return gBoutStepPorts.restartArenaScene != nullptr; }, nullptr},
    {"gBoutStepPorts.releaseArenaScene", [] { return gBoutStepPorts.releaseArenaScene != nullptr; }, nullptr},
    {"gBoutStepPorts.baseStep", [] { return gBoutStepPorts.baseStep != nullptr; }, nullptr},
    {"gBoutStepPorts.releaseBaseStep", [] { return gBoutStepPorts.releaseBaseStep != nullptr; }, nullptr},
    {"gFlowGatePorts.onlineSessionState", [] { return gFlowGatePorts.onlineSessionState != nullptr; },
     nullptr},
    {"gFlowGatePorts.arenaManagerModeWord", [] { return gFlowGatePorts.arenaManagerModeWord != nullptr; },
     nullptr},
    {"gMotionDecisionPorts.auxWordSet", [] { return gMotionDecisionPorts.auxWordSet != nullptr; }, nullptr},
    {"gMotionDecisionPorts.controlKind", [] { return gMotionDecisionPorts.controlKind != nullptr; }, nullptr},
    {"gMotionDecisionPorts.controlState", [] { return gMotionDecisionPorts.controlState != nullptr; },
     nullptr},
    {"gOutcomeRecordPorts.matchSlotValue", [] { return gOutcomeRecordPorts.matchSlotValue != nullptr; },
     nullptr},
    {"gOutcomeRecordPorts.setMatchSlotValue", [] { return gOutcomeRecordPorts.setMatchSlotValue != nullptr; },
     nullptr},
    {"gSceneReleasePorts.postStopEffects", [] { return gSceneReleasePorts.postStopEffects != nullptr; },
     nullptr},
    {"gSceneReleasePorts.postResetEffects", [] { return gSceneReleasePorts.postResetEffects != nullptr; },
     nullptr},
    {"gSceneReleasePorts.releasePointerTable64",
     [] { return gSceneReleasePorts.releasePointerTable64 != nullptr; }, nullptr},
    {"gSceneReleasePorts.destroyViewAuxObject",
     [] { return gSceneReleasePorts.destroyViewAuxObject != nullptr; }, nullptr},
    {"gStageBuildPorts.clearStagePending", [] { return gStageBuildPorts.clearStagePending != nullptr; },
     nullptr},
    {"gStageNodePorts.frameStep", [] { return gStageNodePorts.frameStep != nullptr; }, nullptr},
    {"gStageNodePorts.draw", [] { return gStageNodePorts.draw != nullptr; }, nullptr},
    {"gStageNodePorts.modelName", [] { return gStageNodePorts.modelName != nullptr; }, nullptr},
    {"gStageNodePorts.setEnabled", [] { return gStageNodePorts.setEnabled != nullptr; }, nullptr},
    {"gStageNodePorts.setDataEnabled", [] { return gStageNodePorts.setDataEnabled != nullptr; }, nullptr},
    {"gStagePorts.shadowPassWord", [] { return gStagePorts.shadowPassWord != nullptr; }, nullptr},
};

}  // namespace

std::span<const BootSeam> ArenaSeams() { return kArenaSeams; }

namespace {

// The scene release's records are effect commands on the loaded effect
// sets (as the foundation command table's are): a release record's first byte
// is the slot (16 every slot), its second the item (255 every item), its
// other four words the command's values; the release stops every effect
// (code 7) and resets it (code 2).
EffectCommand EffectCommandOfRecord(const uint32_t record[5]) {
  return EffectCommand{
      uint8_t(record[0] >> 24), uint8_t(record[0] >> 16), record[1], record[2], record[3], record[4]};
}
void PostStopEffectsRecord(const uint32_t record[5]) {
  const EffectCommand command = EffectCommandOfRecord(record);
  SendEffectStop(&command);
}
void PostResetEffectsRecord(const uint32_t record[5]) {
  const EffectCommand command = EffectCommandOfRecord(record);
  SendEffectReset(&command);
}

// The match records are the actor record table's entries, each beginning
// with its player record's copy: slot entry p read and written in mode 1.
uint32_t MatchRecordSlotValue(int32_t index, int32_t p) {
  const uint8_t* entry = GetEntryC(gActorRecordTableHolder, index);
  return entry != nullptr ? GetSlotEntryValue(entry, 1, p) : 0;
}
void SetMatchRecordSlotValue(int32_t index, int32_t p, uint32_t value) {
  if (uint8_t* entry = GetEntryC(gActorRecordTableHolder, index))
    SetSlotEntryValue(entry, 1, p, int32_t(value));
}

// The flow sub-screen holder is the in-game flow's state holder, the one
// the demonstration scene also makes sure of: made once (on the heap the
// caller selected) and shared. Its busy word is read from the holder's own
// global, so a holder freed at shutdown is never read through the bout's
// copy.
void* CreateBoutSubScreenHolder() {
  if (gFlowStateHolder == nullptr) CreateFlowStateHolder();
  return gFlowStateHolder;
}
// The flow's pack set is loading while the shared resources' counter holds
// a bit: the bout waits for it too, so the flow starts with its pictures.
uint32_t BoutSubScreenBusyWord(void*) { return FlowStateHolderBusy() | FlowLoadBusyWord(); }

// The managers' words are the scene globals: the word the 'CMSL' update
// tests is global A, and the mode word that puts the flow gate's job in
// group 48 is the game mode (5 for an online session's match).
int32_t SceneModeWord() { return int32_t(GameModeWord.load(std::memory_order_relaxed)); }
// The flow gate watches the online match session: its set-up and run
// state while the session exists and is linked to its match (it holds its
// participants); -1 otherwise.
int32_t OnlineSessionGateState() {
  const OnlineMatchSession* session = gOnlineMatchSession;
  if (IsOnlineSessionObjectPresent() == 0 || session == nullptr || session->participantCount == 0) return -1;
  return int32_t(session->state);
}

// The rendering-service block the stage reads is the off-screen view pass:
// its word 3 is the pass's on word (the one BindDeviceRenderWordC stores),
// so the objects with the mode's p letter take the shadow maps while the
// pass runs. No pass: 0.
uint32_t ShadowPassOnWord() {
  const OffscreenViewPass* pass = OffscreenViewPassInstance.load();
  return pass != nullptr ? JobEnabled(pass) : 0;
}

// The stage's objects' render nodes: the per-frame step is the node's own
// operation that follows a hierarchy update; the enabled words are the
// nodes' base words.
void StepStageNode(ModelRenderNode* node) { node->SpriteNodeHierarchyUpdated(); }
// The draw is the node's batches of group 0 through the pass the calling
// worker's render words choose; a node switched off draws nothing.
void DrawStageNode(ModelRenderNode* node) {
  if (node != nullptr && node->enabled != 0) DrawSkinnedMeshPassForThread(node);
}
void SetStageNodeEnabled(ModelRenderNode* node, uint32_t value) { node->enabled = value; }
void SetStageDataNodeEnabled(RenderNodeB* node, uint32_t value) { node->enabled = value; }
// The name the node-tree links look for is the node's model data node's
// (its owner's) name.
const char* StageNodeModelName(ModelRenderNode* node) {
  return node != nullptr ? ModelDataNodeName(node->owner()) : nullptr;
}

}  // namespace

void InstallArenaSeams() {
  gStagePorts.shadowPassWord = &ShadowPassOnWord;
  gStageNodePorts.frameStep = &StepStageNode;
  gStageNodePorts.draw = &DrawStageNode;
  gStageNodePorts.setEnabled = &SetStageNodeEnabled;
  gStageNodePorts.setDataEnabled = &SetStageDataNodeEnabled;
  gStageNodePorts.modelName = &StageNodeModelName;
  gStageBuildPorts.clearStagePending = &ClearStagePending;
  gOutcomeRecordPorts.matchSlotValue = &MatchRecordSlotValue;
  gOutcomeRecordPorts.setMatchSlotValue = &SetMatchRecordSlotValue;
  // The arena scene's load-request object is the shared data's request
  // flags: the build waits for slot 0's table while it is requested.
  gBoutStepPorts.loadRequested = &SharedDataRequested;
  gBoutStepPorts.baseStep = &BoutSetupBaseStep;
  gBoutStepPorts.releaseBaseStep = &BoutReleaseBaseStep;
  gBoutStepPorts.createFlowList = &CreateBoutFlowList;
  gBoutStepPorts.createFlowSubScreenHolder = &CreateBoutSubScreenHolder;
  gBoutStepPorts.resetFlowList = &ResetBoutFlowList;
  gBoutStepPorts.restartFlowList = &RestartBoutFlowList;
  gBoutStepPorts.subScreenBusyWord = &BoutSubScreenBusyWord;
  gBoutStepPorts.releaseFlowOverlay = &ReleaseBoutFlowOverlay;
  gBoutStepPorts.restartArenaScene = &RestartArenaScene;
  gBoutStepPorts.releaseArenaScene = &ReleaseArenaScene;
  gSceneReleasePorts.postStopEffects = &PostStopEffectsRecord;
  gSceneReleasePorts.postResetEffects = &PostResetEffectsRecord;
  gSceneReleasePorts.releasePointerTable64 = &ReleaseGlobalPointerTable;
  gSceneReleasePorts.destroyViewAuxObject = &DestroyViewAuxObject;
  // The motion-request filters read the actor's controller and 'CPRO' task.
  gMotionDecisionPorts.auxWordSet = &ActorAuxWordSet;
  gMotionDecisionPorts.controlKind = &ActorControlKind;
  gMotionDecisionPorts.controlState = &ActorControlState;
  gBoutPorts.getGlobalA = &GetGlobalA;
  // The arena manager's step is the placement set's run (the scene reset
  // and the bout's placement put the actors on their spots).
  gBoutPorts.arenaManagerStep = &ArenaManagerStep;
  gFlowGatePorts.arenaManagerModeWord = &SceneModeWord;
  gFlowGatePorts.onlineSessionState = &OnlineSessionGateState;
}

void RemoveArenaSeams() {
  if (gStagePorts.shadowPassWord == &ShadowPassOnWord) gStagePorts.shadowPassWord = nullptr;
  if (gStageNodePorts.frameStep == &StepStageNode) gStageNodePorts.frameStep = nullptr;
  if (gStageNodePorts.draw == &DrawStageNode) gStageNodePorts.draw = nullptr;
  if (gStageNodePorts.setEnabled == &SetStageNodeEnabled) gStageNodePorts.setEnabled = nullptr;
  if (gStageNodePorts.setDataEnabled == &SetStageDataNodeEnabled) gStageNodePorts.setDataEnabled = nullptr;
  if (gStageNodePorts.modelName == &StageNodeModelName) gStageNodePorts.modelName = nullptr;
  if (gSceneReleasePorts.postStopEffects == &PostStopEffectsRecord)
    gSceneReleasePorts.postStopEffects = nullptr;
  if (gSceneReleasePorts.postResetEffects == &PostResetEffectsRecord)
    gSceneReleasePorts.postResetEffects = nullptr;
  if (gSceneReleasePorts.releasePointerTable64 == &ReleaseGlobalPointerTable)
    gSceneReleasePorts.releasePointerTable64 = nullptr;
  if (gSceneReleasePorts.destroyViewAuxObject == &DestroyViewAuxObject)
    gSceneReleasePorts.destroyViewAuxObject = nullptr;
  if (gStageBuildPorts.clearStagePending == &ClearStagePending) gStageBuildPorts.clearStagePending = nullptr;
  if (gOutcomeRecordPorts.matchSlotValue == &MatchRecordSlotValue)
    gOutcomeRecordPorts.matchSlotValue = nullptr;
  if (gOutcomeRecordPorts.setMatchSlotValue == &SetMatchRecordSlotValue)
    gOutcomeRecordPorts.setMatchSlotValue = nullptr;
  if (gBoutStepPorts.loadRequested == &SharedDataRequested) gBoutStepPorts.loadRequested = nullptr;
  if (gBoutStepPorts.baseStep == &BoutSetupBaseStep) gBoutStepPorts.baseStep = nullptr;
  if (gBoutStepPorts.releaseBaseStep == &BoutReleaseBaseStep) gBoutStepPorts.releaseBaseStep = nullptr;
  if (gBoutStepPorts.createFlowList == &CreateBoutFlowList) gBoutStepPorts.createFlowList = nullptr;
  if (gBoutStepPorts.createFlowSubScreenHolder == &CreateBoutSubScreenHolder)
    gBoutStepPorts.createFlowSubScreenHolder = nullptr;
  if (gBoutStepPorts.resetFlowList == &ResetBoutFlowList) gBoutStepPorts.resetFlowList = nullptr;
  if (gBoutStepPorts.restartFlowList == &RestartBoutFlowList) gBoutStepPorts.restartFlowList = nullptr;
  if (gBoutStepPorts.subScreenBusyWord == &BoutSubScreenBusyWord) gBoutStepPorts.subScreenBusyWord = nullptr;
  if (gBoutStepPorts.releaseFlowOverlay == &ReleaseBoutFlowOverlay)
    gBoutStepPorts.releaseFlowOverlay = nullptr;
  if (gBoutStepPorts.restartArenaScene == &RestartArenaScene) gBoutStepPorts.restartArenaScene = nullptr;
  if (gBoutStepPorts.releaseArenaScene == &ReleaseArenaScene) gBoutStepPorts.releaseArenaScene = nullptr;
  if (gMotionDecisionPorts.auxWordSet == &ActorAuxWordSet) gMotionDecisionPorts.auxWordSet = nullptr;
  if (gMotionDecisionPorts.controlKind == &ActorControlKind) gMotionDecisionPorts.controlKind = nullptr;
  if (gMotionDecisionPorts.controlState == &ActorControlState) gMotionDecisionPorts.controlState = nullptr;
  if (gBoutPorts.getGlobalA == &GetGlobalA) gBoutPorts.getGlobalA = nullptr;
  if (gBoutPorts.arenaManagerStep == &ArenaManagerStep) gBoutPorts.arenaManagerStep = nullptr;
  if (gFlowGatePorts.arenaManagerModeWord == &SceneModeWord) gFlowGatePorts.arenaManagerModeWord = nullptr;
  if (gFlowGatePorts.onlineSessionState == &OnlineSessionGateState)
    gFlowGatePorts.onlineSessionState = nullptr;
}
