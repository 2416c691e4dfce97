// The session broker: the stand-in of the console's online session service
// that the consoles share. It keeps the hello of every connected client
// (each proved its identity on its channel first: runtime/broker/
// secure_channel.h), the sessions (an id and key from the system's secure
// random source, the host's address block, flags, public and private slots
// and fills, members, the started word, the clients holding it), and the
// quality-of-service reply data published per key id; the players'
// identities and the statistics are in its store (broker_store.h). It
// answers one request at a time. A session lasts while some client holds
// it: each create of it (the host's, or another console's of its id) is a
// hold, each delete drops one, and a client that goes away drops its holds
// and memberships. Statistics writes are staged in their session and
// committed together when it goes: a ranked match's result is kept whole
// or not at all. A console changes only what is its own: its own
// membership, the session it hosts, its own player's statistics rows in a
// session whose host took that player in; a hold gives no more than the
// holder's own copy of the session. What else it asks is refused and
// named. Keys are never logged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/broker_store.h"

namespace broker {

// Answers of the broker that are not the platform's own (chosen here).
inline constexpr uint32_t kBrokerOk = 0;
inline constexpr uint32_t kBrokerBadRequest = 87;  // a body that does not parse
inline constexpr uint32_t kBrokerUnknownSession = 0x80155206;
inline constexpr uint32_t kBrokerSessionFull = 0x80155208;  // no slot of the asked kind left
inline constexpr uint32_t kBrokerNotHost = 0x80155209;      // not this client's to change
inline constexpr uint32_t kBrokerNoHello = 0x8015520A;      // a request before the hello
// A test operation (kOpScriptFail, kOpScriptHold) of a broker that does not
// take them: only a broker started for tests does.
inline constexpr uint32_t kBrokerNoTestOperations = 0x8015520B;
// A hello naming a player registered with another identity than the one
// the client proved, or a client that proved none.
inline constexpr uint32_t kBrokerNotThatPlayer = 0x8015520C;
// The store could not keep a change (nothing of it was kept).
inline constexpr uint32_t kBrokerStoreFailed = 0x8015520D;
// An invite to a player the broker never registered.
inline constexpr uint32_t kBrokerUnknownPlayer = 0x8015520E;
// The most players one invite names, and the most invites that wait for one
// player (the oldest goes first); an invite's text is cut to its most bytes.
inline constexpr uint32_t kBrokerMostInvitees = 16;
inline constexpr uint32_t kBrokerMostWaitingInvites = 8;
inline constexpr uint32_t kBrokerMostInviteTextBytes = 255;
inline constexpr uint32_t kSessionFlagHost = 0x1;
inline constexpr uint32_t kSessionFlagOption = 0x200;
inline constexpr uint32_t kSessionFlagExclusive = 0x800;
inline constexpr uint32_t kBrokerAddressBytes = 36;
// Where a console's address block names its identity: the fingerprint of
// its key (libsodium's generic hash, 8 bytes), every byte after it 0.
inline constexpr uint32_t kBlockFingerprintAt = 16;
inline constexpr uint32_t kBlockFingerprintBytes = 8;

// The most local users of one console (the platform's four).
inline constexpr uint32_t kBrokerUsersPerClient = 4;
// The largest property or statistics column value kept (bytes); larger
// ones are refused.
inline constexpr uint32_t kBrokerMostValueBytes = 1024;
// The most contexts and properties kept per user (a search's filters are
// as many at most).
inline constexpr uint32_t kBrokerMostUserValues = 64;
// What a session's consoles may write of statistics before the session
// goes and its writes are committed (the bytes of its columns' values): a
// ranked match writes some hundred.
inline constexpr uint32_t kBrokerMostStagedBytes = 64 * 1024;
// A client's refused requests named one by one in the log; the rest are
// counted, and the count is named when the client goes.
inline constexpr uint32_t kBrokerNamedRefusals = 8;

struct BrokerProperty {
  uint32_t id = 0;
  Bytes value;
};

struct BrokerUserValues {
  std::vector<std::pair<uint32_t, uint32_t>> contexts;  // id, value
  std::vector<BrokerProperty> properties;
};

struct BrokerClient {
  bool authenticated = false;  // its channel proved `identity`
  IdentityKey identity{};
  uint64_t xuid = 0;
  std::string name;
  uint32_t ip = 0;
  uint8_t address[kBrokerAddressBytes] = {};
  bool hello = false;
  BrokerUserValues users[kBrokerUsersPerClient];
};

// The property the platform fills into every found session: the name of
// the console user that hosts it (a text, id type 4).
inline constexpr uint32_t kHostNameProperty = 0x40008109;

struct BrokerMember {
  uint64_t xuid = 0;
  bool privateSlot = false;
  // The host took it in (its own player, or one its join named); only such
  // a member fills a slot.
  bool taken = false;
};

// An invite that waits for its player's console.
struct BrokerInvite {
  uint64_t from = 0;  // the inviting host's player
  std::string fromName;
  uint8_t session[8] = {};
  uint64_t to = 0;
  std::string text;
};

struct BrokerSession {
  uint8_t id[8] = {};
  uint8_t key[16] = {};
  uint32_t host = 0;      // the hosting client
  uint32_t hostUser = 0;  // its local user whose contexts and properties describe the session
  uint8_t hostAddress[kBrokerAddressBytes] = {};
  uint32_t flags = 0;
  uint32_t publicSlots = 0, privateSlots = 0;
  uint32_t publicFilled = 0, privateFilled = 0;
  std::vector<BrokerMember> members;
  bool started = false;
  // One entry per create of the session not yet deleted, by client: the
  // session goes with the last, so one console's delete does not take it
  // from another still in it.
  std::vector<uint32_t> holders;
  // The players the host took into the session (its own, those its joins
  // named), kept after they leave: each one's own console writes that
  // player's statistics rows in it, and only those.
  std::vector<uint64_t> players;
  // The clients whose write of another player's row was named (once each).
  std::vector<uint32_t> namedRows;
  // The statistics its consoles wrote, by user, a later write of a column
  // replacing the earlier: kept here until the session goes (every console
  // of it has let it go, so the match's writes are complete) and committed
  // then in one transaction. A broker that stops before keeps none of them.
  std::vector<BrokerUserWrite> staged;
  uint32_t stagedBytes = 0;
};

// The moments of the statistics a test may stop the broker at: as the Nth
// statistics write of its run is taken (staged, or a member's write of the
// other player's row answered without being kept; not yet answered), and in
// the middle of its Nth commit (the first user's rows written, the others
// not yet).
enum class StatsMoment { kWriteTaken, kCommitMiddle };

class SessionBroker {
 public:
  // Over the store (a store of the run only when none is given).
  explicit SessionBroker(std::unique_ptr<BrokerStore> store = nullptr);
  BrokerStore& Store() { return *store_; }
  // The client's channel proved this identity: its hello may name only the
  // player registered with it (or one not registered yet, which it takes).
  void Authenticate(uint32_t client, const IdentityKey& identity);
  // The test operations (the scripted failures and holds) are taken only
  // when allowed; otherwise they are refused with kBrokerNoTestOperations
  // and script nothing.
  void AllowTestOperations(bool allowed) { testOperations_ = allowed; }
  // Where the broker names the requests it refuses (a body that does not
  // parse, an operation it does not know, a request before the hello, a
  // test operation it does not take) and the clients that went away after
  // more of them than it named; nowhere when empty.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  // One request of a client; the reply's body (its status first), empty
  // for a request held by the script (it is never answered). A refused
  // request changes nothing.
  Bytes Handle(uint32_t client, uint16_t op, const Bytes& body);
  // A client's connection came from `address` (IPv4, host order): the
  // address its hello is given (see kOpHello).
  void Connected(uint32_t client, uint32_t address) { seen_[client] = address; }
  // The client's connection ended: its sessions and memberships go.
  void Disconnect(uint32_t client);
  // The sessions and clients as text (no keys); empty of sessions after
  // every client left.
  std::string Dump() const;
  size_t SessionCount() const { return sessions_.size(); }
  // The next `count` requests fail with `code`: those of kind `op` only,
  // or of any kind when it is 0; those of client `onlyClient` only, or of
  // any client without it (tests). A script of one client ends when that
  // client goes.
  void ScriptFail(uint32_t count, uint32_t code, uint16_t op = 0,
                  std::optional<uint32_t> onlyClient = std::nullopt) {
    failNext_ = count;
    failCode_ = code;
    failOp_ = op;
    failClient_ = onlyClient;
  }
  // The next `count` requests are never answered (tests).
  void ScriptHold(uint32_t count) { holdNext_ = count; }
  // Told of each statistics moment with its count (tests stop the broker
  // there: the process test of a killed broker).
  void SetStatsProbe(std::function<void(StatsMoment, uint32_t nth)> probe) { statsProbe_ = std::move(probe); }

