// What the session broker keeps across its runs, behind one interface: its
// own identity, the players' registered identities and names, and the
// statistics views (the standings the leaderboards read). Each change is
// whole or not made at all. The broker's logic (who may change what, the
// sessions, the wire) never sees how it is stored: the SQLite store below
// is one file on one machine; a store of another database implements the
// same operations with the same meaning (docs/design.md).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/broker/broker_protocol.h"

namespace broker {

struct BrokerStatsColumn {
  uint16_t id = 0;
  uint8_t type = 0;
  Bytes value;
};

struct BrokerStatsRow {
  uint64_t xuid = 0;
  std::vector<BrokerStatsColumn> columns;
};

// One view's columns of one user's row, as one statistics write gives them.
struct BrokerViewWrite {
  uint32_t view = 0;
  std::vector<BrokerStatsColumn> columns;
};

// One user's rows of the views a session wrote.
struct BrokerUserWrite {
  uint64_t xuid = 0;
  std::vector<BrokerViewWrite> views;
};

using IdentityKey = std::array<uint8_t, 32>;

class BrokerStore {
 public:
  virtual ~BrokerStore() = default;
  // The broker's identity seed: the one kept, or a new one from the secure
  // random source, kept now. False when it can be neither read nor kept.
  virtual bool BrokerSeed(uint8_t seed[32]) = 0;
  // The identity registered for the player; none before its first hello.
  virtual std::optional<IdentityKey> PlayerIdentity(uint64_t xuid) = 0;
  // Registers the player's identity (only when none is) and keeps its name.
  virtual bool RegisterPlayer(uint64_t xuid, const IdentityKey& identity, const std::string& name) = 0;
  virtual std::string PlayerName(uint64_t xuid) = 0;
  // The operator's release of a player's registration (a console that lost
  // its identity): the identity and name are forgotten, the standings kept,
  // and the player's next hello registers the identity it proves. True
  // with *forgotten the identity that was registered (none when none was);
  // false when the store cannot make the change.
  virtual bool ForgetPlayer(uint64_t xuid, std::optional<IdentityKey>* forgotten) = 0;
  // A session's statistics, every user's rows of every view, in one
  // transaction: all of them kept or none (a failure, or a broker killed,
  // in the middle keeps nothing). An integer column (type 1, 4 bytes; type
  // 2, 8 bytes) adds what the session wrote, a later commit of the same
  // session replacing its own earlier part (it counts once); any other
  // column is replaced. A row's rank is the order the view's rows were
  // first written. `written`, when given, is told within the transaction
  // after each user's rows (1, 2, ...): tests stop the broker there.
  virtual bool CommitStats(uint64_t session, const std::vector<BrokerUserWrite>& users,
                           const std::function<void(size_t written)>& written = {}) = 0;
  virtual uint32_t ViewRowCount(uint32_t view) = 0;
  // The user's row of the view and its rank (1 the first); false without one.
  virtual bool UserRow(uint32_t view, uint64_t xuid, BrokerStatsRow* row, uint32_t* rank) = 0;
  // Up to `count` rows of the view in rank order, from rank `first` + 1 on.
  virtual std::vector<BrokerStatsRow> RowsFrom(uint32_t view, uint32_t first, uint32_t count) = 0;
  // What went wrong last (a file that cannot be written, a newer schema).
  virtual const std::string& LastError() const = 0;
};

// The schema version this broker writes; a file of an older one is brought
// up to it step by step, a newer one is refused.
inline constexpr int kBrokerSchemaVersion = 1;

// The store in the SQLite file at `path` (":memory:": a store of the run
// only), made when missing; null with the reason in *error when it cannot be
// opened or is of a newer schema.
std::unique_ptr<BrokerStore> OpenSqliteStore(const std::string& path, std::string* error);

}  // namespace broker
