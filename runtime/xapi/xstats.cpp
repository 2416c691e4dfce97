/*
 * Answers statistics reads, either for a list of users or as an enumerator over a window of a
 * ranking, with one big-endian results block built in memory. Each read parses its single view
 * query and then gets rows from the broker when one is configured, or else from the scripted views
 * that SetStatsView stores. The rows are cut to the columns asked for and laid out by
 * WriteStatsResults. Broker replies go through DecodeBrokerStatsRows first, which turns wire bytes
 * into the same row type the scripted views use, so the later steps are shared.
 */
#include "runtime/xapi/xstats.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xsession_broker.h"

namespace {

// Guards gViews and gLastUsers. It is taken after a broker call has returned, not across one, so a
// slow broker does not hold up SetStatsView.
std::mutex gStatsMutex;
// Scripted rows by view id. Reading an id that was not set adds an empty entry through operator[],
// which then answers as a view of zero rows.
std::map<uint32_t, std::vector<zorn::xapi::ScriptedStatsRow>> gViews;
// Replaced once a ReadStatsRequest has its rows, even if that call then only reports the needed
// size. A failed broker read leaves it as it was.
std::vector<uint64_t> gLastUsers;

// The view one query names, with the columns it asks for only.
bool ReadViewQuery(DWORD queryCount, const uint8_t* queries, uint32_t* view, std::vector<uint16_t>* columns) {
  // The results block has room for one view, so exactly one query is accepted. Its length is not
  // passed in: the caller must supply the 8 fixed bytes and two for each column read.
  if (queryCount != 1 || queries == nullptr) return false;
  *view = LoadBE32(queries);
  // The count is the caller's, so it is capped at the ids a query can hold: 8 + 64 * 2 = 136
  // bytes. A count of 100 reads 64 ids.
  const uint32_t count = std::min<uint32_t>(LoadBE32(queries + 4), kStatsMaxColumns);
  for (uint32_t i = 0; i < count; ++i) columns->push_back(LoadBE16(queries + 8 + 2 * i));
  return true;
}

// Works on its own copy of the rows. A row that loses all its columns is still kept, so the row
// count does not change, and the columns left stay in the row's order: columns 1, 2, 3 with a
// query for 3, 1 give 1, 3.
std::vector<zorn::xapi::ScriptedStatsRow> OnlyColumns(std::vector<zorn::xapi::ScriptedStatsRow> rows,
                                                      const std::vector<uint16_t>& columns) {
  for (auto& row : rows) {
    std::erase_if(row.columns, [&](const auto& c) {
      return std::find(columns.begin(), columns.end(), c.first) == columns.end();
    });
  }
  return rows;
}

// A stats read's body begins with the view and its columns, each column two
// bytes, high first.
broker::Bytes ViewColumnsBody(uint32_t view, const std::vector<uint16_t>& columns) {
  broker::Bytes body;
  broker::PutU32(&body, view);
  // The count goes ahead of the ids because the list has no end mark and the callers append their
  // own fields after it.
  broker::PutU32(&body, uint32_t(columns.size()));
  for (uint16_t c : columns) {
    broker::PutU8(&body, uint8_t(c >> 8));
    broker::PutU8(&body, uint8_t(c));
  }
  return body;
}

// The users' rows of a view as the broker answers them: 0, or the code
// the read ends with.
DWORD BrokerStatsRows(uint32_t view, const std::vector<uint16_t>& columns, DWORD userCount,
                      const uint64_t* userIds, uint32_t* total,
                      std::vector<zorn::xapi::ScriptedStatsRow>* rows) {
  broker::Bytes body = ViewColumnsBody(view, columns);
  broker::PutU32(&body, userCount);
  for (DWORD i = 0; i < userCount; ++i) broker::PutU64(&body, userIds[i]);
  DWORD status = 0;
  broker::Bytes reply;
  // A call that does not get through has no status of the broker's to pass on, so it gets a code
  // of its own; a non-zero status from the broker is returned unchanged.
  if (!zorn::xapi::BrokerCall(broker::kOpStatsRead, std::move(body), &status, &reply))
    return kXmsgNoSessionService;
  if (status != 0) return status;
  // The row count must equal userCount here, since upTo keeps its default of false.
  return zorn::xapi::DecodeBrokerStatsRows(reply, userCount, total, rows);
}

// `count` rows of the view as the broker ranks them: from a rank on, or
// around a user's row.
DWORD BrokerStatsWindow(uint32_t view, const std::vector<uint16_t>& columns, bool aroundUser, uint64_t from,
                        DWORD count, uint32_t* total, std::vector<zorn::xapi::ScriptedStatsRow>* rows) {
  broker::Bytes body = ViewColumnsBody(view, columns);
  // This byte tells how the 64-bit field after it is meant: 0 for a rank, 1 for a user id. Ten
  // rows from rank 11 are sent as 0, 11, 10.
  broker::PutU8(&body, aroundUser ? 1 : 0);
  broker::PutU64(&body, from);
  broker::PutU32(&body, count);
  DWORD status = 0;
  broker::Bytes reply;
  if (!zorn::xapi::BrokerCall(broker::kOpStatsEnumerate, std::move(body), &status, &reply))
    return kXmsgNoSessionService;
  if (status != 0) return status;
  // With upTo set, fewer rows than asked for are accepted, as happens near the end of a view.
  return zorn::xapi::DecodeBrokerStatsRows(reply, count, total, rows, true);
}

// The whole block is the enumerator's single record, so *size is the size of the block, not of a
// row. A window without rows still gives a block of 24 bytes.
DWORD CreateStatsEnumerator(const std::vector<uint8_t>& block, DWORD* size, HANDLE* enumerator) {
  *size = DWORD(block.size());
  *enumerator = zorn::xapi::CreateRecordEnumerator(block.size(), {block});
  return ERROR_SUCCESS;
}

// An enumerator over `count` rows of the queried view: the broker's window
// (from a rank on, or around a user's row) when a broker is set, else the
// rows `pick` takes from the scripted view.
template <class Pick>
DWORD EnumerateStatsWindow(bool aroundUser, uint64_t from, DWORD count, DWORD queryCount,
                           const uint8_t* queries, DWORD* size, HANDLE* enumerator, Pick pick) {
  uint32_t view = 0;
  std::vector<uint16_t> columns;
  // On failure neither *size nor *enumerator is written.
  if (size == nullptr || enumerator == nullptr || count == 0 ||
      !ReadViewQuery(queryCount, queries, &view, &columns))
    return ERROR_INVALID_PARAMETER;
  std::vector<zorn::xapi::ScriptedStatsRow> rows;
  uint32_t total = 0;
  if (zorn::xapi::BrokerConfigured()) {
    // A broker failure ends the call; the scripted rows do not stand in for it.
    if (const DWORD r = BrokerStatsWindow(view, columns, aroundUser, from, count, &total, &rows); r != 0)
      return r;
  } else {
    // The lock must cover pick as well, since `all` refers into gViews. The chosen rows are
    // copied, so the block can be built after the lock is released.
    std::lock_guard lock(gStatsMutex);
    const std::vector<zorn::xapi::ScriptedStatsRow>& all = gViews[view];
    total = uint32_t(all.size());
    pick(all, &rows);
  }
  return CreateStatsEnumerator(zorn::xapi::WriteStatsResults(view, total, OnlyColumns(rows, columns)), size,
                               enumerator);
}

}  // namespace

