#include "runtime/broker/session_broker.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "base/blob.h"
#include "runtime/broker/secure_channel.h"

namespace broker {
namespace {

bool ReadId(BrokerReader* r, uint8_t id[8]) { return r->Raw(id, 8); }

uint64_t IdValue(const uint8_t id[8]) { return LoadBE64(id); }

// The name as the platform's text: UTF-16BE, each byte its own character.
Bytes HostNameText(const std::string& name) {
  Bytes text;
  for (unsigned char ch : name) {
    PutU8(&text, 0);
    PutU8(&text, ch);
  }
  return text;
}

// The QoS entry flags a lookup answers: reached with data, reached
// without, unknown.
constexpr uint8_t kQosReachedWithData = 0x0B;
constexpr uint8_t kQosReached = 0x03;
constexpr uint8_t kQosUnknown = 0x01;

// The requests a script holds or fails: those a caller waits on (not the
// hello, nor the notices of a user's values, a key's QoS data and the
// consoles' list).
bool Holds(const BrokerSession& s, uint32_t client) {
  return std::find(s.holders.begin(), s.holders.end(), client) != s.holders.end();
}

bool Scripted(uint16_t op) {
  return op != kOpHello && op != kOpUserContext && op != kOpUserProperty && op != kOpQosListen &&
         op != kOpInstances && op != kOpInvites;
}

// A session's id as text (ids are public: every search answers them).
std::string IdText(const uint8_t id[8]) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(IdValue(id)));
  return text;
}

std::string PlayerText(uint64_t xuid) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(xuid));
  return text;
}

bool IsMember(const BrokerSession& s, uint64_t xuid) {
  return xuid != 0 && std::any_of(s.members.begin(), s.members.end(),
                                  [xuid](const BrokerMember& m) { return m.xuid == xuid; });
}

void AddPlayer(BrokerSession* s, uint64_t xuid) {
  if (xuid != 0 && std::find(s->players.begin(), s->players.end(), xuid) == s->players.end())
    s->players.push_back(xuid);
}

}  // namespace

SessionBroker::SessionBroker(std::unique_ptr<BrokerStore> store) : store_(std::move(store)) {
  if (sodium_init() < 0) std::abort();  // no secure random source: no ids or keys can be made
  if (!store_) {
    std::string error;
    store_ = OpenSqliteStore(":memory:", &error);
    if (!store_) std::abort();
  }
}

void SessionBroker::Authenticate(uint32_t client, const IdentityKey& identity) {
  BrokerClient& c = clients_[client];
  c.authenticated = true;
  c.identity = identity;
}

uint64_t SessionBroker::PlayerOf(uint32_t client) const {
  const auto c = clients_.find(client);
  return c != clients_.end() && c->second.hello ? c->second.xuid : 0;
}

std::string SessionBroker::Who(uint32_t client) const {
  return "client " + std::to_string(client) + " (player " + PlayerText(PlayerOf(client)) + ")";
}

bool SessionBroker::HasCopy(const BrokerSession& s, uint32_t client) const {
  return s.host == client || Holds(s, client) || IsMember(s, PlayerOf(client));
}

bool SessionBroker::TakenIn(const BrokerSession& s, uint32_t client) const {
  const uint64_t own = PlayerOf(client);
  return own != 0 && std::any_of(s.members.begin(), s.members.end(),
                                 [own](const BrokerMember& m) { return m.xuid == own && m.taken; });
}

bool SessionBroker::InSession(const BrokerSession& s, uint32_t client) const {
  return s.host == client || (Holds(s, client) && TakenIn(s, client));
}

bool SessionBroker::Joining(const BrokerSession& s, uint32_t client) const {
  return s.host != client && Holds(s, client) && !InSession(s, client) &&
         s.publicFilled + s.privateFilled < s.publicSlots + s.privateSlots;
}

bool SessionBroker::MayTakeOver(const BrokerSession& s, uint32_t client) const {
  return s.host == client || (!Holds(s, s.host) && TakenIn(s, client));
}

std::string SessionBroker::TakeOverRefusal(const BrokerSession& s, uint32_t client) const {
  return Who(client) + " may not take over session " + IdText(s.id) +
         (Holds(s, s.host) ? ": its host still holds it" : ": its host did not take its player in");
}

BrokerSession* SessionBroker::Find(const uint8_t id[8]) {
  for (BrokerSession& s : sessions_)
    if (std::memcmp(s.id, id, 8) == 0) return &s;
  return nullptr;
}

BrokerSession* SessionBroker::FindFor(uint32_t client, const uint8_t id[8]) {
  BrokerSession* s = Find(id);
  return s != nullptr && (Holds(*s, s->host) || Holds(*s, client)) ? s : nullptr;
}

