// The session broker's statistics requests: writes within a session, staged
// in it and committed to the store in one transaction as it goes; reads and
// enumerations of a view from the store.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"

namespace broker {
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

std::string Hex64(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

uint32_t SessionBroker::StatsWrite(uint32_t client, BrokerReader* r, size_t bodyBytes) {
  uint8_t id[8];
  uint64_t xuid = 0;
  uint32_t views = 0;
  if (!r->Raw(id, 8) || !r->U64(&xuid) || !r->U32(&views) || views > r->Left() / 8) return kBrokerBadRequest;
  // Every view is read before anything is written.
  std::vector<BrokerViewWrite> written(views);
  for (BrokerViewWrite& w : written) {
    uint32_t n = 0;
    if (!r->U32(&w.view) || !r->U32(&n) || n > r->Left() / 7) return kBrokerBadRequest;
    w.columns.resize(n);
    for (BrokerStatsColumn& c : w.columns) {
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
  // Statistics are written within a session, each player's rows by its own
  // console once the host took that player in. Each console of a ranked
  // match writes both players' rows: the other's is answered but not kept
  // (its own console writes it), named once for the client and session.
  BrokerSession* s = Find(id);
  if (s == nullptr) return kBrokerUnknownSession;
  const std::string session = Hex64(LoadBE64(id));
  const uint64_t own = PlayerOf(client);
  if (own == 0 || std::find(s->players.begin(), s->players.end(), own) == s->players.end()) {
    Refused(client, kOpStatsWrite, bodyBytes,
            Who(client) + " is no player the host took into session " + session +
                " and may write none of its statistics (asked for the row of player " + Hex64(xuid) + ")");
    return kBrokerNotHost;
  }
  if (xuid != own) {
    if (std::find(s->namedRows.begin(), s->namedRows.end(), client) == s->namedRows.end()) {
      s->namedRows.push_back(client);
      Refused(client, kOpStatsWrite, bodyBytes,
              "the rows of player " + Hex64(xuid) + " in session " + session + " are its own console's: " +
                  Who(client) + " writes only its own player's (such writes are answered, not kept)",
              true);
    }
    ++statsWrites_;
    if (statsProbe_) statsProbe_(StatsMoment::kWriteTaken, statsWrites_);
    return kBrokerOk;
  }
  return StageStats(s, xuid, std::move(written));
}

uint32_t SessionBroker::StageStats(BrokerSession* s, uint64_t xuid, std::vector<BrokerViewWrite> written) {
  uint32_t bytes = 0;
  for (const BrokerViewWrite& w : written)
    for (const BrokerStatsColumn& c : w.columns) bytes += uint32_t(c.value.size()) + 3;
  // A session's writes wait in memory for its end: a bounded amount.
  if (s->stagedBytes + bytes > kBrokerMostStagedBytes) {
    if (log_)
      log_("session " + Hex64(LoadBE64(s->id)) + " wrote more statistics than a session keeps (" +
           std::to_string(kBrokerMostStagedBytes) + " bytes); the write of player " + Hex64(xuid) +
           " is refused");
    return kBrokerStoreFailed;
  }
  s->stagedBytes += bytes;
  auto user = std::find_if(s->staged.begin(), s->staged.end(),
                           [xuid](const BrokerUserWrite& u) { return u.xuid == xuid; });
  if (user == s->staged.end()) user = s->staged.insert(s->staged.end(), BrokerUserWrite{xuid, {}});
  for (BrokerViewWrite& w : written) {
    auto view = std::find_if(user->views.begin(), user->views.end(),
                             [&w](const BrokerViewWrite& v) { return v.view == w.view; });
    if (view == user->views.end()) view = user->views.insert(user->views.end(), BrokerViewWrite{w.view, {}});
    for (BrokerStatsColumn& c : w.columns) {
      // The session's later write of a column replaces its earlier one.
      auto column = std::find_if(view->columns.begin(), view->columns.end(),
                                 [&c](const BrokerStatsColumn& k) { return k.id == c.id; });
      if (column != view->columns.end()) {
        *column = std::move(c);
      } else {
        view->columns.push_back(std::move(c));
      }
    }
  }
  ++statsWrites_;
  if (statsProbe_) statsProbe_(StatsMoment::kWriteTaken, statsWrites_);
  return kBrokerOk;
}

void SessionBroker::CommitStats(const BrokerSession& s) {
  if (s.staged.empty()) return;
  const uint32_t nth = ++statsCommits_;
  // The probe hears the commit once its first user's rows are written, the
  // others not yet: the middle of the transaction.
  const bool kept = store_->CommitStats(LoadBE64(s.id), s.staged, [this, nth](size_t written) {
    if (statsProbe_ && written == 1) statsProbe_(StatsMoment::kCommitMiddle, nth);
  });
  if (!kept && log_)
    log_("the statistics of session " + Hex64(LoadBE64(s.id)) +
         " were not kept (none of them): " + store_->LastError());
}

void SessionBroker::DropUnheldSessions() {
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (!it->holders.empty()) {
      ++it;
      continue;
    }
    CommitStats(*it);
    it = sessions_.erase(it);
  }
}

// One row of a statistics answer: the user, its rank (0: no row), the
// player's name, the wanted columns.
void SessionBroker::PutStatsRow(Bytes* out, uint64_t xuid, const BrokerStatsRow* row, uint32_t rank,
                                const std::vector<uint16_t>& wanted) const {
  PutU64(out, xuid);
  PutU32(out, row != nullptr ? rank : 0);
  // The name of its console's hello, or the one kept from its last.
  std::string name;
  bool connected = false;
  for (const auto& [cid, c] : clients_) {
    if (!c.hello || c.xuid != xuid) continue;
    name = c.name;
    connected = true;
  }
  if (!connected) name = store_->PlayerName(xuid);
  name = name.substr(0, 15);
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

uint32_t SessionBroker::StatsRead(BrokerReader* r, Bytes* out) {
  uint32_t view = 0, users = 0;
  std::vector<uint16_t> wanted;
  if (!ReadStatsQuery(r, &view, &wanted) || !r->U32(&users) || uint64_t(users) * 8 != r->Left())
    return kBrokerBadRequest;
  PutU32(out, store_->ViewRowCount(view));
  PutU32(out, users);
  for (uint32_t i = 0; i < users; ++i) {
    uint64_t xuid = 0;
    r->U64(&xuid);
    BrokerStatsRow row;
    uint32_t rank = 0;
    const bool has = store_->UserRow(view, xuid, &row, &rank);
    PutStatsRow(out, xuid, has ? &row : nullptr, rank, wanted);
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
  const uint32_t total = store_->ViewRowCount(view);
  uint32_t first = 0;
  if (aroundUser != 0) {
    // The window of `count` rows with the user's row in its middle.
    BrokerStatsRow row;
    uint32_t rank = 0;
    const uint32_t at = store_->UserRow(view, from, &row, &rank) ? rank - 1 : 0;
    first = at > count / 2 ? at - count / 2 : 0;
  } else {
    first = from > 1 ? uint32_t(std::min<uint64_t>(from - 1, total)) : 0;  // from that rank on
  }
  const std::vector<BrokerStatsRow> rows = store_->RowsFrom(view, first, count);
  PutU32(out, total);
  PutU32(out, uint32_t(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    PutStatsRow(out, rows[i].xuid, &rows[i], first + uint32_t(i) + 1, wanted);
  return kBrokerOk;
}

}  // namespace broker