// Meant to be called twice: first with a null or short buffer to learn the size, then with one
// that is large enough.
DWORD ReadStatsRequest(DWORD, DWORD userCount, const uint64_t* userIds, DWORD queryCount,
                       const uint8_t* queries, DWORD* size, uint8_t* buffer, OVERLAPPED* overlapped) {
  uint32_t view = 0;
  std::vector<uint16_t> columns;
  if (size == nullptr || userCount == 0 || userIds == nullptr ||
      !ReadViewQuery(queryCount, queries, &view, &columns))
    return ERROR_INVALID_PARAMETER;
  std::vector<zorn::xapi::ScriptedStatsRow> rows;
  uint32_t total = 0;
  if (zorn::xapi::BrokerConfigured()) {
    // The broker keeps every console's rows; asked each time (the size
    // query too, so both calls see the same rows but for writes between).
    if (const DWORD r = BrokerStatsRows(view, columns, userCount, userIds, &total, &rows); r != 0) return r;
    std::lock_guard lock(gStatsMutex);
    gLastUsers.assign(userIds, userIds + userCount);
  } else {
    std::lock_guard lock(gStatsMutex);
    const std::vector<zorn::xapi::ScriptedStatsRow>& all = gViews[view];
    total = uint32_t(all.size());
    for (DWORD i = 0; i < userCount; ++i) {
      const auto it =
          std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.userId == userIds[i]; });
      // A user without a row still gets one, with the id set and rank 0, so that result row i
      // belongs to userIds[i].
      zorn::xapi::ScriptedStatsRow none;
      none.userId = userIds[i];
      rows.push_back(it != all.end() ? *it : none);
    }
    gLastUsers.assign(userIds, userIds + userCount);
  }
  const std::vector<uint8_t> block = zorn::xapi::WriteStatsResults(view, total, OnlyColumns(rows, columns));
  // *size is written on this path only. The overlapped record is not completed here, so the caller
  // must go by the return value and not wait on it.
  if (buffer == nullptr || *size < block.size()) {
    *size = DWORD(block.size());
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memcpy(buffer, block.data(), block.size());
  if (overlapped == nullptr) return ERROR_SUCCESS;
  // The buffer is filled before the record is completed, so a caller that sees the completion can
  // read the rows at once.
  zorn::xapi::CompleteOverlapped("ReadStatsRequest", overlapped, ERROR_SUCCESS, 1);
  return ERROR_IO_PENDING;
}