void SessionBroker::Refused(uint32_t client, uint16_t op, size_t bodyBytes, const std::string& why,
                            bool part) {
  const uint32_t n = ++refused_[client];
  if (!log_ || n > kBrokerNamedRefusals) return;
  std::ostringstream line;
  line << "refused " << (part ? "part of " : "") << "a request of operation " << op << " (" << bodyBytes
       << " bytes) from client " << client << ": " << why;
  if (n == kBrokerNamedRefusals) line << "; its further refused requests are counted only";
  log_(line.str());
}

Bytes SessionBroker::Handle(uint32_t client, uint16_t op, const Bytes& body) {
  BrokerReader r(body);
  Bytes answer;
  uint32_t status = kBrokerBadRequest;
  bool unknown = false;
  const auto known = clients_.find(client);
  const bool greeted = known != clients_.end() && known->second.hello;
  if (op != kOpHello && !greeted) {
    status = kBrokerNoHello;
  } else if ((op == kOpScriptFail || op == kOpScriptHold) && !testOperations_) {
    status = kBrokerNoTestOperations;
  } else if (op == kOpScriptFail) {
    uint32_t count = 0, code = 0, only = 0, whose = kScriptAnyClient;
    // The request kind and whose requests are optional: without them any
    // request of any client fails.
    const bool read = r.U32(&count) && r.U32(&code) && (r.Left() == 0 || r.U32(&only)) &&
                      (r.Left() == 0 || r.U32(&whose)) && r.Left() == 0;
    if (read && only <= 0xFFFF && (whose == kScriptAnyClient || whose == kScriptOwnClient)) {
      ScriptFail(count, code, uint16_t(only),
                 whose == kScriptOwnClient ? std::optional<uint32_t>(client) : std::nullopt);
      status = kBrokerOk;
    }
  } else if (op == kOpScriptHold) {
    status = r.U32(&holdNext_) ? kBrokerOk : kBrokerBadRequest;
  } else if (holdNext_ != 0 && Scripted(op)) {
    --holdNext_;
    return {};
  } else if (failNext_ != 0 && Scripted(op) && (failOp_ == 0 || failOp_ == op) &&
             (!failClient_ || *failClient_ == client)) {
    --failNext_;
    status = failCode_;
  } else {
    switch (op) {
      case kOpHello:
        status = Hello(client, &r, &answer);
        break;
      case kOpCreate:
        status = Create(client, &r, &answer);
        break;
      case kOpDelete:
        status = Delete(client, &r);
        break;
      case kOpJoin:
      case kOpLeave:
        status = Join(client, &r, op == kOpJoin, op, body.size());
        break;
      case kOpStart:
      case kOpEnd:
        status = StartEnd(client, &r, op == kOpStart, op, body.size());
        break;
      case kOpModify:
        status = Modify(client, &r, body.size());
        break;
      case kOpSearch:
        status = Search(client, &r, &answer);
        break;
      case kOpSearchByIds:
        status = SearchByIds(client, &r, &answer);
        break;
      case kOpPreStart: {
        uint8_t id[8];
        status = !ReadId(&r, id)       ? kBrokerBadRequest
                 : Find(id) == nullptr ? kBrokerUnknownSession
                                       : kBrokerOk;
        break;
      }
      case kOpQosListen:
        status = QosListen(client, &r, body.size());
        break;
      case kOpQosLookup:
        status = QosLookup(&r, &answer);
        break;
      case kOpHostChange:
        status = HostChange(client, &r, &answer, body.size());
        break;
      case kOpUserContext:
        status = UserContext(client, &r);
        break;
      case kOpUserProperty:
        status = UserProperty(client, &r);
        break;
      case kOpStatsWrite:
        status = StatsWrite(client, &r, body.size());
        break;
      case kOpStatsRead:
        status = StatsRead(&r, &answer);
        break;
      case kOpStatsEnumerate:
        status = StatsEnumerate(&r, &answer);
        break;
      case kOpPresence:
        status = Presence(&r, &answer);
        break;
      case kOpInstances:
        status = Instances(client, &answer);
        break;
      case kOpInviteSend:
        status = InviteSend(client, &r, body.size());
        break;
      case kOpInvites:
        status = r.Left() == 0 ? Invites(client, &answer) : kBrokerBadRequest;
        break;
      default:
        unknown = true;
        break;
    }
  }
  if (status == kBrokerNoHello) {
    Refused(client, op, body.size(), "no hello came first");
  } else if (status == kBrokerNotThatPlayer && op != kOpHello) {
    Refused(client, op, body.size(), "its hello names a player its channel did not prove to be");
  } else if (status == kBrokerNoTestOperations) {
    Refused(client, op, body.size(), "a test operation, which this broker does not take (--test_operations)");
  } else if (status == kBrokerBadRequest) {
    Refused(client, op, body.size(),
            unknown ? "an operation the broker does not know" : "a body the broker does not take");
  }
  Bytes out;
  PutU32(&out, status);
  if (status == kBrokerOk) out.insert(out.end(), answer.begin(), answer.end());
  return out;
}

