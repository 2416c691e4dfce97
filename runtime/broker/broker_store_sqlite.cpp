// The broker's store in one SQLite file: every change one transaction, the
// file in write-ahead-log mode with full syncs, so a broker killed at any
// moment finds every committed change at its next start and none half made.
#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "base/blob.h"
#include "runtime/broker/broker_store.h"

namespace broker {
namespace {

// Each step brings the schema from the version before it to its own
// (step i: version i to i + 1). A new version adds a step; none is changed.
const char* const kMigrations[kBrokerSchemaVersion] = {
    "CREATE TABLE broker_identity (id INTEGER PRIMARY KEY CHECK (id = 1), seed BLOB NOT NULL);"
    "CREATE TABLE players (xuid INTEGER PRIMARY KEY, identity BLOB NOT NULL, name TEXT NOT NULL DEFAULT '');"
    // A row's rowid keeps the order the view's rows were first written.
    "CREATE TABLE stats_rows (view INTEGER NOT NULL, xuid INTEGER NOT NULL, PRIMARY KEY (view, xuid));"
    "CREATE TABLE stats_columns (view INTEGER NOT NULL, xuid INTEGER NOT NULL, column_id INTEGER NOT NULL,"
    " type INTEGER NOT NULL, value BLOB NOT NULL, PRIMARY KEY (view, xuid, column_id));"
    "CREATE TABLE stats_parts (session INTEGER NOT NULL, view INTEGER NOT NULL, xuid INTEGER NOT NULL,"
    " column_id INTEGER NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (session, view, xuid, column_id));",
};

// The integer of a 32-bit (type 1) or 64-bit (type 2) column; false for any
// other.
bool IntegerValue(uint8_t type, const Bytes& value, int64_t* out) {
  // The column counts as an integer only when its size fits its type; otherwise *out stays
  // untouched and the caller replaces the value instead of adding it. The int32_t cast keeps the
  // sign: the bytes FF FF FF FE give -2, where the plain unsigned value would give 4294967294.
  if (type == 1 && value.size() == 4) {
    *out = int32_t(LoadBE32(value.data()));
    return true;
  }
  if (type == 2 && value.size() == 8) {
    *out = int64_t(LoadBE64(value.data()));
    return true;
  }
  return false;
}

// The reverse of IntegerValue, called only with a type it has accepted, so anything but type 1 is
// the 8-byte one. A 32-bit total is held at its limits: 2147483647 plus 1 stays 2147483647 and
// does not wrap to a negative score.
Bytes IntegerBytes(uint8_t type, int64_t value) {
  Bytes out;
  if (type == 1) {
    PutU32(&out, uint32_t(int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))));
  } else {
    PutU64(&out, uint64_t(value));
  }
  return out;
}

// One prepared statement, finalised when it goes.
class Statement {
 public:
  // SQL that cannot be prepared leaves s_ null. Step then reports SQLITE_ERROR, so a caller that
  // looks only at the result of Step or Done still sees the failure.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return s_ != nullptr; }
  Statement& Int(int at, int64_t v) {
    sqlite3_bind_int64(s_, at, v);
    return *this;
  }
  // SQLite binds a null pointer as NULL, which the NOT NULL columns refuse, and an empty vector's
  // data() may be null. The "" stands in for it, so that an empty value is kept as a blob of no
  // bytes. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go before
  // Step.
  Statement& Blob(int at, const void* data, size_t n) {
    sqlite3_bind_blob(s_, at, n != 0 ? data : "", int(n), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Text(int at, const std::string& text) {
    sqlite3_bind_text(s_, at, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return s_ != nullptr ? sqlite3_step(s_) : SQLITE_ERROR; }
  // For statements that return no rows: SQLITE_ROW counts as a failure here, just as an error
  // does.
  bool Done() { return Step() == SQLITE_DONE; }
  int64_t ColumnInt(int at) const { return sqlite3_column_int64(s_, at); }
  // SQLite gives a null pointer for a blob of no bytes as well as for NULL, so both come back as
  // empty Bytes.
  Bytes ColumnBlob(int at) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s_, at));
    return p != nullptr ? Bytes(p, p + sqlite3_column_bytes(s_, at)) : Bytes();
  }
  std::string ColumnText(int at) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, at));
    return p != nullptr ? std::string(p) : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

