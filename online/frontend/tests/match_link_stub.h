// A link for the online match whose library answers a test sets: the user
// states and the layer error; every other answer is neutral (no library,
// no scene). Tests of the match's callers install it with
// SetOnlineMatchLink.
#pragma once

#include "online/frontend/online_match_link.h"

// Answers the online match's questions with fixed neutral values, so that its callers can be
// tested without a library or a scene. Three public words can be set by a test and are read again
// at each call, so a change shows at the next question. Requests and sends answer 0 and record
// nothing, and the void calls do nothing.
class StubMatchLink : public OnlineMatchLink {
 public:
  uint32_t GetOnlineUserStateA() override { return userStateA; }
  uint32_t IsOnlineUserStateB() override { return userStateB; }
  uint32_t IsOnlineServiceStateF() override { return 0; }
  uint32_t GetNetworkClock() override { return 0; }
  uint32_t GetNetworkCoreB() override { return 0; }
  uint32_t IsLibraryIndexA(uint32_t) override { return 0; }
  uint32_t GetLibraryIndexB() override { return 0; }
  uint32_t IsNetworkCoreF() override { return 0; }
  uint32_t IsParticipantReachable(uint32_t) override { return 0; }
  uint32_t ReportFrameTiming(uint32_t, uint32_t) override { return 0; }
  uint32_t SetPeerRecordFlag(uint32_t, uint32_t) override { return 0; }
  uint32_t GetPeerRecordFlag(uint32_t) override { return 0; }
  uint32_t SendSessionMessage(uint32_t, const uint8_t*, uint32_t, uint32_t) override { return 0; }
  uint32_t WriteSessionValue(uint32_t, const uint8_t*, uint32_t) override { return 0; }
  // The buffer is left untouched along with the 0 answer, so a caller finds in it whatever it held
  // before.
  uint32_t ReadSessionValue(uint32_t, uint32_t, uint8_t*, uint32_t) override { return 0; }
  uint32_t BeginSessionRequest() override { return 0; }
  uint32_t BeginLeaveRequestA() override { return 0; }
  uint32_t BeginLeaveRequestB() override { return 0; }
  uint32_t BeginEndRequest() override { return 0; }
  int32_t CallRootEntryForLibraryUser() override { return 0; }
  uint32_t IsLayerErrorSet() override { return layerError; }
  uint32_t GameModeWord() override { return 0; }
  uint32_t SecondModeFlag() override { return 0; }
  uint32_t RefreshRate() override { return 0; }
  uint32_t IsSlowFrame() override { return 0; }
  uint32_t IsPairedHostReady() override { return 0; }
  // 0 could be taken for the first record, so having none is told by -1; ActorControllerIndex does
  // the same.
  int32_t PlayerSlotRecordIndex(uint32_t) override { return -1; }
  const char* LookupText(uint32_t) override { return nullptr; }
  void RunDepartureAward(uint32_t) override {}
  uint32_t HasActor(int32_t) override { return 0; }
  // The one fixed answer of 1: every actor counts as excluded, which agrees with HasActor finding
  // none.
  uint32_t IsActorExcluded(int32_t) override { return 1; }
  uint32_t HasCopeObject(int32_t) override { return 0; }
  int32_t ActorControllerIndex(int32_t) override { return -1; }
  uint32_t SampleActorInput(int32_t) override { return 0; }
  uint32_t CurrentInterpreterValue(int32_t) override { return 0; }
  void ApplyInterpreterValue(int32_t, uint32_t) override {}
  uint32_t LocalPadQueryA() override { return 0; }
  uint32_t LocalPadQueryB() override { return 0; }
  void SetGateWords(uint32_t) override {}

  // All three start at 0, so a fresh stub reports neither user state nor a layer error until the
  // test sets one.
  uint32_t userStateA = 0;
  uint32_t userStateB = 0;
  uint32_t layerError = 0;
};