uint32_t SessionBroker::Hello(uint32_t client, BrokerReader* r, Bytes* out) {
  BrokerClient c;
  uint8_t nameLength = 0;
  if (!r->U64(&c.xuid) || !r->U8(&nameLength)) return kBrokerBadRequest;
  std::string name(nameLength, '\0');
  if (!r->Raw(reinterpret_cast<uint8_t*>(name.data()), nameLength) || !r->U32(&c.ip) ||
      !r->Raw(c.address, kBrokerAddressBytes))
    return kBrokerBadRequest;
  // Its peers reach the console where its connection comes from: an
  // address the console names for itself holds only on the loopback, where
  // every address is this machine's and consoles on it keep apart by theirs.
  const auto seen = seen_.find(client);
  if (seen != seen_.end() && !(IsLoopbackAddress(seen->second) && IsLoopbackAddress(c.ip))) {
    c.ip = seen->second;
    StoreBE32(c.address + 4, c.ip);
  }
  c.name = name;
  c.hello = true;
  // The player is the one whose identity the channel proved: registered at
  // its first hello, refused under any other identity from then on.
  const auto known = clients_.find(client);
  const size_t bodyBytes = 8 + 1 + size_t(nameLength) + 4 + kBrokerAddressBytes;
  if (known == clients_.end() || !known->second.authenticated) {
    Refused(client, kOpHello, bodyBytes, "its hello names a player its channel did not prove to be");
    return kBrokerNotThatPlayer;
  }
  c.authenticated = true;
  c.identity = known->second.identity;
  // The block names the identity the channel proved (its fingerprint, as
  // the consoles' seal has it): consoles that share an address are told
  // apart by it, and no client lists itself under another's.
  std::memset(c.address + kBlockFingerprintAt, 0, kBrokerAddressBytes - kBlockFingerprintAt);
  crypto_generichash(c.address + kBlockFingerprintAt, kBlockFingerprintBytes, c.identity.data(),
                     c.identity.size(), nullptr, 0);
  if (c.xuid == 0) {
    // No player (a tool beside the consoles): nothing registered, nothing
    // of anyone's to change.
    clients_[client] = c;
    PutU32(out, c.ip);
    return kBrokerOk;
  }
  const std::optional<IdentityKey> registered = store_->PlayerIdentity(c.xuid);
  if (registered && *registered != c.identity) {
    // The refusal named with the way out for a player whose console lost
    // its identity (Handle names no other line for it).
    Refused(client, kOpHello, bodyBytes,
            "its hello names the player " + PlayerText(c.xuid) + ", registered with the identity " +
                IdentityText(registered->data()) + ", not with " + IdentityText(c.identity.data()) +
                " that its channel proved; if that player's console lost its identity, session_broker "
                "--forget_player=0x" +
                PlayerText(c.xuid) + " releases the registration");
    return kBrokerNotThatPlayer;
  }
  // A failed write of the name leaves the registration as it was.
  if (!store_->RegisterPlayer(c.xuid, c.identity, c.name) && !registered) {
    if (log_) log_("the player " + PlayerText(c.xuid) + " cannot be registered: " + store_->LastError());
    return kBrokerStoreFailed;
  }
  // A registration is named: a player released by the operator is taken
  // by the identity of the next hello, which the log then shows.
  if (!registered && log_)
    log_("the player " + PlayerText(c.xuid) + " is registered with the identity " +
         IdentityText(c.identity.data()) + " (client " + std::to_string(client) + ")");
  clients_[client] = c;
  PutU32(out, c.ip);
  return kBrokerOk;
}

uint32_t SessionBroker::Create(uint32_t client, BrokerReader* r, Bytes* out) {
  uint32_t flags = 0, publicSlots = 0, privateSlots = 0;
  if (!r->U32(&flags) || !r->U32(&publicSlots) || !r->U32(&privateSlots)) return kBrokerBadRequest;
  const BrokerSession* answer = nullptr;
  if ((flags & kSessionFlagHost) != 0) {
    BrokerSession s;
    // Ids and keys from the secure random source: one seen tells nothing
    // of another.
    do {
      randombytes_buf(s.id, sizeof s.id);
    } while (Find(s.id) != nullptr || IdValue(s.id) == 0);
    randombytes_buf(s.key, sizeof s.key);
    s.host = client;
    std::memcpy(s.hostAddress, clients_[client].address, kBrokerAddressBytes);
    s.flags = flags & ~kSessionFlagHost;
    s.publicSlots = publicSlots;
    s.privateSlots = privateSlots;
    // The creating user (sent last; user 0 when absent).
    uint32_t user = 0;
    if (r->U32(&user) && user < kBrokerUsersPerClient) s.hostUser = user;
    s.holders.push_back(client);
    AddPlayer(&s, PlayerOf(client));
    sessions_.push_back(s);
    answer = &sessions_.back();
  } else {
    uint8_t id[8];
    if (!ReadId(r, id)) return kBrokerBadRequest;
    BrokerSession* known = FindFor(client, id);
    if (known == nullptr) return kBrokerUnknownSession;
    // The console's own copy: it takes part once it is taken in.
    known->holders.push_back(client);
    answer = known;
  }
  PutRaw(out, answer->id, 8);
  PutRaw(out, answer->hostAddress, kBrokerAddressBytes);
  PutRaw(out, answer->key, 16);
  return kBrokerOk;
}