class SqliteStore : public BrokerStore {
 public:
  // Takes ownership of the connection, which must be open already; Prepare has to succeed before
  // any other operation, since it makes the tables they use.
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  // sqlite3_close refuses while a statement of the connection is alive. None is by now, as each
  // Statement here is a local or a temporary of one operation.
  ~SqliteStore() override { sqlite3_close(db_); }

  // The schema brought to this broker's version; false (LastError says
  // why) for a file it cannot read or of a newer version.
  bool Prepare() {
    sqlite3_busy_timeout(db_, 5000);
    if (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = FULL")) return false;
    Statement version(db_, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW) return Fail("its schema version cannot be read");
    const int64_t have = version.ColumnInt(0);
    if (have > kBrokerSchemaVersion)
      return Fail("its schema is of version " + std::to_string(have) + ", newer than this broker's " +
                  std::to_string(kBrokerSchemaVersion) + "; a newer broker wrote it");
    // A new file has user_version 0, so step 0 runs and leaves it at 1; a file already at
    // kBrokerSchemaVersion skips the loop.
    for (int64_t step = have; step < kBrokerSchemaVersion; ++step) {
      // The version number is set in the same transaction as the tables. A broker stopped midway
      // thus finds the old version with the old schema, and runs the step again from its start.
      const std::string sql = std::string("BEGIN IMMEDIATE;") + kMigrations[step] +
                              "PRAGMA user_version = " + std::to_string(step + 1) + ";COMMIT;";
      // sqlite3_exec stops at the first statement that fails, which can leave the transaction
      // open; the rollback closes it.
      if (!Exec(sql.c_str())) {
        Exec("ROLLBACK");
        return false;
      }
    }
    return true;
  }

  bool BrokerSeed(uint8_t seed[32]) override {
    {
      // The inner block finalises this read before the insert below is prepared.
      Statement read(db_, "SELECT seed FROM broker_identity WHERE id = 1");
      if (read.Step() == SQLITE_ROW) {
        const Bytes kept = read.ColumnBlob(0);
        // A seed of the wrong size is an error and is not replaced by a new one: a new seed would
        // change the identity that consoles have pinned.
        if (kept.size() != 32) return Fail("the broker's identity kept is not one");
        std::memcpy(seed, kept.data(), 32);
        return true;
      }
    }
    randombytes_buf(seed, 32);
    // A plain INSERT at the fixed id 1: if a row is there after all, because the read failed or
    // another process wrote one, the key conflict makes this fail and the kept seed survives. The
    // caller must go by the result, since `seed` has been filled by then.
    Statement write(db_, "INSERT INTO broker_identity (id, seed) VALUES (1, ?)");
    if (!write.Blob(1, seed, 32).Done()) return Fail(Error("the broker's identity cannot be kept"));
    return true;
  }

  std::optional<IdentityKey> PlayerIdentity(uint64_t xuid) override {
    Statement read(db_, "SELECT identity FROM players WHERE xuid = ?");
    // SQLite integers are signed, so an xuid is stored as the int64_t of the same bits and cast
    // back on reading: one of all ones is kept as -1. Each query must use the same cast to find
    // the row.
    if (read.Int(1, int64_t(xuid)).Step() != SQLITE_ROW) return std::nullopt;
    const Bytes key = read.ColumnBlob(0);
    if (key.size() != 32) return std::nullopt;
    IdentityKey out;
    std::memcpy(out.data(), key.data(), 32);
    return out;
  }

  bool RegisterPlayer(uint64_t xuid, const IdentityKey& identity, const std::string& name) override {
    // On a conflict only the name changes; the identity registered first stays. True therefore
    // does not mean that the given identity is the registered one, which PlayerIdentity tells.
    Statement write(db_,
                    "INSERT INTO players (xuid, identity, name) VALUES (?, ?, ?)"
                    " ON CONFLICT (xuid) DO UPDATE SET name = excluded.name");
    if (!write.Int(1, int64_t(xuid)).Blob(2, identity.data(), identity.size()).Text(3, name).Done())
      return Fail(Error("the player cannot be registered"));
    return true;
  }

  std::string PlayerName(uint64_t xuid) override {
    Statement read(db_, "SELECT name FROM players WHERE xuid = ?");
    return read.Int(1, int64_t(xuid)).Step() == SQLITE_ROW ? read.ColumnText(0) : std::string();
  }

  bool ForgetPlayer(uint64_t xuid, std::optional<IdentityKey>* forgotten) override {
    // The identity read and removed in one transaction: the one named is the
    // one released, whatever hello comes meanwhile.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    *forgotten = PlayerIdentity(xuid);
    if (!Statement(db_, "DELETE FROM players WHERE xuid = ?").Int(1, int64_t(xuid)).Done()) {
      // The message is taken before the rollback, which is itself a call on the connection and
      // would replace what sqlite3_errmsg reports.
      const std::string why = Error("the player cannot be released");
      Exec("ROLLBACK");
      return Fail(why);
    }
    if (!Exec("COMMIT")) {
      Exec("ROLLBACK");
      return false;
    }
    return true;
  }

  bool CommitStats(uint64_t session, const std::vector<BrokerUserWrite>& users,
                   const std::function<void(size_t)>& written) override {
    // IMMEDIATE takes the write lock at once. WriteView reads a total and then writes the new one,
    // and no other connection can change it in between.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    for (size_t u = 0; u < users.size(); ++u) {
      for (const BrokerViewWrite& v : users[u].views) {
        if (!WriteView(int64_t(session), int64_t(users[u].xuid), v)) {
          const std::string why = Error("the statistics cannot be written");
          Exec("ROLLBACK");
          return Fail(why);
        }
      }
      // Nothing is committed yet when this is called, not even after the last user: a process that
      // ends here leaves no part of the commit behind.
      if (written) written(u + 1);
    }
    if (!Exec("COMMIT")) {
      // Exec has put the reason in error_, and a rollback that fails as well would overwrite it,
      // so it is set aside and restored.
      const std::string why = error_;
      Exec("ROLLBACK");
      return Fail(why);
    }
    return true;
  }