DWORD CreateStatsEnumeratorByValue(DWORD, DWORD startRank, DWORD count, DWORD queryCount,
                                   const uint8_t* queries, DWORD* size, HANDLE* enumerator) {
  return EnumerateStatsWindow(false, startRank, count, queryCount, queries, size, enumerator,
                              [&](const std::vector<zorn::xapi::ScriptedStatsRow>& all,
                                  std::vector<zorn::xapi::ScriptedStatsRow>* rows) {
                                for (const auto& r : all) {
                                  // Compares ranks, not positions, and relies on the view being in
                                  // rank order. With ranks 1, 2, 2, 4, a start of 2 and a count of
                                  // 2 give both rows of rank 2.
                                  if (r.rank >= startRank && rows->size() < count) rows->push_back(r);
                                }
                              });
}

DWORD CreateStatsEnumeratorByUser(DWORD, uint64_t userId, DWORD count, DWORD queryCount,
                                  const uint8_t* queries, DWORD* size, HANDLE* enumerator) {
  return EnumerateStatsWindow(true, userId, count, queryCount, queries, size, enumerator,
                              [&](const std::vector<zorn::xapi::ScriptedStatsRow>& all,
                                  std::vector<zorn::xapi::ScriptedStatsRow>* rows) {
                                // A user without a row counts as position 0, so the window then
                                // starts at the top of the view.
                                const auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) {
                                  return r.userId == userId;
                                });
                                // The window of `count` rows with the user's row in its middle.
                                const size_t at = it != all.end() ? size_t(it - all.begin()) : 0;
                                // For position 7 and a count of 5 the window starts at 7 - 2 = 5
                                // and covers 5 to 9. The comparison keeps the unsigned subtraction
                                // from wrapping near the top. At the end of the view the window is
                                // cut short, not moved back.
                                const size_t from = at > count / 2 ? at - count / 2 : 0;
                                for (size_t i = from; i < all.size() && rows->size() < count; ++i)
                                  rows->push_back(all[i]);
                              });
}