uint32_t SessionBroker::Delete(uint32_t client, BrokerReader* r) {
  uint8_t id[8];
  if (!ReadId(r, id)) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  // A client drops only its own hold: the others still in the session keep
  // it (their statistics writes are taken), and it goes with the last.
  const auto hold = std::find(s->holders.begin(), s->holders.end(), client);
  if (hold != s->holders.end()) s->holders.erase(hold);
  // The last console that held it let it go: the match's writes are
  // complete, and committed as the session goes.
  DropUnheldSessions();
  return kBrokerOk;
}

uint32_t SessionBroker::Join(uint32_t client, BrokerReader* r, bool join, uint16_t op, size_t bodyBytes) {
  uint8_t id[8];
  uint32_t count = 0;
  if (!ReadId(r, id) || !r->U32(&count)) return kBrokerBadRequest;
  // Every entry must be there before anything changes.
  if (count > r->Left() / 9) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  std::vector<BrokerMember> entries(count);
  for (BrokerMember& m : entries) {
    uint8_t priv = 0;
    r->U64(&m.xuid);
    r->U8(&priv);
    m.privateSlot = priv != 0;
  }
  auto member = [s](uint64_t xuid) {
    return std::find_if(s->members.begin(), s->members.end(),
                        [xuid](const BrokerMember& x) { return x.xuid == xuid; });
  };
  // A console changes its own player's membership; the host any of its
  // session's. Another player's entry changes only the asking console's
  // own copy of the session (a console that takes part: the shared one
  // keeps it, named); a console that takes no part is refused.
  const uint64_t own = PlayerOf(client);
  const bool host = s->host == client;
  std::vector<BrokerMember> mine;
  std::vector<uint64_t> kept;
  for (const BrokerMember& m : entries) {
    if (host || m.xuid == own) {
      mine.push_back(m);
    } else if ((member(m.xuid) == s->members.end()) == join) {
      kept.push_back(m.xuid);
    }
  }
  if (mine.empty() && !kept.empty() && !HasCopy(*s, client)) {
    Refused(client, op, bodyBytes,
            Who(client) + " takes no part in session " + IdText(id) + " and may change none of its members");
    return kBrokerNotHost;
  }
  if (join) {
    // A join that does not fit changes nothing. A slot is filled by a player
    // the host took in: a console's join of its own player only asks for one
    // (it needs one free), so a stranger's join keeps no slot from a guest.
    uint32_t wantPublic = 0, wantPrivate = 0;
    for (const BrokerMember& m : mine) {
      const auto it = member(m.xuid);
      if (it == s->members.end() || (host && !it->taken)) ++(m.privateSlot ? wantPrivate : wantPublic);
    }
    if (s->publicFilled + wantPublic > s->publicSlots || s->privateFilled + wantPrivate > s->privateSlots)
      return kBrokerSessionFull;
    // The host's join takes a player in, one already there by its own too.
    for (BrokerMember m : mine) {
      if (host) AddPlayer(s, m.xuid);
      const auto it = member(m.xuid);
      if (it != s->members.end()) {
        if (host && !it->taken) {
          it->taken = true;
          ++(it->privateSlot ? s->privateFilled : s->publicFilled);
        }
        continue;
      }
      m.taken = host;
      if (host) ++(m.privateSlot ? s->privateFilled : s->publicFilled);
      s->members.push_back(m);
    }
  } else {
    for (const BrokerMember& m : mine) {
      auto it = member(m.xuid);
      if (it == s->members.end()) continue;
      uint32_t& filled = it->privateSlot ? s->privateFilled : s->publicFilled;
      if (it->taken && filled != 0) --filled;
      s->members.erase(it);
    }
  }
  for (uint64_t xuid : kept)
    Refused(client, op, bodyBytes,
            "player " + PlayerText(xuid) + (join ? " was not added to" : " stays in") + " session " +
                IdText(id) + ": only its host or that player's own console changes its membership, not " +
                Who(client),
            true);
  return kBrokerOk;
}