  uint32_t ViewRowCount(uint32_t view) override {
    Statement count(db_, "SELECT COUNT(*) FROM stats_rows WHERE view = ?");
    return count.Int(1, view).Step() == SQLITE_ROW ? uint32_t(count.ColumnInt(0)) : 0;
  }

  bool UserRow(uint32_t view, uint64_t xuid, BrokerStatsRow* row, uint32_t* rank) override {
    // The rank is the number of the view's rows with a rowid up to this one's. The views share the
    // table, so the rowids of one have gaps: with rows 3, 7 and 12 in the view, the user at 7 has
    // rank 2.
    Statement find(db_,
                   "SELECT (SELECT COUNT(*) FROM stats_rows o WHERE o.view = r.view AND o.rowid <= r.rowid)"
                   " FROM stats_rows r WHERE r.view = ? AND r.xuid = ?");
    if (find.Int(1, view).Int(2, int64_t(xuid)).Step() != SQLITE_ROW) return false;
    *rank = uint32_t(find.ColumnInt(0));
    row->xuid = xuid;
    row->columns = Columns(view, xuid);
    return true;
  }

  std::vector<BrokerStatsRow> RowsFrom(uint32_t view, uint32_t first, uint32_t count) override {
    std::vector<BrokerStatsRow> rows;
    {
      // The same rowid order as UserRow's rank, so the two agree: `first` 10 and `count` 5 give
      // the ranks 11 to 15. Past the last row the list is just shorter or empty.
      Statement list(db_, "SELECT xuid FROM stats_rows WHERE view = ? ORDER BY rowid LIMIT ? OFFSET ?");
      list.Int(1, view).Int(2, count).Int(3, first);
      while (list.Step() == SQLITE_ROW) rows.push_back({uint64_t(list.ColumnInt(0)), {}});
    }
    for (BrokerStatsRow& r : rows) r.columns = Columns(view, r.xuid);
    return rows;
  }

  const std::string& LastError() const override { return error_; }

 private:
  // Runs SQL without parameters, one statement or several, and keeps SQLite's message in error_
  // when one fails.
  bool Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  // Reads the connection's latest message, so it must be called before any further call on that
  // connection.
  std::string Error(const std::string& what) const { return what + ": " + sqlite3_errmsg(db_); }

  // An upsert keeps the rowid of the row it updates, so the columns come in the order they were
  // first written, however often their values changed.
  std::vector<BrokerStatsColumn> Columns(uint32_t view, uint64_t xuid) {
    std::vector<BrokerStatsColumn> columns;
    Statement read(
        db_, "SELECT column_id, type, value FROM stats_columns WHERE view = ? AND xuid = ? ORDER BY rowid");
    read.Int(1, view).Int(2, int64_t(xuid));
    while (read.Step() == SQLITE_ROW)
      columns.push_back({uint16_t(read.ColumnInt(0)), uint8_t(read.ColumnInt(1)), read.ColumnBlob(2)});
    return columns;
  }

