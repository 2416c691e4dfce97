// A lobby installed as the per-user table (`GetGlobalContextEntry`) for the
// callers' tests, over a scripted library link that keeps what the lobby
// sends. The records are written as the lobby's own handlers write them
// (member info, id pair, states, the player data), so the readers under test
// read the one record form.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/blob.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/profile_checks.h"
#include "online/online_user_records.h"

namespace online_test {

struct LobbySentMessage {
  std::string how;  // "all", "reply", "host"
  uint32_t key;
  uint32_t id;
  std::vector<uint8_t> bytes;
};

class ScriptedLobbyLink : public LobbyLink {
 public:
  uint32_t SendSessionMessage(const SessionMessageRecord& m) override { return Keep("all", m); }
  uint32_t SendSessionReply(const SessionMessageRecord& m) override { return Keep("reply", m); }
  uint32_t SendSessionRequest(const SessionMessageRecord& m) override { return Keep("host", m); }
  uint32_t GetPeerKeysAnnouncedKey() override { return hostKey; }
  uint64_t GetUserIdForKey(uint32_t key) override { return 0x1000 + key; }
  uint32_t IsHost() override { return host; }
  void LocalUserName(char* name) override { std::memcpy(name, "Local", 6); }
  uint32_t DepartureNoticeName(uint32_t, char*) override { return 0; }
  uint32_t IsUserKnownToLibrary(uint32_t) override { return known; }

  uint32_t BeginLobbyServiceRequest() override { return lobbyRequest; }
  int32_t SettleUserRequest() override { return settle; }

  // Every message the lobby tried to send is kept in `tried`; those the
  // library took (all while `accept` is set, except the refused ids) also in
  // `sent`.
  uint32_t Keep(const char* how, const SessionMessageRecord& m) {
    LobbySentMessage message{how, m.key, m.id, std::vector<uint8_t>(m.data, m.data + m.size)};
    tried.push_back(message);
    if (accept == 0 || refused.count(m.id) != 0) return 0;
    sent.push_back(message);
    return 1;
  }
  uint32_t CountTried(uint32_t id) const {
    uint32_t n = 0;
    for (const LobbySentMessage& m : tried) n += m.id == id ? 1 : 0;
    return n;
  }
  // The messages of one id, oldest first.
  std::vector<LobbySentMessage> SentWithId(uint32_t id) const {
    std::vector<LobbySentMessage> found;
    for (const LobbySentMessage& m : sent)
      if (m.id == id) found.push_back(m);
    return found;
  }
  uint32_t CountSent(uint32_t id) const { return uint32_t(SentWithId(id).size()); }

  std::vector<LobbySentMessage> sent;
  std::vector<LobbySentMessage> tried;
  std::set<uint32_t> refused;
  uint32_t accept = 1;
  uint32_t lobbyRequest = 0;
  int32_t settle = 0;
  uint32_t host = 0;
  uint32_t hostKey = 0;
  uint32_t known = 1;
};

class InstalledLobby {
 public:
  InstalledLobby() : lobby(&link) { SetGlobalContextEntry(&lobby); }
  ~InstalledLobby() {
    if (GetGlobalContextEntry() == &lobby) SetGlobalContextEntry(nullptr);
    if (checksInstalled_) InstallProfileChecks(nullptr);
  }
  InstalledLobby(const InstalledLobby&) = delete;
  InstalledLobby& operator=(const InstalledLobby&) = delete;

  // Record n joined with the member info the host stores: key, slot word and
  // name (the lobby keeps at most 15 characters), then the state.
  void Join(uint32_t n, const char* name = "", uint32_t slotWord = 0, uint32_t key = 0) {
    uint8_t member[lobby_wire::kMemberInfoBytes];
    lobby::ResetMemberInfo(member);
    StoreBE32(member + lobby_wire::kUserKey, key);
    StoreBE32(member + lobby_wire::kSlotWord, slotWord);
    std::memcpy(member + lobby_wire::kName, name, strnlen(name, lobby_wire::kNameBytes));
    std::memcpy(member + lobby_wire::kBlockA, lobby.records[n].Member() + lobby_wire::kBlockA,
                2 * lobby_wire::kBlockBytes);
    // Whatever slot the member holds, it is in the lobby.
    const uint32_t state = lobby.records[n].State();
    lobby.StoreMemberInfo(n, member);
    lobby.records[n].SetState(state >= lobby_wire::kStateJoined ? state : lobby_wire::kStateJoined);
  }
  void SetState(uint32_t n, uint32_t state) { lobby.SetUserState(n, state); }
  // The id pair (the record words A and B), without a state change.
  void SetRecordWords(uint32_t n, uint32_t a, uint32_t b) { lobby.records[n].SetIdPair(a, b); }
  void SetUserId(uint32_t n, uint64_t id) { lobby.memberIds[n] = id; }
  void SetSlotWord(uint32_t n, uint32_t slotWord) {
    StoreBE32(lobby.records[n].Member() + lobby_wire::kSlotWord, slotWord);
  }
  // The member's statistics block A (view 0) or B (view 1), as the member's
  // own machine writes it from its online record.
  void SetStatBlock(uint32_t n, uint32_t view, const int32_t (&stats)[5]) {
    OnlineRecord record;
    OnlineRecordCtor(&record);
    for (int k = 0; k < 5; ++k) record.stats[k] = stats[k];
    CopyBlockFromOnlineRecord(
        &record, lobby.records[n].Member() + (view == 0 ? lobby_wire::kBlockA : lobby_wire::kBlockB));
  }
  // The session's player count (records in use) and the peers connected.
  void SetCounts(uint32_t connected, uint32_t inUse) {
    lobby.connectedPeers = connected;
    lobby.SetLobbyRecordCount(inUse);
  }
  // Request slot n answered.
  void Answer(uint32_t n, uint32_t value) { lobby.requestSlots[n] = LobbyRequestSlot{2, value}; }
  // Member n present online with its permit word as the answer: the library
  // knows it and the profile manager admits it.
  void SetPresent(uint32_t n, uint32_t value) {
    StoreBE32(lobby.records[n].Member() + lobby_wire::kPermitWord, value);
    if (!checksInstalled_) {
      static const ProfileChecks kAdmitAll{[] { return 1u; }, nullptr, nullptr, [](uint32_t) { return 1u; },
                                           nullptr};
      InstallProfileChecks(&kAdmitAll);
      checksInstalled_ = true;
    }
  }
  // The member's player record image (752 bytes) and its block (1100).
  uint8_t* PlayerImage(uint32_t n) { return lobby.records[n].PlayerImage(); }
  uint8_t* ExtraBlock(uint32_t n) { return lobby.records[n].ExtraBlock(); }

  ScriptedLobbyLink link;
  OnlineLobby lobby;

 private:
  bool checksInstalled_ = false;
};

}  // namespace online_test