uint32_t SessionBroker::StartEnd(uint32_t client, BrokerReader* r, bool start, uint16_t op,
                                 size_t bodyBytes) {
  uint8_t id[8];
  if (!ReadId(r, id)) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  if (s->host == client) {
    s->started = start;
  } else if (!HasCopy(*s, client)) {
    Refused(client, op, bodyBytes, Who(client) + " takes no part in session " + IdText(id));
    return kBrokerNotHost;
  } else if (s->started != start) {
    // Its own copy starts or ends; the shared one is the host's.
    Refused(client, op, bodyBytes,
            "session " + IdText(id) + " stays " + (s->started ? "started" : "not started") +
                ": only its host starts and ends it, not " + Who(client),
            true);
  }
  return kBrokerOk;
}

uint32_t SessionBroker::Modify(uint32_t client, BrokerReader* r, size_t bodyBytes) {
  uint8_t id[8];
  uint32_t flags = 0, publicSlots = 0, privateSlots = 0;
  if (!ReadId(r, id) || !r->U32(&flags) || !r->U32(&publicSlots) || !r->U32(&privateSlots))
    return kBrokerBadRequest;
  if ((flags & kSessionFlagOption) != 0 && (flags & kSessionFlagExclusive) != 0) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  const bool takeOver = (flags & kSessionFlagHost) != 0;
  if (takeOver && !MayTakeOver(*s, client)) {
    Refused(client, kOpModify, bodyBytes, TakeOverRefusal(*s, client));
    return kBrokerNotHost;
  }
  if (!HasCopy(*s, client)) {
    Refused(client, kOpModify, bodyBytes, Who(client) + " takes no part in session " + IdText(id));
    return kBrokerNotHost;
  }
  if (takeOver) {
    // The new host takes the session over with its address.
    s->host = client;
    std::memcpy(s->hostAddress, clients_[client].address, kBrokerAddressBytes);
  } else if (s->host != client) {
    // Its own copy changes; the shared one is the host's.
    if ((flags & ~kSessionFlagHost) != s->flags || publicSlots != s->publicSlots ||
        privateSlots != s->privateSlots)
      Refused(client, kOpModify, bodyBytes,
              "session " + IdText(id) + " stays as its host made it: only the host changes it, not " +
                  Who(client),
              true);
    return kBrokerOk;
  }
  s->flags = flags & ~kSessionFlagHost;
  s->publicSlots = publicSlots;
  s->privateSlots = privateSlots;
  return kBrokerOk;
}

namespace {

bool ContextsHave(const BrokerUserValues& v, uint32_t id, uint32_t value) {
  return std::any_of(v.contexts.begin(), v.contexts.end(),
                     [&](const auto& c) { return c.first == id && c.second == value; });
}

bool PropertiesHave(const BrokerUserValues& v, uint32_t id, const Bytes& value) {
  return std::any_of(v.properties.begin(), v.properties.end(),
                     [&](const BrokerProperty& p) { return p.id == id && p.value == value; });
}

// A search's filters: contexts and properties, each to be equal.
struct SearchFilters {
  std::vector<std::pair<uint32_t, uint32_t>> contexts;
  std::vector<BrokerProperty> properties;
};

bool ReadFilters(BrokerReader* r, SearchFilters* f) {
  if (r->Left() == 0) return true;  // none
  uint32_t n = 0;
  if (!r->U32(&n) || n > kBrokerMostUserValues || n > r->Left() / 8) return false;
  f->contexts.resize(n);
  for (auto& c : f->contexts) r->U32(&c.first), r->U32(&c.second);
  if (!r->U32(&n) || n > kBrokerMostUserValues) return false;
  f->properties.resize(n);
  for (BrokerProperty& p : f->properties) {
    uint32_t length = 0;
    if (!r->U32(&p.id) || !r->U32(&length) || length > kBrokerMostValueBytes || length > r->Left())
      return false;
    p.value.resize(length);
    r->Raw(p.value.data(), length);
  }
  return r->Left() == 0;
}

}  // namespace

// One session of a search's answer: id, host block, key, the slots and
// their fills, then the host user's contexts and properties.
// The contexts and properties that describe the session: its host user's,
// none once the host has gone.
const BrokerUserValues& SessionBroker::HostValues(const BrokerSession& s) const {
  static const BrokerUserValues kNone;
  const auto host = clients_.find(s.host);
  return host != clients_.end() ? host->second.users[s.hostUser] : kNone;
}