  // Writes one view's columns for one user, and must run inside CommitStats's transaction: it
  // returns false at the first failure and leaves the rollback to the caller. The OR IGNORE keeps
  // an existing row with its rowid, so a later write does not move the user's rank.
  bool WriteView(int64_t session, int64_t xuid, const BrokerViewWrite& v) {
    if (!Statement(db_, "INSERT OR IGNORE INTO stats_rows (view, xuid) VALUES (?, ?)")
             .Int(1, v.view)
             .Int(2, xuid)
             .Done())
      return false;
    for (const BrokerStatsColumn& c : v.columns) {
      int64_t value = 0;
      Bytes stored = c.value;
      if (IntegerValue(c.type, c.value, &value)) {
        // The total so far (none when the column held another kind of
        // value), less this session's own earlier part.
        int64_t total = 0;
        Statement have(db_,
                       "SELECT type, value FROM stats_columns WHERE view = ? AND xuid = ? AND column_id = ?");
        if (have.Int(1, v.view).Int(2, xuid).Int(3, c.id).Step() == SQLITE_ROW &&
            (uint8_t(have.ColumnInt(0)) != c.type || !IntegerValue(c.type, have.ColumnBlob(1), &total)))
          total = 0;
        // What this session added before is taken out, so that its new value replaces it. Session
        // A writes 10: the total is 10. A writes 15: 10 - 10 + 15 = 15. Session B writes 5: 20. A
        // then writes 12: 20 - 15 + 12 = 17.
        Statement earlier(
            db_,
            "SELECT value FROM stats_parts WHERE session = ? AND view = ? AND xuid = ? AND column_id = ?");
        if (earlier.Int(1, session).Int(2, v.view).Int(3, xuid).Int(4, c.id).Step() == SQLITE_ROW)
          total -= earlier.ColumnInt(0);
        // The part keeps the session's own value, not the total, as that is what its next write
        // has to take out.
        if (!Statement(
                 db_,
                 "INSERT INTO stats_parts (session, view, xuid, column_id, value) VALUES (?, ?, ?, ?, ?)"
                 " ON CONFLICT DO UPDATE SET value = excluded.value")
                 .Int(1, session)
                 .Int(2, v.view)
                 .Int(3, xuid)
                 .Int(4, c.id)
                 .Int(5, value)
                 .Done())
          return false;
        stored = IntegerBytes(c.type, total + value);
      } else if (!Statement(
                      db_,
                      "DELETE FROM stats_parts WHERE session = ? AND view = ? AND xuid = ? AND column_id = ?")
                      .Int(1, session)
                      .Int(2, v.view)
                      .Int(3, xuid)
                      .Int(4, c.id)
                      .Done()) {
        return false;
      }
      if (!Statement(db_,
                     "INSERT INTO stats_columns (view, xuid, column_id, type, value) VALUES (?, ?, ?, ?, ?)"
                     " ON CONFLICT DO UPDATE SET type = excluded.type, value = excluded.value")
               .Int(1, v.view)
               .Int(2, xuid)
               .Int(3, c.id)
               .Int(4, c.type)
               .Blob(5, stored.data(), stored.size())
               .Done())
        return false;
    }
    return true;
  }

  sqlite3* db_;
  std::string error_;
};

}  // namespace

std::unique_ptr<BrokerStore> OpenSqliteStore(const std::string& path, std::string* error) {
  // BrokerSeed draws from libsodium's random source, which has to be set up before the store is
  // used.
  if (sodium_init() < 0) {
    *error = "no secure random source";
    return nullptr;
  }
  if (path != ":memory:") {
    // The file holds the broker's secret identity: made readable by its
    // owner alone (SQLite gives its journal files the same mode).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      *error = "cannot open " + path + ": " + std::strerror(errno);
      return nullptr;
    }
    ::close(fd);
  }
  sqlite3* db = nullptr;
  // SQLite usually hands out a connection even when the open fails: its message is read first,
  // then it is closed. Closing null does nothing.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the connection, so a failing Prepare needs no close: the return
  // destroys the store, after its error has been copied out.
  auto store = std::make_unique<SqliteStore>(db);
  if (!store->Prepare()) {
    *error = path + ": " + store->LastError();
    return nullptr;
  }
  return store;
}

}  // namespace broker
