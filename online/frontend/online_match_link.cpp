/*
 * Connects the match code to the online library and to the match scene through one OnlineMatchLink
 * object. Library calls are forwarded to the free functions with the global gFrontEndState, and
 * scene calls go through function pointers in gScenePort, each tested for null first. Callers
 * fetch the link with GetOnlineMatchLink, which prefers an installed replacement over the built-in
 * one. Installing a port changes what the built-in link answers from the next call on.
 */
#include "online/frontend/online_match_link.h"

#include <cstring>

#include "online/front_end_state.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_layer.h"
#include "online/root/online_root.h"

namespace {

// Its members start out null, so the link can be used before any port is installed.
OnlineMatchScenePort gScenePort;

// Holds no state of its own; its answers depend on gFrontEndState, gOnlineLayer and gScenePort at
// the time of the call.
class GameOnlineMatchLink final : public OnlineMatchLink {
 public:
  // The leading :: is needed: the member has the same name as the free function and would hide it
  // inside the class.
  uint32_t GetOnlineUserStateA() override { return ::GetOnlineUserStateA(gFrontEndState); }
  uint32_t IsOnlineUserStateB() override { return ::IsOnlineUserStateB(gFrontEndState); }
  uint32_t IsOnlineServiceStateF() override { return ::IsOnlineServiceStateF(gFrontEndState); }
  uint32_t GetNetworkClock() override { return ::GetNetworkClock(gFrontEndState); }
  uint32_t GetNetworkCoreB() override { return ::GetNetworkCoreB(gFrontEndState); }
  uint32_t IsLibraryIndexA(uint32_t index) override { return ::IsLibraryIndexA(gFrontEndState, index); }
  uint32_t GetLibraryIndexB() override { return ::GetLibraryIndexB(gFrontEndState); }
  uint32_t IsNetworkCoreF() override { return ::IsNetworkCoreF(gFrontEndState); }
  uint32_t IsParticipantReachable(uint32_t key) override {
    return ::IsParticipantReachable(gFrontEndState, key);
  }
  uint32_t ReportFrameTiming(uint32_t slowFrame, uint32_t value) override {
    return ::ReportFrameTiming(gFrontEndState, slowFrame, value);
  }
  uint32_t SetPeerRecordFlag(uint32_t flag, uint32_t key) override {
    return ::SetPeerRecordFlag(gFrontEndState, flag, key);
  }
  uint32_t GetPeerRecordFlag(uint32_t key) override { return ::GetPeerRecordFlag(gFrontEndState, key); }
  uint32_t SendSessionMessage(uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) override {
    return ::SendSessionMessage(gFrontEndState, id, data, size, flag);
  }
  uint32_t WriteSessionValue(uint32_t id, const uint8_t* data, uint32_t size) override {
    return ::WriteSessionValue(gFrontEndState, id, data, size);
  }
  uint32_t ReadSessionValue(uint32_t id, uint32_t key, uint8_t* data, uint32_t size) override {
    // The library's result is passed on unchanged; ReadWord in the frame code accepts only 1.
    return ::ReadSessionValue(gFrontEndState, id, key, data, size);
  }
  uint32_t BeginSessionRequest() override { return ::BeginSessionRequest(gFrontEndState); }
  uint32_t BeginLeaveRequestA() override { return ::BeginLeaveRequestA(gFrontEndState); }
  uint32_t BeginLeaveRequestB() override { return ::BeginLeaveRequestB(gFrontEndState); }
  uint32_t BeginEndRequest() override { return ::BeginEndRequest(gFrontEndState); }
  int32_t CallRootEntryForLibraryUser() override { return ::CallRootEntryForUser(gFrontEndState, 0); }
  uint32_t IsLayerErrorSet() override {
    // Without a layer there is no error to report, so the null case answers 0.
    return gOnlineLayer != nullptr ? ::IsLayerErrorSet(gOnlineLayer) : 0;
  }