void SessionBroker::PutEntry(Bytes* out, const BrokerSession& s) const {
  PutRaw(out, s.id, 8);
  PutRaw(out, s.hostAddress, kBrokerAddressBytes);
  PutRaw(out, s.key, 16);
  PutU32(out, s.publicSlots);
  PutU32(out, s.privateSlots);
  PutU32(out, s.publicFilled);
  PutU32(out, s.privateFilled);
  const BrokerUserValues& v = HostValues(s);
  PutU32(out, uint32_t(v.contexts.size()));
  for (const auto& [id, value] : v.contexts) {
    PutU32(out, id);
    PutU32(out, value);
  }
  // The platform names the host in every found session, after the host
  // user's own properties (unless it published one of that id itself).
  const auto host = clients_.find(s.host);
  const bool named = host != clients_.end() && !host->second.name.empty() &&
                     std::none_of(v.properties.begin(), v.properties.end(),
                                  [](const BrokerProperty& p) { return p.id == kHostNameProperty; });
  PutU32(out, uint32_t(v.properties.size()) + (named ? 1 : 0));
  for (const BrokerProperty& p : v.properties) {
    PutU32(out, p.id);
    PutU32(out, uint32_t(p.value.size()));
    PutRaw(out, p.value.data(), p.value.size());
  }
  if (named) {
    const Bytes text = HostNameText(host->second.name.substr(0, 15));
    PutU32(out, kHostNameProperty);
    PutU32(out, uint32_t(text.size()));
    PutRaw(out, text.data(), text.size());
  }
}

uint32_t SessionBroker::Search(uint32_t client, BrokerReader* r, Bytes* out) {
  uint32_t maxResults = 0;
  SearchFilters filters;
  if (!r->U32(&maxResults) || !ReadFilters(r, &filters)) return kBrokerBadRequest;
  Bytes entries;
  uint32_t n = 0;
  for (const BrokerSession& s : sessions_) {
    if (n >= maxResults) break;
    if (s.host == client || s.publicFilled + s.privateFilled == 0) continue;  // others' sessions in use
    if (!Holds(s, s.host)) continue;  // its host deleted it: only those still in it keep it
    const BrokerUserValues& v = HostValues(s);
    const bool matches =
        std::all_of(filters.contexts.begin(), filters.contexts.end(),
                    [&](const auto& c) { return ContextsHave(v, c.first, c.second); }) &&
        std::all_of(filters.properties.begin(), filters.properties.end(),
                    [&](const BrokerProperty& p) { return PropertiesHave(v, p.id, p.value); });
    if (!matches) continue;
    PutEntry(&entries, s);
    ++n;
  }
  PutU32(out, n);
  out->insert(out->end(), entries.begin(), entries.end());
  return kBrokerOk;
}

uint32_t SessionBroker::SearchByIds(uint32_t client, BrokerReader* r, Bytes* out) {
  uint32_t count = 0;
  if (!r->U32(&count) || uint64_t(count) * 8 != r->Left()) return kBrokerBadRequest;
  Bytes entries;
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t id[8];
    if (!ReadId(r, id)) return kBrokerBadRequest;
    if (const BrokerSession* s = FindFor(client, id)) {
      PutEntry(&entries, *s);
      ++n;
    }
  }
  PutU32(out, n);
  out->insert(out->end(), entries.begin(), entries.end());
  return kBrokerOk;
}

// This client becomes the session's host (its address the host's); the
// identity is answered.
uint32_t SessionBroker::HostChange(uint32_t client, BrokerReader* r, Bytes* out, size_t bodyBytes) {
  uint8_t id[8];
  if (!ReadId(r, id)) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  // Only a console the host took in, once the host has given the session up.
  if (!MayTakeOver(*s, client)) {
    Refused(client, kOpHostChange, bodyBytes, TakeOverRefusal(*s, client));
    return kBrokerNotHost;
  }
  s->host = client;
  std::memcpy(s->hostAddress, clients_[client].address, kBrokerAddressBytes);
  PutRaw(out, s->id, 8);
  PutRaw(out, s->hostAddress, kBrokerAddressBytes);
  PutRaw(out, s->key, 16);
  return kBrokerOk;
}

uint32_t SessionBroker::UserContext(uint32_t client, BrokerReader* r) {
  uint32_t user = 0, id = 0, value = 0;
  if (!r->U32(&user) || !r->U32(&id) || !r->U32(&value) || user >= kBrokerUsersPerClient)
    return kBrokerBadRequest;
  auto& contexts = clients_[client].users[user].contexts;
  for (auto& c : contexts) {
    if (c.first != id) continue;
    c.second = value;
    return kBrokerOk;
  }
  if (contexts.size() >= kBrokerMostUserValues) return kBrokerBadRequest;
  contexts.emplace_back(id, value);
  return kBrokerOk;
}

uint32_t SessionBroker::UserProperty(uint32_t client, BrokerReader* r) {
  uint32_t user = 0, id = 0, length = 0;
  if (!r->U32(&user) || !r->U32(&id) || !r->U32(&length) || user >= kBrokerUsersPerClient ||
      length > kBrokerMostValueBytes || length != r->Left())
    return kBrokerBadRequest;
  Bytes value(length);
  r->Raw(value.data(), length);
  auto& properties = clients_[client].users[user].properties;
  for (BrokerProperty& p : properties) {
    if (p.id != id) continue;
    p.value = std::move(value);
    return kBrokerOk;
  }
  if (properties.size() >= kBrokerMostUserValues) return kBrokerBadRequest;
  properties.push_back({id, std::move(value)});
  return kBrokerOk;
}

