// What a peer sends the two-player lobby: messages routed to a lobby on the
// host or on the other machine, with a records-in-use word from the input.
// The lobby's sends go nowhere; the lobby is made and deleted per input.
// The same messages reach an online match session with as many
// participants as the records-in-use byte says.
//
// Input: u8 host flag, u8 records in use, u8 host key, then messages {u32
// sender key, u16 id, u16 length (all big-endian), bytes}.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_session.h"

namespace {

class FuzzLobbyLink : public LobbyLink {
 public:
  uint32_t SendSessionMessage(const SessionMessageRecord& m) override { return Touch(m); }
  uint32_t SendSessionReply(const SessionMessageRecord& m) override { return Touch(m); }
  uint32_t SendSessionRequest(const SessionMessageRecord& m) override { return Touch(m); }
  uint32_t GetPeerKeysAnnouncedKey() override { return hostKey; }
  uint64_t GetUserIdForKey(uint32_t key) override { return key; }
  uint32_t IsHost() override { return host; }
  void LocalUserName(char* name) override { name[0] = 'f'; }
  uint32_t DepartureNoticeName(uint32_t key, char* name) override {
    name[0] = char('a' + key % 26);
    return key & 1;
  }

  // Reads every byte handed out, so the sanitizers see a read past it.
  uint32_t Touch(const SessionMessageRecord& m) {
    for (uint32_t i = 0; i < m.size; ++i) sum += m.data[i];
    return 1;
  }

  uint32_t host = 0;
  uint32_t hostKey = 0;
  uint32_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  FuzzLobbyLink link;
  link.host = data[0] & 1;
  link.hostKey = data[2];
  OnlineLobby lobby{&link};
  lobby.SetLobbyRecordCount(data[1]);
  lobby.connectedPeers = data[1];
  OnlineMatchSession match;
  match.participantCount = data[1];
  size_t at = 3;
  while (at + 8 <= size) {
    const uint32_t key = LoadBE32(data + at);
    const uint32_t id = LoadBE16(data + at + 4);
    const size_t length = LoadBE16(data + at + 6);
    at += 8;
    if (length > size - at) break;
    // Each payload in its own block of its exact size.
    std::vector<uint8_t> payload(data + at, data + at + length);
    RouteLobbyMessage(key, id, payload.data(), uint32_t(payload.size()));
    HandleSessionMessage(&match, key, id, payload.data(), uint32_t(payload.size()));
    lobby.DispatchLobbyMessage(SessionMessageRecord{key, id, payload.data(), uint32_t(payload.size())});
    at += length;
    if ((id & 0xFF) == 0x10) lobby.OnPeerLeft(key);
  }
  return 0;
}
