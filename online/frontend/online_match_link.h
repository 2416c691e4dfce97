// What the online match machines need of the world around them: the
// online library's wrappers (through the FrontEndState, neutral without the
// library) and the match scene's services (actors, the fighters' input
// interpreters, the match managers' mode words, the award after a win by
// departure). The scene lives above the online library's link order, so its
// services come through a port the boot installs; without it each answers
// its neutral value.
#pragma once

#include <cstdint>

class OnlineMatchLink {
 public:
  virtual ~OnlineMatchLink() = default;

  // Library wrappers.
  virtual uint32_t GetOnlineUserStateA() = 0;
  virtual uint32_t IsOnlineUserStateB() = 0;
  virtual uint32_t IsOnlineServiceStateF() = 0;
  virtual uint32_t GetNetworkClock() = 0;
  virtual uint32_t GetNetworkCoreB() = 0;
  virtual uint32_t IsLibraryIndexA(uint32_t index) = 0;
  virtual uint32_t GetLibraryIndexB() = 0;
  virtual uint32_t IsNetworkCoreF() = 0;
  virtual uint32_t IsParticipantReachable(uint32_t key) = 0;
  virtual uint32_t ReportFrameTiming(uint32_t slowFrame, uint32_t value) = 0;
  virtual uint32_t SetPeerRecordFlag(uint32_t flag, uint32_t key) = 0;
  virtual uint32_t GetPeerRecordFlag(uint32_t key) = 0;
  // To every peer; 1 when the library took it.
  virtual uint32_t SendSessionMessage(uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) = 0;
  // The local member's value under the id; non-zero when published.
  virtual uint32_t WriteSessionValue(uint32_t id, const uint8_t* data, uint32_t size) = 0;
  // 1 when exactly size bytes of the participant's value were read.
  virtual uint32_t ReadSessionValue(uint32_t id, uint32_t key, uint8_t* data, uint32_t size) = 0;
  virtual uint32_t BeginSessionRequest() = 0;
  virtual uint32_t BeginLeaveRequestA() = 0;
  virtual uint32_t BeginLeaveRequestB() = 0;
  virtual uint32_t BeginEndRequest() = 0;
  // User 0's request: 0 running, 1 succeeded, -1 failed.
  virtual int32_t CallRootEntryForLibraryUser() = 0;
  virtual uint32_t IsLayerErrorSet() = 0;

  // Match scene services.
  virtual uint32_t GameModeWord() = 0;
  virtual uint32_t SecondModeFlag() = 0;
  // Frames per second of the display.
  virtual uint32_t RefreshRate() = 0;
  // 1 when the graphics device's last frame took clearly longer than the
  // frame timing block's reference.
  virtual uint32_t IsSlowFrame() = 0;
  virtual uint32_t IsPairedHostReady() = 0;
  // The record index (signed byte) of player slot k, -1 without a table.
  virtual int32_t PlayerSlotRecordIndex(uint32_t k) = 0;
  // Text 6200/6201 with one string placeholder, or null.
  virtual const char* LookupText(uint32_t id) = 0;
  // The award of a won match after the opponent left: the user table
  // update, the points total, the winner's progress counters and the player
  // record update.
  virtual void RunDepartureAward(uint32_t winnerSlot) = 0;
  // Actor c of the actor table: exists, its exclusion test, has a 'COPE'
  // task object, its controller index word.
  virtual uint32_t HasActor(int32_t c) = 0;
  virtual uint32_t IsActorExcluded(int32_t c) = 0;
  virtual uint32_t HasCopeObject(int32_t c) = 0;
  virtual int32_t ActorControllerIndex(int32_t c) = 0;
  // The actor's command word translated by the byte-code interpreter.
  virtual uint32_t SampleActorInput(int32_t c) = 0;
  // The current value of the interpreter object that actor c's 'COPE'
  // object refers to; passing a received word to it.
  virtual uint32_t CurrentInterpreterValue(int32_t c) = 0;
  virtual void ApplyInterpreterValue(int32_t c, uint32_t word) = 0;
  // The local controller's pad object's two boolean queries.
  virtual uint32_t LocalPadQueryA() = 0;
  virtual uint32_t LocalPadQueryB() = 0;
  // The gate words of the current 'C3DD' task and the motion gate object.
  virtual void SetGateWords(uint32_t value) = 0;
};

// The match scene's services, installed by the boot (null until then).
struct OnlineMatchScenePort {
  uint32_t (*gameModeWord)() = nullptr;
  uint32_t (*secondModeFlag)() = nullptr;
  uint32_t (*refreshRate)() = nullptr;
  uint32_t (*isSlowFrame)() = nullptr;
  uint32_t (*isPairedHostReady)() = nullptr;
  int32_t (*playerSlotRecordIndex)(uint32_t k) = nullptr;
  const char* (*lookupText)(uint32_t id) = nullptr;
  void (*runDepartureAward)(uint32_t winnerSlot) = nullptr;
  uint32_t (*hasActor)(int32_t c) = nullptr;
  uint32_t (*isActorExcluded)(int32_t c) = nullptr;
  uint32_t (*hasCopeObject)(int32_t c) = nullptr;
  int32_t (*actorControllerIndex)(int32_t c) = nullptr;
  uint32_t (*sampleActorInput)(int32_t c) = nullptr;
  uint32_t (*currentInterpreterValue)(int32_t c) = nullptr;
  void (*applyInterpreterValue)(int32_t c, uint32_t word) = nullptr;
  uint32_t (*localPadQueryA)() = nullptr;
  uint32_t (*localPadQueryB)() = nullptr;
  void (*setGateWords)(uint32_t value) = nullptr;
};
void InstallOnlineMatchScenePort(const OnlineMatchScenePort& port);
const OnlineMatchScenePort& GetOnlineMatchScenePort();
// 1 once InstallOnlineMatchScenePort ran with a game mode word reader.
uint32_t IsOnlineMatchScenePortInstalled();

// The game's link: the library wrappers and the installed scene port.
OnlineMatchLink* GetGameOnlineMatchLink();
// The link the machines use (tests swap in their own; null restores the
// game's).
OnlineMatchLink* GetOnlineMatchLink();
void SetOnlineMatchLink(OnlineMatchLink* link);