uint32_t SessionBroker::Presence(BrokerReader* r, Bytes* out) {
  uint32_t n = 0;
  if (!r->U32(&n) || uint64_t(n) * 8 != r->Left()) return kBrokerBadRequest;
  PutU32(out, n);
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t xuid = 0;
    r->U64(&xuid);
    const bool online = std::any_of(clients_.begin(), clients_.end(), [xuid](const auto& c) {
      return c.second.hello && c.second.xuid == xuid;
    });
    const uint8_t* in = nullptr;
    for (const BrokerSession& s : sessions_) {
      if (std::any_of(s.members.begin(), s.members.end(),
                      [xuid](const BrokerMember& m) { return m.xuid == xuid; })) {
        in = s.id;
        break;
      }
    }
    const uint8_t zero[8] = {};
    PutU64(out, xuid);
    PutU8(out, online ? 1 : 0);
    PutRaw(out, in != nullptr ? in : zero, 8);
  }
  return kBrokerOk;
}

uint32_t SessionBroker::Instances(uint32_t client, Bytes* out) const {
  uint32_t n = 0;
  for (const auto& [id, c] : clients_) n += c.hello ? 1 : 0;
  PutU32(out, n);
  for (const auto& [id, c] : clients_) {
    if (!c.hello) continue;
    PutU32(out, c.ip);
    PutRaw(out, c.address, kBrokerAddressBytes);
    PutU64(out, c.xuid);
    PutRaw(out, c.identity.data(), c.identity.size());
    // The sessions both consoles are in, or one hosts and the other joins
    // (holds it while a slot is open): the broker vouches for the pair
    // there, so the two agree their datagram keys from their identities;
    // for good once both are in, until its next answer while one joins. A
    // console on its way in is vouched for with the host alone (it asks the
    // host to take it), never with the other members or joiners, and the
    // host's console takes no more than its opening datagrams until it
    // answers (runtime/xapi/xsecure.h).
    std::vector<std::pair<const BrokerSession*, bool>> shared;
    if (id != client)
      for (const BrokerSession& s : sessions_) {
        const bool in = InSession(s, client) && InSession(s, id);
        const bool joins = (s.host == client && Joining(s, id)) || (s.host == id && Joining(s, client));
        if (in || joins) shared.emplace_back(&s, in);
      }
    PutU32(out, uint32_t(shared.size()));
    for (const auto& [s, in] : shared) {
      PutRaw(out, s->id, 8);
      PutU8(out, in ? 1 : 0);
    }
  }
  return kBrokerOk;
}

uint32_t SessionBroker::QosListen(uint32_t client, BrokerReader* r, size_t bodyBytes) {
  uint8_t key[8];
  uint32_t release = 0, size = 0;
  if (!ReadId(r, key) || !r->U32(&release) || !r->U32(&size) || size > r->Left()) return kBrokerBadRequest;
  // A session's reply data is its host's; data another console published
  // is that console's while it is connected.
  const BrokerSession* s = Find(key);
  const auto had = qosData_.find(IdValue(key));
  const bool others =
      had != qosData_.end() && had->second.owner != client && clients_.count(had->second.owner) != 0;
  if ((s != nullptr && s->host != client) || others) {
    Refused(client, kOpQosListen, bodyBytes,
            "the reply data of key " + IdText(key) + " is not " + Who(client) + "'s to publish");
    return kBrokerNotHost;
  }
  if (release != 0) {
    qosData_.erase(IdValue(key));
    return kBrokerOk;
  }
  Bytes data(size);
  r->Raw(data.data(), size);
  qosData_[IdValue(key)] = {client, data};
  return kBrokerOk;
}

uint32_t SessionBroker::QosLookup(BrokerReader* r, Bytes* out) {
  uint32_t count = 0;
  if (!r->U32(&count) || count > r->Left() / 8) return kBrokerBadRequest;
  PutU32(out, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t key[8];
    r->Raw(key, 8);
    const auto it = qosData_.find(IdValue(key));
    const bool known = it != qosData_.end() || Find(key) != nullptr;
    const Bytes* data = it != qosData_.end() ? &it->second.data : nullptr;
    PutU8(out, data != nullptr && !data->empty() ? kQosReachedWithData : known ? kQosReached : kQosUnknown);
    PutU32(out, data != nullptr ? uint32_t(data->size()) : 0);
    if (data != nullptr) PutRaw(out, data->data(), data->size());
  }
  return kBrokerOk;
}

