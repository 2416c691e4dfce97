// The online match's seams: the match scene's services that the online
// match reaches through its port (the online library links below the
// match). The boot installs the ones whose provider exists; the report
// names the others with what they wait for, and the match then answers
// their neutral values (no pad queries, no gate words).
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/text/record_locator.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/flow_statics.h"
#include "match/pad/pad_sampling.h"
#include "match/pad/task_gpad.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_match_link.h"
#include "online/root/online_log.h"
#include "online/transport_bridge.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "screens/ingame/results_rewards.h"
#include "screens/services/paired_handler_host.h"
#include "title/boot_seams.h"

namespace {

const OnlineMatchScenePort& Port() { return GetOnlineMatchScenePort(); }

TaskgPAD* InterpreterOf(int32_t c) {
  TaskCOPE* cope = GetTaskCOPE(ActorAt(c));
  return cope != nullptr ? cope->interpreter : nullptr;
}

// The local player's controller: the game root's active user pad, or none.
int32_t LocalControllerIndex() {
  const GameRoot* root = GetGameRoot();
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

OnlineMatchScenePort GameScenePort() {
  OnlineMatchScenePort port;
  port.gameModeWord = [] { return GameModeWord.load(); };
  port.secondModeFlag = [] { return ClockHoldWord; };
  port.refreshRate = [] { return gDisplayTiming.frameRate; };
  // The device's last frame time against the display's seconds per frame.
  port.isSlowFrame = [] {
    Renderer* renderer = gRenderer.load();
    if (renderer == nullptr || renderer->device == nullptr) return 0u;
    const double reference = double(gDisplayTiming.rateConstantA) * double(match_data::kSlowFrameFactor);
    return GetLastFrameInterval(renderer) > reference ? 1u : 0u;
  };
  port.isPairedHostReady = [] { return IsPairedHostReady(); };
  // The user table update, the win's points and progress onto the record
  // store, then the player record update.
  port.runDepartureAward = [](uint32_t winner) {
    UserTableRun();
    const DepartureCredit credit = CreditWinByDeparture(int32_t(winner));
    OnlineLog().info(
        LOGLINE_WIN_BY_DEPARTURE({}) " adds {} points (balance {}) and progress {} {} {} {} "
        "{}",
        winner, credit.points, credit.balance, credit.progress[0], credit.progress[1], credit.progress[2],
        credit.progress[3], credit.progress[4]);
    PlayerRecordTableRun();
  };
  port.lookupText = [](uint32_t id) -> const char* {
    return gRecordLocator != nullptr ? gRecordLocator->TextById(id) : nullptr;
  };
  port.hasActor = [](int32_t c) { return ActorAt(c) != nullptr ? 1u : 0u; };
  port.isActorExcluded = [](int32_t c) {
    Actor* actor = ActorAt(c);
    return actor == nullptr || ActorControlQuery(actor) != 0 ? 1u : 0u;
  };
  port.hasCopeObject = [](int32_t c) { return InterpreterOf(c) != nullptr ? 1u : 0u; };
  // In an online match every fighter is played from the console of the
  // record its root slot holds (the set-up numbers slot k with record k);
  // the pad index word says only which local pad samples it, pad 0 for
  // both. The computer's fighter has none.
  port.actorControllerIndex = [](int32_t c) {
    Actor* actor = ActorAt(c);
    if (actor == nullptr || actor->computerControlled != 0 || GetGameRoot() == nullptr) return -1;
    const SlotData* slot = GetRootSlot(actor->rootSlot);
    return slot != nullptr ? int32_t(int8_t(slot->data()[SlotDataLayout::kSlotNumber])) : -1;
  };
  port.currentInterpreterValue = [](int32_t c) {
    TaskgPAD* pad = InterpreterOf(c);
    return pad != nullptr ? pad->padWord : 0u;
  };
  // The record index each player slot holds (its number in the root's
  // slot table; the match set-up numbers slot k with record k).
  port.playerSlotRecordIndex = [](uint32_t k) -> int32_t {
    const SlotData* slot = k < 2 && GetGameRoot() != nullptr ? GetRootSlot(int32_t(k)) : nullptr;
    return slot != nullptr ? int32_t(int8_t(slot->data()[SlotDataLayout::kSlotNumber])) : -1;
  };
  // The local fighter's word of this frame: its pad task's sampling of the
  // local player's controller (the other fighter's word comes from the
  // network, whatever pad its own control word names here).
  port.sampleActorInput = [](int32_t c) -> uint32_t {
    TaskgPAD* pad = InterpreterOf(c);
    const int32_t controller = LocalControllerIndex();
    if (pad == nullptr || controller < 0) return 0;
    uint32_t word = 0;
    SamplePadInput(&word, uint32_t(controller), pad->samplingFlags);
    return word;
  };
  port.applyInterpreterValue = [](int32_t c, uint32_t word) {
    if (TaskgPAD* pad = InterpreterOf(c)) ApplyInterpreterValue(pad, word);
  };
  return port;
}

constexpr BootSeam kOnlineMatchSeams[] = {
    {"OnlineMatchScenePort.gameModeWord", [] { return Port().gameModeWord != nullptr; }, nullptr},
    {"OnlineMatchScenePort.secondModeFlag", [] { return Port().secondModeFlag != nullptr; }, nullptr},
    {"OnlineMatchScenePort.refreshRate", [] { return Port().refreshRate != nullptr; }, nullptr},
    {"OnlineMatchScenePort.isSlowFrame", [] { return Port().isSlowFrame != nullptr; }, nullptr},
    {"OnlineMatchScenePort.isPairedHostReady", [] { return Port().isPairedHostReady != nullptr; }, nullptr},
    {"OnlineMatchScenePort.runDepartureAward", [] { return Port().runDepartureAward != nullptr; }, nullptr},
    {"OnlineMatchScenePort.lookupText", [] { return Port().lookupText != nullptr; }, nullptr},
    {"OnlineMatchScenePort.hasActor", [] { return Port().hasActor != nullptr; }, nullptr},
    {"OnlineMatchScenePort.isActorExcluded", [] { return Port().isActorExcluded != nullptr; }, nullptr},
    {"OnlineMatchScenePort.hasCopeObject", [] { return Port().hasCopeObject != nullptr; }, nullptr},
    {"OnlineMatchScenePort.actorControllerIndex", [] { return Port().actorControllerIndex != nullptr; },
     nullptr},
    {"OnlineMatchScenePort.currentInterpreterValue", [] { return Port().currentInterpreterValue != nullptr; },
     nullptr},
    {"OnlineMatchScenePort.applyInterpreterValue", [] { return Port().applyInterpreterValue != nullptr; },
     nullptr},
    {"OnlineMatchScenePort.playerSlotRecordIndex", [] { return Port().playerSlotRecordIndex != nullptr; },
     nullptr},
    {"OnlineMatchScenePort.sampleActorInput", [] { return Port().sampleActorInput != nullptr; }, nullptr},
    {"OnlineMatchScenePort.localPadQueryA", [] { return Port().localPadQueryA != nullptr; },
     "the pad object's queries"},
    {"OnlineMatchScenePort.localPadQueryB", [] { return Port().localPadQueryB != nullptr; },
     "the pad object's queries"},
    {"OnlineMatchScenePort.setGateWords", [] { return Port().setGateWords != nullptr; },
     "the 'C3DD' task's and the motion gate object's gate words"},
    // The session peer manager's join and host start run on the membership
    // manager's links over UDP (the suites keep the in-process loopback).
    {"SetSessionRoad(SessionRoad::kLinks)", [] { return GetSessionRoad() == SessionRoad::kLinks; }, nullptr},
};

}  // namespace

std::span<const BootSeam> OnlineMatchSeams() { return kOnlineMatchSeams; }

void InstallOnlineMatchSeams() {
  InstallOnlineMatchScenePort(GameScenePort());
  SetSessionRoad(SessionRoad::kLinks);
}

void RemoveOnlineMatchSeams() {
  SetSessionRoad(SessionRoad::kLoopback);
  InstallOnlineMatchScenePort(OnlineMatchScenePort{});
}