  uint32_t GameModeWord() override {
    // The fallback 0 keeps OnlineFrontEndFrame idle, since it goes on only for mode word 1.
    return gScenePort.gameModeWord != nullptr ? gScenePort.gameModeWord() : 0;
  }
  uint32_t SecondModeFlag() override {
    return gScenePort.secondModeFlag != nullptr ? gScenePort.secondModeFlag() : 0;
  }
  // Can be 0 when no reader is installed, so a caller must not divide by it unchecked.
  uint32_t RefreshRate() override { return gScenePort.refreshRate != nullptr ? gScenePort.refreshRate() : 0; }
  uint32_t IsSlowFrame() override { return gScenePort.isSlowFrame != nullptr ? gScenePort.isSlowFrame() : 0; }
  // Without a paired host the host counts as absent (0), as its own query
  // answers.
  uint32_t IsPairedHostReady() override {
    return gScenePort.isPairedHostReady != nullptr ? gScenePort.isPairedHostReady() : 0;
  }
  int32_t PlayerSlotRecordIndex(uint32_t k) override {
    return gScenePort.playerSlotRecordIndex != nullptr ? gScenePort.playerSlotRecordIndex(k) : -1;
  }
  const char* LookupText(uint32_t id) override {
    return gScenePort.lookupText != nullptr ? gScenePort.lookupText(id) : nullptr;
  }
  void RunDepartureAward(uint32_t winnerSlot) override {
    if (gScenePort.runDepartureAward != nullptr) gScenePort.runDepartureAward(winnerSlot);
  }
  uint32_t HasActor(int32_t c) override {
    return gScenePort.hasActor != nullptr ? gScenePort.hasActor(c) : 0;
  }
  uint32_t IsActorExcluded(int32_t c) override {
    // The neutral answer here is 1, unlike the other queries: an actor that cannot be tested
    // counts as excluded, and ReceiveInputWords passes it over.
    return gScenePort.isActorExcluded != nullptr ? gScenePort.isActorExcluded(c) : 1;
  }
  uint32_t HasCopeObject(int32_t c) override {
    return gScenePort.hasCopeObject != nullptr ? gScenePort.hasCopeObject(c) : 0;
  }
  int32_t ActorControllerIndex(int32_t c) override {
    // -1 never equals a valid record index, so the controller comparison in ReceiveInputWords
    // fails without a port.
    return gScenePort.actorControllerIndex != nullptr ? gScenePort.actorControllerIndex(c) : -1;
  }
  uint32_t SampleActorInput(int32_t c) override {
    return gScenePort.sampleActorInput != nullptr ? gScenePort.sampleActorInput(c) : 0;
  }
  uint32_t CurrentInterpreterValue(int32_t c) override {
    return gScenePort.currentInterpreterValue != nullptr ? gScenePort.currentInterpreterValue(c) : 0;
  }
  void ApplyInterpreterValue(int32_t c, uint32_t word) override {
    // Without a handler the word is dropped silently; the caller gets no sign of it.
    if (gScenePort.applyInterpreterValue != nullptr) gScenePort.applyInterpreterValue(c, word);
  }
  uint32_t LocalPadQueryA() override {
    return gScenePort.localPadQueryA != nullptr ? gScenePort.localPadQueryA() : 0;
  }
  uint32_t LocalPadQueryB() override {
    return gScenePort.localPadQueryB != nullptr ? gScenePort.localPadQueryB() : 0;
  }
  void SetGateWords(uint32_t value) override {
    if (gScenePort.setGateWords != nullptr) gScenePort.setGateWords(value);
  }
};

GameOnlineMatchLink gGameLink;
// Null selects gGameLink. The pointer is not owned.
OnlineMatchLink* gLink = nullptr;

}  // namespace

// Replaces the whole port by copy. Pointers left null in the new port return to their neutral
// answers, even if an earlier port had set them; installing a default-constructed port therefore
// removes every service.
void InstallOnlineMatchScenePort(const OnlineMatchScenePort& port) { gScenePort = port; }
// Refers to the live port, so a reference kept by the caller shows later installs too. Copy it to
// save the old port before installing another.
const OnlineMatchScenePort& GetOnlineMatchScenePort() { return gScenePort; }
// Judged by gameModeWord alone: a port without that reader reports 0 although its other services
// are in use.
uint32_t IsOnlineMatchScenePortInstalled() { return gScenePort.gameModeWord != nullptr ? 1 : 0; }

// Ignores any replacement, so a substitute link can still forward to the game's own.
OnlineMatchLink* GetGameOnlineMatchLink() { return &gGameLink; }
OnlineMatchLink* GetOnlineMatchLink() { return gLink != nullptr ? gLink : &gGameLink; }
// The link must outlive its use here, as only the pointer is stored. Pass null before destroying
// it.
void SetOnlineMatchLink(OnlineMatchLink* link) { gLink = link; }