namespace zorn::xapi {

// Reads the reply strictly front to back. Rows are appended, so *rows should be empty on entry.
// The reply carries no row value, so ScriptedStatsRow::value stays 0.
DWORD DecodeBrokerStatsRows(const std::vector<uint8_t>& reply, DWORD userCount, uint32_t* total,
                            std::vector<ScriptedStatsRow>* rows, bool upTo) {
  broker::BrokerReader r(reply);
  uint32_t n = 0;
  if (!r.U32(total) || !r.U32(&n) || (upTo ? n > userCount : n != userCount)) return ERROR_FUNCTION_FAILED;
  for (uint32_t i = 0; i < n; ++i) {
    ScriptedStatsRow row;
    uint8_t nameLength = 0;
    uint32_t count = 0;
    // The name length is checked against the bytes left before the string is resized and filled;
    // the value length below is treated the same way.
    if (!r.U64(&row.userId) || !r.U32(&row.rank) || !r.U8(&nameLength) || nameLength > r.Left())
      return ERROR_FUNCTION_FAILED;
    row.name.resize(nameLength);
    r.Raw(reinterpret_cast<uint8_t*>(row.name.data()), nameLength);
    if (!r.U32(&count) || count > kStatsMaxColumns) return ERROR_FUNCTION_FAILED;
    for (uint32_t c = 0; c < count; ++c) {
      uint8_t high = 0, low = 0;
      uint32_t length = 0;
      ScriptedProperty value;
      if (!r.U8(&high) || !r.U8(&low) || !r.U8(&value.type) || !r.U32(&length) || length > r.Left())
        return ERROR_FUNCTION_FAILED;
      std::vector<uint8_t> bytes(length);
      r.Raw(bytes.data(), length);
      // Numbers need the exact length of their type and are kept as raw bits: the bytes 00 00 00
      // 2A of an Int32 give 42, and a float keeps its bit pattern.
      if ((value.type == kPlatformTypeInt32 || value.type == kPlatformTypeFloat) && length == 4) {
        value.bits = LoadBE32(bytes.data());
      } else if ((value.type == kPlatformTypeInt64 || value.type == kPlatformTypeDouble ||
                  value.type == kPlatformTypeValue64) &&
                 length == 8) {
        value.bits = LoadBE64(bytes.data());
      } else if (value.type == kPlatformTypeText || value.type == kPlatformTypeBlock) {
        value.data = std::move(bytes);
      } else {
        // The value's bytes are already read, so the next column starts at the right place.
        continue;  // a value without a form of its type: left out
      }
      row.columns.emplace_back(uint16_t(high << 8 | low), std::move(value));
    }
    rows->push_back(std::move(row));
  }
  // Bytes left over mean the reply was not of this layout, even though every row parsed.
  return r.Left() == 0 ? 0 : ERROR_FUNCTION_FAILED;
}

std::vector<uint8_t> WriteStatsResults(uint32_t viewId, uint32_t totalRows,
                                       const std::vector<ScriptedStatsRow>& rows) {
  // The size is worked out in full before anything is written. Two rows with one column each take
  // 8 + 16 + 2 * 48 + 2 * 24 = 168 bytes, plus what PropertyDataBytes adds for their values.
  size_t bytes = 8 + kStatsViewBytes + rows.size() * kStatsRowBytes;
  for (const auto& r : rows) {
    bytes += r.columns.size() * kStatsColumnBytes;
    for (const auto& c : r.columns) bytes += PropertyDataBytes(c.second);
  }
  // The zero fill matters: unused fields and the end of each name are not written later.
  std::vector<uint8_t> out(bytes, 0);
  StoreBE32(out.data(), 1);
  StoreBE32(out.data() + 4, 8);
  uint8_t* view = out.data() + 8;
  StoreBE32(view, viewId);
  StoreBE32(view + 4, totalRows);
  StoreBE32(view + 8, uint32_t(rows.size()));
  StoreBE32(view + 12, 8 + kStatsViewBytes);
  // The next free offset, starting behind the fixed row table: with two rows, 24 + 96 = 120.
  size_t tail = 8 + kStatsViewBytes + rows.size() * kStatsRowBytes;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ScriptedStatsRow& r = rows[i];
    uint8_t* row = out.data() + 8 + kStatsViewBytes + i * kStatsRowBytes;
    StoreBE64(row, r.userId);
    StoreBE32(row + 8, r.rank);
    StoreBE64(row + 16, r.value);
    // At most 15 of the 16 bytes are copied, which leaves a zero to end the name.
    std::memcpy(row + 24, r.name.data(), std::min<size_t>(r.name.size(), 15));
    StoreBE32(row + 40, uint32_t(r.columns.size()));
    StoreBE32(row + 44, uint32_t(tail));
    const size_t columns = tail;
    // The row's whole column table is reserved before any value is stored, so longer data lands
    // behind it. Two columns at 120 fill 120 to 167, and data starts at 168.
    tail += r.columns.size() * kStatsColumnBytes;
    for (size_t c = 0; c < r.columns.size(); ++c) {
      uint8_t* col = out.data() + columns + c * kStatsColumnBytes;
      const ScriptedProperty& p = r.columns[c].second;
      StoreBE16(col, r.columns[c].first);
      // The returned tail is where the next value's data or the next row's columns go, so what
      // this stores must agree with PropertyDataBytes above.
      tail = StorePropertyValue(out, columns + c * kStatsColumnBytes + 8, p, tail);
    }
  }
  return out;
}

// Replaces the whole view and keeps the order given, which the enumerators depend on.
void SetStatsView(uint32_t viewId, const std::vector<ScriptedStatsRow>& rows) {
  std::lock_guard lock(gStatsMutex);
  gViews[viewId] = rows;
}

std::vector<uint64_t> LastStatsReadUsers() {
  std::lock_guard lock(gStatsMutex);
  return gLastUsers;
}

void ResetStatsForTests() {
  std::lock_guard lock(gStatsMutex);
  gViews.clear();
  gLastUsers.clear();
}

}  // namespace zorn::xapi