uint32_t SessionBroker::InviteSend(uint32_t client, BrokerReader* r, size_t bodyBytes) {
  uint8_t id[8];
  uint32_t n = 0;
  if (!ReadId(r, id) || !r->U32(&n) || n == 0 || n > kBrokerMostInvitees || r->Left() < uint64_t(n) * 8 + 1)
    return kBrokerBadRequest;
  std::vector<uint64_t> players(n);
  for (uint64_t& p : players) r->U64(&p);
  uint8_t length = 0;
  r->U8(&length);
  if (r->Left() != length) return kBrokerBadRequest;
  std::string text(length, '\0');
  r->Raw(reinterpret_cast<uint8_t*>(text.data()), length);
  const uint64_t own = PlayerOf(client);
  const BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  // Only the host asks players in, and only to its own session.
  if (s->host != client) {
    Refused(client, kOpInviteSend, bodyBytes,
            Who(client) + " invites to session " + IdText(id) + ", which it does not host");
    return kBrokerNotHost;
  }
  for (const uint64_t p : players) {
    if (p == 0 || p == own) return kBrokerBadRequest;
    if (!store_->PlayerIdentity(p)) {
      Refused(client, kOpInviteSend, bodyBytes,
              Who(client) + " invites player " + PlayerText(p) + ", whom the broker does not know");
      return kBrokerUnknownPlayer;
    }
  }
  for (const uint64_t p : players) {
    // A new invite of the host to the same session takes the old one's place.
    std::erase_if(invites_, [&](const BrokerInvite& i) {
      return i.to == p && i.from == own && std::memcmp(i.session, id, 8) == 0;
    });
    if (std::count_if(invites_.begin(), invites_.end(), [p](const BrokerInvite& i) { return i.to == p; }) >=
        kBrokerMostWaitingInvites) {
      invites_.erase(
          std::find_if(invites_.begin(), invites_.end(), [p](const BrokerInvite& i) { return i.to == p; }));
    }
    BrokerInvite invite;
    invite.from = own;
    invite.fromName = clients_[client].name;
    std::memcpy(invite.session, id, 8);
    invite.to = p;
    invite.text = text;
    invites_.push_back(std::move(invite));
  }
  return kBrokerOk;
}

uint32_t SessionBroker::Invites(uint32_t client, Bytes* out) {
  const uint64_t own = PlayerOf(client);
  std::vector<BrokerInvite> mine;
  for (auto it = invites_.begin(); it != invites_.end();) {
    if (own == 0 || it->to != own) {
      ++it;
      continue;
    }
    if (Find(it->session) != nullptr) mine.push_back(std::move(*it));
    it = invites_.erase(it);
  }
  PutU32(out, uint32_t(mine.size()));
  for (const BrokerInvite& i : mine) {
    PutU64(out, i.from);
    const size_t name = std::min<size_t>(i.fromName.size(), 255);
    PutU8(out, uint8_t(name));
    PutRaw(out, reinterpret_cast<const uint8_t*>(i.fromName.data()), name);
    PutRaw(out, i.session, 8);
    PutU8(out, uint8_t(i.text.size()));
    PutRaw(out, reinterpret_cast<const uint8_t*>(i.text.data()), i.text.size());
  }
  return kBrokerOk;
}

void SessionBroker::Disconnect(uint32_t client) {
  const auto refused = refused_.find(client);
  if (refused != refused_.end()) {
    if (log_ && refused->second > kBrokerNamedRefusals)
      log_("client " + std::to_string(client) + " went away; " + std::to_string(refused->second) +
           " of its requests were refused");
    refused_.erase(refused);
  }
  // A later connection may be given the same client number: a script of
  // this client's own requests goes with it.
  if (failClient_ && *failClient_ == client) {
    failNext_ = 0;
    failClient_.reset();
  }
  const auto c = clients_.find(client);
  const uint64_t xuid = c != clients_.end() ? c->second.xuid : 0;
  for (BrokerSession& s : sessions_) {
    s.holders.erase(std::remove(s.holders.begin(), s.holders.end(), client), s.holders.end());
    s.namedRows.erase(std::remove(s.namedRows.begin(), s.namedRows.end(), client), s.namedRows.end());
  }
  DropUnheldSessions();
  for (BrokerSession& s : sessions_) {
    for (auto it = s.members.begin(); it != s.members.end();) {
      if (xuid != 0 && it->xuid == xuid) {
        uint32_t& filled = it->privateSlot ? s.privateFilled : s.publicFilled;
        if (it->taken && filled != 0) --filled;
        it = s.members.erase(it);
      } else {
        ++it;
      }
    }
  }
  clients_.erase(client);
  seen_.erase(client);
}

std::string SessionBroker::Dump() const {
  std::ostringstream out;
  for (const auto& [id, c] : clients_)
    if (c.hello) out << "client " << id << " " << c.name << "\n";
  for (const BrokerSession& s : sessions_)
    out << "session host " << s.host << " slots " << s.publicFilled << "/" << s.publicSlots << " "
        << s.privateFilled << "/" << s.privateSlots << (s.started ? " started" : "") << "\n";
  return out.str();
}

}  // namespace broker
