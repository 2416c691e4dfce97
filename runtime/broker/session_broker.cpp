#include "runtime/broker/session_broker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "base/blob.h"

namespace broker {
namespace {

bool ReadId(BrokerReader* r, uint8_t id[8]) { return r->Raw(id, 8); }

uint64_t IdValue(const uint8_t id[8]) { return LoadBE64(id); }

// A statistics column of a 32-bit (type 1) or 64-bit (type 2) integer and
// its value; false for any other.
bool IntegerColumn(const BrokerStatsColumn& c, int64_t* value) {
  if (c.type == 1 && c.value.size() == 4) {
    *value = int32_t(LoadBE32(c.value.data()));
    return true;
  }
  if (c.type == 2 && c.value.size() == 8) {
    *value = int64_t(LoadBE64(c.value.data()));
    return true;
  }
  return false;
}

// Stores the integer into the column, a 32-bit one kept within its range.
void PutIntegerColumn(BrokerStatsColumn* c, int64_t value) {
  c->value.clear();
  if (c->type == 1) {
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    PutU32(&c->value, uint32_t(int32_t(value)));
  } else {
    PutU64(&c->value, uint64_t(value));
  }
}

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
         op != kOpInstances;
}

}  // namespace

SessionBroker::SessionBroker(uint32_t seed) : random_(seed) {}

BrokerSession* SessionBroker::Find(const uint8_t id[8]) {
  for (BrokerSession& s : sessions_)
    if (std::memcmp(s.id, id, 8) == 0) return &s;
  return nullptr;
}

BrokerSession* SessionBroker::FindFor(uint32_t client, const uint8_t id[8]) {
  BrokerSession* s = Find(id);
  return s != nullptr && (Holds(*s, s->host) || Holds(*s, client)) ? s : nullptr;
}

void SessionBroker::Refused(uint32_t client, uint16_t op, size_t bodyBytes, const char* why) {
  const uint32_t n = ++refused_[client];
  if (!log_ || n > kBrokerNamedRefusals) return;
  std::ostringstream line;
  line << "refused a request of operation " << op << " (" << bodyBytes << " bytes) from client " << client
       << ": " << why;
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
        status = Join(&r, op == kOpJoin);
        break;
      case kOpStart:
      case kOpEnd:
        status = StartEnd(&r, op == kOpStart);
        break;
      case kOpModify:
        status = Modify(client, &r);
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
        status = QosListen(&r);
        break;
      case kOpQosLookup:
        status = QosLookup(&r, &answer);
        break;
      case kOpHostChange:
        status = HostChange(client, &r, &answer);
        break;
      case kOpUserContext:
        status = UserContext(client, &r);
        break;
      case kOpUserProperty:
        status = UserProperty(client, &r);
        break;
      case kOpStatsWrite:
        status = StatsWrite(&r);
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
        status = Instances(&answer);
        break;
      default:
        unknown = true;
        break;
    }
  }
  if (status == kBrokerNoHello) {
    Refused(client, op, body.size(), "no hello came first");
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
    for (;;) {
      StoreBE64(s.id, random_());
      if (Find(s.id) == nullptr && IdValue(s.id) != 0) break;
    }
    StoreBE64(s.key, random_());
    StoreBE64(s.key + 8, random_());
    s.host = client;
    std::memcpy(s.hostAddress, clients_[client].address, kBrokerAddressBytes);
    s.flags = flags & ~kSessionFlagHost;
    s.publicSlots = publicSlots;
    s.privateSlots = privateSlots;
    // The creating user (sent last; user 0 when absent).
    uint32_t user = 0;
    if (r->U32(&user) && user < kBrokerUsersPerClient) s.hostUser = user;
    s.holders.push_back(client);
    sessions_.push_back(s);
    answer = &sessions_.back();
  } else {
    uint8_t id[8];
    if (!ReadId(r, id)) return kBrokerBadRequest;
    BrokerSession* known = FindFor(client, id);
    if (known == nullptr) return kBrokerUnknownSession;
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
  if (s->holders.empty()) sessions_.erase(sessions_.begin() + (s - sessions_.data()));
  return kBrokerOk;
}