 private:
  uint32_t Hello(uint32_t client, BrokerReader* r, Bytes* out);
  uint32_t Create(uint32_t client, BrokerReader* r, Bytes* out);
  uint32_t Delete(uint32_t client, BrokerReader* r);
  uint32_t Join(uint32_t client, BrokerReader* r, bool join, uint16_t op, size_t bodyBytes);
  uint32_t StartEnd(uint32_t client, BrokerReader* r, bool start, uint16_t op, size_t bodyBytes);
  uint32_t Modify(uint32_t client, BrokerReader* r, size_t bodyBytes);
  uint32_t Search(uint32_t client, BrokerReader* r, Bytes* out);
  uint32_t SearchByIds(uint32_t client, BrokerReader* r, Bytes* out);
  uint32_t HostChange(uint32_t client, BrokerReader* r, Bytes* out, size_t bodyBytes);
  uint32_t UserContext(uint32_t client, BrokerReader* r);
  uint32_t UserProperty(uint32_t client, BrokerReader* r);
  uint32_t StatsWrite(uint32_t client, BrokerReader* r, size_t bodyBytes);
  // A write of the user's rows, the checks passed: staged in the session.
  uint32_t StageStats(BrokerSession* s, uint64_t xuid, std::vector<BrokerViewWrite> written);
  // The session goes: what its consoles wrote is committed, whole.
  void CommitStats(const BrokerSession& s);
  // Removes the sessions no client holds any more, each committed first.
  void DropUnheldSessions();
  uint32_t StatsRead(BrokerReader* r, Bytes* out);
  uint32_t StatsEnumerate(BrokerReader* r, Bytes* out);
  void PutStatsRow(Bytes* out, uint64_t xuid, const BrokerStatsRow* row, uint32_t rank,
                   const std::vector<uint16_t>& wanted) const;
  uint32_t Presence(BrokerReader* r, Bytes* out);
  uint32_t Instances(uint32_t client, Bytes* out) const;
  void PutEntry(Bytes* out, const BrokerSession& s) const;
  const BrokerUserValues& HostValues(const BrokerSession& s) const;
  uint32_t QosListen(uint32_t client, BrokerReader* r, size_t bodyBytes);
  uint32_t InviteSend(uint32_t client, BrokerReader* r, size_t bodyBytes);
  uint32_t Invites(uint32_t client, Bytes* out);
  uint32_t QosLookup(BrokerReader* r, Bytes* out);
  // Names a refused request (the first kBrokerNamedRefusals of a client),
  // counting every one.
  void Refused(uint32_t client, uint16_t op, size_t bodyBytes, const std::string& why, bool part = false);
  // The player id the client's hello named (0 before it).
  uint64_t PlayerOf(uint32_t client) const;
  // "client N (player X)".
  std::string Who(uint32_t client) const;
  // The client hosts the session, holds it or is a member of it by its own
  // player: its own copy of the session is its to change, the shared one
  // only as far as it is its own. A hold alone (a create of a listed
  // session by its id) is that copy and no more.
  bool HasCopy(const BrokerSession& s, uint32_t client) const;
  // The client's own player is a member the session's host took in.
  bool TakenIn(const BrokerSession& s, uint32_t client) const;
  // The client hosts the session, or holds it with its own player a member
  // the host took in: a console the session's other consoles take
  // datagrams from.
  bool InSession(const BrokerSession& s, uint32_t client) const;
  // The client holds the session, not in it yet, while a slot of it is
  // open: a console on its way in, which the host's console takes its
  // opening datagrams from meanwhile.
  bool Joining(const BrokerSession& s, uint32_t client) const;
  // The client may take the session over: it is the host, or the host has
  // given the session up and took the client's own player in.
  bool MayTakeOver(const BrokerSession& s, uint32_t client) const;
  // Why the client may not take the session over.
  std::string TakeOverRefusal(const BrokerSession& s, uint32_t client) const;
  BrokerSession* Find(const uint8_t id[8]);
  // The session as a client looking it up by id sees it: gone once its
  // host deleted it, unless the client still holds it itself.
  BrokerSession* FindFor(uint32_t client, const uint8_t id[8]);

  std::unique_ptr<BrokerStore> store_;
  std::map<uint32_t, BrokerClient> clients_;
  std::map<uint32_t, uint32_t> seen_;  // the address each client's connection comes from
  std::vector<BrokerSession> sessions_;
  struct QosData {
    uint32_t owner = 0;  // the client that published it
    Bytes data;
  };
  std::map<uint64_t, QosData> qosData_;  // by key id
  std::vector<BrokerInvite> invites_;    // waiting for their players, oldest first
  uint32_t failNext_ = 0;                // requests still to fail (a test's script)
  uint32_t failCode_ = 0;
  uint16_t failOp_ = 0;                 // the kind of request the script fails (0: any)
  std::optional<uint32_t> failClient_;  // the client whose requests it fails (none: any)
  uint32_t holdNext_ = 0;               // requests still to hold (a test's script)
  bool testOperations_ = false;
  std::function<void(const std::string&)> log_;
  std::function<void(StatsMoment, uint32_t)> statsProbe_;
  uint32_t statsWrites_ = 0, statsCommits_ = 0;  // taken and made in this run (for the probe)
  std::map<uint32_t, uint32_t> refused_;         // refused requests by client
};

}  // namespace broker
