// The online match tests' fixture: the match alone against a scripted link.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/tests/mode_table_scope.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_frame.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_query.h"
#include "online/frontend/online_match_session.h"
#include "online/frontend/user_record_table.h"
#include "online/online_session.h"

namespace mt = match_data;
using G = GameStaticsLayout;

// Most significant byte first, the order in which the match's values and messages travel: 0x8001
// gives 0, 0, 0x80, 1.
inline std::vector<uint8_t> BE(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// One recorded call. What id and bytes hold depends on the kind: a message or write keeps its id
// and payload, "timing" the slow-frame flag and the value, "flag" the key and the flag, "apply"
// the fighter index and the word, and "gate" the value in id with no bytes.
struct Trace {
  std::string
      what;  // "msg", "write", "session", "leaveA", "leaveB", "end", "timing", "flag", "apply", "gate"
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
};

// Questions are answered from the public fields, which a test sets before a step. Most calls that
// act on the outside go into one trace, so their order across kinds can be checked as well.
class ScriptedMatchLink : public OnlineMatchLink {
 public:
  uint32_t GetOnlineUserStateA() override { return userStateA; }
  uint32_t IsOnlineUserStateB() override { return userStateB; }
  uint32_t IsOnlineServiceStateF() override { return serviceStateF; }
  uint32_t GetNetworkClock() override { return networkClock; }
  uint32_t GetNetworkCoreB() override { return coreB; }
  uint32_t IsLibraryIndexA(uint32_t index) override { return index == hostIndex ? 1 : 0; }
  uint32_t GetLibraryIndexB() override { return localIndex; }
  uint32_t IsNetworkCoreF() override { return coreF; }
  uint32_t IsParticipantReachable(uint32_t key) override { return key < 2 ? reachable[key] : 0; }
  uint32_t ReportFrameTiming(uint32_t slowFrame, uint32_t value) override {
    trace.push_back({"timing", slowFrame, BE(value)});
    return 1;
  }
  uint32_t SetPeerRecordFlag(uint32_t flag, uint32_t key) override {
    trace.push_back({"flag", key, BE(flag)});
    peerFlags[key] = flag;
    return 1;
  }
  // An unknown key reads as 0, because the map's index operator creates the missing entry.
  uint32_t GetPeerRecordFlag(uint32_t key) override { return peerFlags[key]; }
  // A refused send leaves no trace. For an accepted one the bytes are copied, since the caller's
  // buffer need not outlive the call, and sendFlags gains one entry per "msg" entry in the same
  // order.
  uint32_t SendSessionMessage(uint32_t id, const uint8_t* data, uint32_t size, uint32_t flag) override {
    if (acceptSends == 0) return 0;
    trace.push_back({"msg", id, std::vector<uint8_t>(data, data + size)});
    sendFlags.push_back(flag);
    return 1;
  }
  uint32_t WriteSessionValue(uint32_t id, const uint8_t* data, uint32_t size) override {
    if (acceptWrites == 0) return 0;
    trace.push_back({"write", id, std::vector<uint8_t>(data, data + size)});
    return 1;
  }
  // The buffer is cleared even when the read fails, so a caller sees zeros and not old bytes.
  // Values are kept as plain numbers and handed out big-endian, which is why a size other than 4
  // fails.
  uint32_t ReadSessionValue(uint32_t id, uint32_t key, uint8_t* data, uint32_t size) override {
    std::memset(data, 0, size);
    auto it = values.find({id, key});
    if (it == values.end() || size != 4) return 0;
    const std::vector<uint8_t> b = BE(it->second);
    std::memcpy(data, b.data(), 4);
    return 1;
  }
  uint32_t BeginSessionRequest() override { return Begin("session"); }
  uint32_t BeginLeaveRequestA() override { return Begin("leaveA"); }
  uint32_t BeginLeaveRequestB() override { return Begin("leaveB"); }
  uint32_t BeginEndRequest() override { return Begin("end"); }
  // Each call uses up one scripted result, and an empty queue answers 0. With {0, 1} the first
  // poll gives 0, the second 1 and later ones 0 again.
  int32_t CallRootEntryForLibraryUser() override {
    if (results.empty()) return 0;
    const int32_t r = results.front();
    results.pop_front();
    return r;
  }
  uint32_t IsLayerErrorSet() override { return layerError; }

  uint32_t GameModeWord() override { return gameMode; }
  uint32_t SecondModeFlag() override { return secondMode; }
  uint32_t RefreshRate() override { return rate; }
  uint32_t IsSlowFrame() override { return slowFrame; }
  uint32_t IsPairedHostReady() override { return pairedHostReady; }
  int32_t PlayerSlotRecordIndex(uint32_t k) override { return k < 2 ? slotRecord[k] : -1; }
  const char* LookupText(uint32_t id) override {
    auto it = texts.find(id);
    return it != texts.end() ? it->second.c_str() : nullptr;
  }
  void RunDepartureAward(uint32_t winnerSlot) override { awards.push_back(winnerSlot); }
  uint32_t HasActor(int32_t c) override { return c >= 0 && c < 2 ? actors[c] : 0; }
  uint32_t IsActorExcluded(int32_t) override { return 0; }
  uint32_t HasCopeObject(int32_t c) override { return HasActor(c); }
  int32_t ActorControllerIndex(int32_t c) override { return c; }
  // Sampled words start at 0x100 and interpreter words at 0x200, so a test can tell from the value
  // which path was taken: fighter 1 gives 0x101 or 0x201.
  uint32_t SampleActorInput(int32_t c) override { return 0x100u + uint32_t(c); }
  uint32_t CurrentInterpreterValue(int32_t c) override { return 0x200u + uint32_t(c); }
  void ApplyInterpreterValue(int32_t c, uint32_t word) override {
    trace.push_back({"apply", uint32_t(c), BE(word)});
  }
  uint32_t LocalPadQueryA() override { return 0; }
  uint32_t LocalPadQueryB() override { return 0; }
  void SetGateWords(uint32_t value) override { trace.push_back({"gate", value, {}}); }

  uint32_t Begin(const char* what) {
    if (acceptRequests == 0) return 0;
    trace.push_back({what, 0, {}});
    return 1;
  }
  // The default id matches any entry of the kind, so entries whose id is 0xFFFFFFFF cannot be
  // counted separately.
  size_t Count(const std::string& what, uint32_t id = 0xFFFFFFFFu) const {
    size_t n = 0;
    for (const Trace& t : trace)
      if (t.what == what && (id == 0xFFFFFFFFu || t.id == id)) ++n;
    return n;
  }

  // The defaults describe an undisturbed match: a user online, both participants reachable, each
  // request accepted and a rate of 50. A test changes just what it is about.
  uint32_t userStateA = 1, userStateB = 0, serviceStateF = 0, networkClock = 0, coreB = 0;
  uint32_t hostIndex = 0, localIndex = 0, coreF = 1, reachable[2] = {1, 1};
  uint32_t acceptSends = 1, acceptWrites = 1, acceptRequests = 1, layerError = 0;
  uint32_t gameMode = 1, secondMode = 0, rate = 50, slowFrame = 0, pairedHostReady = 1;
  int32_t slotRecord[2] = {0, 1};
  uint32_t actors[2] = {1, 1};
  std::map<uint32_t, uint32_t> peerFlags;
  // Keyed by value id, then by the index of the member that published it.
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> values;
  std::map<uint32_t, std::string> texts;
  std::deque<int32_t> results;
  std::vector<uint32_t> awards;
  std::vector<uint32_t> sendFlags;
  std::vector<Trace> trace;
};

class OnlineMatchTest : public ::testing::Test {
 protected:
  OnlineMatchTest() : heaps_(size_t(4) << 20, frontend_data::kOnlineHeapCategory, 64) {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    *GetGameStatics() = GameStatics{};
    GetGameRootPart()->onlineSessionWord = 1;
    SetOnlineMatchLink(&link_);
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The link and the globals are in place before the session is made.
    EXPECT_EQ(EnsureOnlineMatchSession(), 1u);
    s_ = gOnlineMatchSession;
  }
  // The session goes first, while its link and the game root still exist. The global pointers are
  // cleared before the members they point to are destroyed.
  ~OnlineMatchTest() override {
    DestroyOnlineMatchSession();
    SetOnlineMatchLink(nullptr);
    gGameRoot = nullptr;
  }

  // Two participants: participant i holds record i; this machine holds
  // record `local`.
  void TwoPlayers(int32_t local = 0) {
    s_->participantCount = 2;
    s_->participantCountCopy = 2;
    s_->localRecord = local;
    for (uint32_t i = 0; i < 2; ++i) {
      ParticipantImage image;
      InitParticipantRecord(&image);
      image.slot = int32_t(i);
      image.recordIndex = int32_t(i);
      image.recordIndexCopy = int32_t(i);
      std::strcpy(image.name, i == 0 ? "Ilse" : "Bartholomew");
      // A failed ASSERT leaves this helper only; the calling test carries on.
      ASSERT_EQ(StoreParticipantRecord(s_, i, &image), 1u);
    }
  }
  // Goes straight to the message routing without the link, so nothing is added to the trace for
  // the delivery itself.
  uint32_t Receive(uint32_t sender, uint32_t id, uint32_t value) {
    const std::vector<uint8_t> b = BE(value);
    return RouteMatchMessage(sender, id, b.data(), 4);
  }

  // Declared first and so destroyed last, after the root and the link.
  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  ScriptedMatchLink link_;
  // Not owned: it repeats gOnlineMatchSession and must be read again after a test destroys and
  // recreates the session.
  OnlineMatchSession* s_ = nullptr;
};

// --- The session ---