uint32_t SessionBroker::Join(BrokerReader* r, bool join) {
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
  if (join) {
    // A join that does not fit changes nothing.
    uint32_t wantPublic = 0, wantPrivate = 0;
    for (const BrokerMember& m : entries)
      if (member(m.xuid) == s->members.end()) ++(m.privateSlot ? wantPrivate : wantPublic);
    if (s->publicFilled + wantPublic > s->publicSlots || s->privateFilled + wantPrivate > s->privateSlots)
      return kBrokerSessionFull;
    for (const BrokerMember& m : entries) {
      if (member(m.xuid) != s->members.end()) continue;
      ++(m.privateSlot ? s->privateFilled : s->publicFilled);
      s->members.push_back(m);
    }
    return kBrokerOk;
  }
  for (const BrokerMember& m : entries) {
    auto it = member(m.xuid);
    if (it == s->members.end()) continue;
    uint32_t& filled = it->privateSlot ? s->privateFilled : s->publicFilled;
    if (filled != 0) --filled;
    s->members.erase(it);
  }
  return kBrokerOk;
}

uint32_t SessionBroker::StartEnd(BrokerReader* r, bool start) {
  uint8_t id[8];
  if (!ReadId(r, id)) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  s->started = start;
  return kBrokerOk;
}

uint32_t SessionBroker::Modify(uint32_t client, BrokerReader* r) {
  uint8_t id[8];
  uint32_t flags = 0, publicSlots = 0, privateSlots = 0;
  if (!ReadId(r, id) || !r->U32(&flags) || !r->U32(&publicSlots) || !r->U32(&privateSlots))
    return kBrokerBadRequest;
  if ((flags & kSessionFlagOption) != 0 && (flags & kSessionFlagExclusive) != 0) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  if ((flags & kSessionFlagHost) != 0) {
    // The new host takes the session over with its address.
    s->host = client;
    std::memcpy(s->hostAddress, clients_[client].address, kBrokerAddressBytes);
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
uint32_t SessionBroker::HostChange(uint32_t client, BrokerReader* r, Bytes* out) {
  uint8_t id[8];
  if (!ReadId(r, id)) return kBrokerBadRequest;
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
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

uint32_t SessionBroker::StatsWrite(BrokerReader* r) {
  uint8_t id[8];
  uint64_t xuid = 0;
  uint32_t views = 0;
  if (!ReadId(r, id) || !r->U64(&xuid) || !r->U32(&views) || views > r->Left() / 8) return kBrokerBadRequest;
  // Every view is read before anything is written.
  std::vector<std::pair<uint32_t, std::vector<BrokerStatsColumn>>> written(views);
  for (auto& [view, columns] : written) {
    uint32_t n = 0;
    if (!r->U32(&view) || !r->U32(&n) || n > r->Left() / 7) return kBrokerBadRequest;
    columns.resize(n);
    for (BrokerStatsColumn& c : columns) {
      uint8_t high = 0, low = 0;
      uint32_t length = 0;
      if (!r->U8(&high) || !r->U8(&low) || !r->U8(&c.type) || !r->U32(&length) ||
          length > kBrokerMostValueBytes || length > r->Left())
        return kBrokerBadRequest;
      c.id = uint16_t(high << 8 | low);
      c.value.resize(length);
      r->Raw(c.value.data(), length);
    }
  }
  if (r->Left() != 0) return kBrokerBadRequest;
  // Statistics are written within a session.
  if (Find(id) == nullptr) return kBrokerUnknownSession;
  for (auto& [view, columns] : written) {
    std::vector<BrokerStatsRow>& rows = stats_[view];
    auto row =
        std::find_if(rows.begin(), rows.end(), [xuid](const BrokerStatsRow& x) { return x.xuid == xuid; });
    if (row == rows.end()) row = rows.insert(rows.end(), BrokerStatsRow{xuid, {}});
    for (BrokerStatsColumn& c : columns) {
      auto have = std::find_if(row->columns.begin(), row->columns.end(),
                               [&c](const BrokerStatsColumn& x) { return x.id == c.id; });
      const StatsPartKey part{IdValue(id), view, xuid, c.id};
      int64_t value = 0;
      if (!IntegerColumn(c, &value)) {
        statsParts_.erase(part);
        if (have != row->columns.end()) {
          *have = std::move(c);
        } else {
          row->columns.push_back(std::move(c));
        }
        continue;
      }
      // The total so far (none when the column held another kind of value).
      int64_t total = 0;
      if (have != row->columns.end() && (have->type != c.type || !IntegerColumn(*have, &total))) total = 0;
      const auto earlier = statsParts_.find(part);
      if (earlier != statsParts_.end()) total -= earlier->second;
      statsParts_[part] = value;
      PutIntegerColumn(&c, total + value);
      if (have != row->columns.end()) {
        *have = std::move(c);
      } else {
        row->columns.push_back(std::move(c));
      }
    }
  }
  return kBrokerOk;
}

namespace {

// A statistics request's view and wanted columns.
bool ReadStatsQuery(BrokerReader* r, uint32_t* view, std::vector<uint16_t>* wanted) {
  uint32_t n = 0;
  if (!r->U32(view) || !r->U32(&n) || n > r->Left() / 2) return false;
  wanted->resize(n);
  for (uint16_t& c : *wanted) {
    uint8_t high = 0, low = 0;
    r->U8(&high);
    r->U8(&low);
    c = uint16_t(high << 8 | low);
  }
  return true;
}

}  // namespace

// One row of a statistics answer: the user, its rank (0: no row), the
// console's name, the wanted columns.
void SessionBroker::PutStatsRow(Bytes* out, uint64_t xuid, const BrokerStatsRow* row, uint32_t rank,
                                const std::vector<uint16_t>& wanted) const {
  PutU64(out, xuid);
  PutU32(out, row != nullptr ? rank : 0);
  std::string name;
  for (const auto& [cid, c] : clients_)
    if (c.hello && c.xuid == xuid) name = c.name.substr(0, 15);
  PutU8(out, uint8_t(name.size()));
  PutRaw(out, reinterpret_cast<const uint8_t*>(name.data()), name.size());
  std::vector<const BrokerStatsColumn*> columns;
  if (row != nullptr)
    for (const BrokerStatsColumn& c : row->columns)
      if (std::find(wanted.begin(), wanted.end(), c.id) != wanted.end()) columns.push_back(&c);
  PutU32(out, uint32_t(columns.size()));
  for (const BrokerStatsColumn* c : columns) {
    PutU8(out, uint8_t(c->id >> 8));
    PutU8(out, uint8_t(c->id));
    PutU8(out, c->type);
    PutU32(out, uint32_t(c->value.size()));
    PutRaw(out, c->value.data(), c->value.size());
  }
}

const std::vector<BrokerStatsRow>& SessionBroker::ViewRows(uint32_t view) const {
  static const std::vector<BrokerStatsRow> kNone;
  const auto it = stats_.find(view);
  return it != stats_.end() ? it->second : kNone;
}

uint32_t SessionBroker::StatsRead(BrokerReader* r, Bytes* out) {
  uint32_t view = 0, users = 0;
  std::vector<uint16_t> wanted;
  if (!ReadStatsQuery(r, &view, &wanted) || !r->U32(&users) || uint64_t(users) * 8 != r->Left())
    return kBrokerBadRequest;
  const std::vector<BrokerStatsRow>& rows = ViewRows(view);
  PutU32(out, uint32_t(rows.size()));
  PutU32(out, users);
  for (uint32_t i = 0; i < users; ++i) {
    uint64_t xuid = 0;
    r->U64(&xuid);
    const auto row =
        std::find_if(rows.begin(), rows.end(), [xuid](const BrokerStatsRow& x) { return x.xuid == xuid; });
    // Ranks in the order rows were first written.
    PutStatsRow(out, xuid, row != rows.end() ? &*row : nullptr, uint32_t(row - rows.begin()) + 1, wanted);
  }
  return kBrokerOk;
}

uint32_t SessionBroker::StatsEnumerate(BrokerReader* r, Bytes* out) {
  uint32_t view = 0, count = 0;
  uint8_t aroundUser = 0;
  uint64_t from = 0;
  std::vector<uint16_t> wanted;
  if (!ReadStatsQuery(r, &view, &wanted) || !r->U8(&aroundUser) || !r->U64(&from) || !r->U32(&count) ||
      r->Left() != 0 || count == 0)
    return kBrokerBadRequest;
  const std::vector<BrokerStatsRow>& rows = ViewRows(view);
  size_t first = 0;
  if (aroundUser != 0) {
    // The window of `count` rows with the user's row in its middle.
    const auto it =
        std::find_if(rows.begin(), rows.end(), [from](const BrokerStatsRow& x) { return x.xuid == from; });
    const size_t at = it != rows.end() ? size_t(it - rows.begin()) : 0;
    first = at > count / 2 ? at - count / 2 : 0;
  } else {
    first = from > 1 ? size_t(std::min<uint64_t>(from - 1, rows.size())) : 0;  // from that rank on
  }
  const size_t n = std::min<size_t>(count, rows.size() - first);
  PutU32(out, uint32_t(rows.size()));
  PutU32(out, uint32_t(n));
  for (size_t i = first; i < first + n; ++i)
    PutStatsRow(out, rows[i].xuid, &rows[i], uint32_t(i) + 1, wanted);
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

uint32_t SessionBroker::Instances(Bytes* out) const {
  uint32_t n = 0;
  for (const auto& [id, c] : clients_) n += c.hello ? 1 : 0;
  PutU32(out, n);
  for (const auto& [id, c] : clients_) {
    if (!c.hello) continue;
    PutU32(out, c.ip);
    PutRaw(out, c.address, kBrokerAddressBytes);
  }
  return kBrokerOk;
}

uint32_t SessionBroker::QosListen(BrokerReader* r) {
  uint8_t key[8];
  uint32_t release = 0, size = 0;
  if (!ReadId(r, key) || !r->U32(&release) || !r->U32(&size) || size > r->Left()) return kBrokerBadRequest;
  if (release != 0) {
    qosData_.erase(IdValue(key));
    return kBrokerOk;
  }
  Bytes data(size);
  r->Raw(data.data(), size);
  qosData_[IdValue(key)] = data;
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
    const Bytes* data = it != qosData_.end() ? &it->second : nullptr;
    PutU8(out, data != nullptr && !data->empty() ? kQosReachedWithData : known ? kQosReached : kQosUnknown);
    PutU32(out, data != nullptr ? uint32_t(data->size()) : 0);
    if (data != nullptr) PutRaw(out, data->data(), data->size());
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
  for (BrokerSession& s : sessions_)
    s.holders.erase(std::remove(s.holders.begin(), s.holders.end(), client), s.holders.end());
  sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                 [](const BrokerSession& s) { return s.holders.empty(); }),
                  sessions_.end());
  for (BrokerSession& s : sessions_) {
    for (auto it = s.members.begin(); it != s.members.end();) {
      if (xuid != 0 && it->xuid == xuid) {
        uint32_t& filled = it->privateSlot ? s.privateFilled : s.publicFilled;
        if (filled != 0) --filled;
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
  for (const auto& [id, c] : clients_) out << "client " << id << " " << c.name << "\n";
  for (const BrokerSession& s : sessions_)
    out << "session host " << s.host << " slots " << s.publicFilled << "/" << s.publicSlots << " "
        << s.privateFilled << "/" << s.privateSlots << (s.started ? " started" : "") << "\n";
  return out.str();
}

}  // namespace broker
