// The console's statistics reads: by a list of users (ReadStatsRequest), or
// through an enumerator from a starting rank on (CreateStatsEnumeratorByValue)
// or around a user (CreateStatsEnumeratorByUser), read with XEnumerate. The
// caller sends one view query per view (136 bytes, big-endian: view id,
// column count, 64 u16 column ids). Results block (big-endian; every
// address an offset from the block's start):
//   header: u32 view count, u32 offset of the first view;
//   view (16): view id, total rows of the view, rows returned, first row;
//   row (48): user id (8), rank (4; 0 = no row), -, value (8 at 16), name
//   (16 at 24, terminated), column count (at 40), first column (at 44);
//   column (24): u16 id, -, user data at 8: type byte, value at 16 (types
//   4 and 6: u32 length at 16 (UTF-16 units for 4), u32 data offset at 20;
//   7: two words).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xsession_search.h"

inline constexpr DWORD kStatsViewQueryBytes = 136;
inline constexpr DWORD kStatsMaxColumns = 64;
inline constexpr DWORD kStatsViewBytes = 16;
inline constexpr DWORD kStatsRowBytes = 48;
inline constexpr DWORD kStatsColumnBytes = 24;

// ERROR_INSUFFICIENT_BUFFER with the needed size for a small or absent
// buffer; ERROR_INVALID_PARAMETER for no users, no view query or more
// than one; else the rows of the users (rank 0 for a user without one) and,
// with an overlapped record, ERROR_IO_PENDING ("ReadStatsRequest" polls).
DWORD ReadStatsRequest(DWORD titleId, DWORD userCount, const uint64_t* userIds, DWORD queryCount,
                       const uint8_t* queries, DWORD* size, uint8_t* buffer, OVERLAPPED* overlapped);
// Enumerators over `count` rows from rank `startRank` on, or around the
// user's row; *size the block XEnumerate writes (one item). With a broker
// its rows (ERROR_FUNCTION_FAILED or its code when it cannot answer).
DWORD CreateStatsEnumeratorByValue(DWORD titleId, DWORD startRank, DWORD count, DWORD queryCount,
                                   const uint8_t* queries, DWORD* size, HANDLE* enumerator);
DWORD CreateStatsEnumeratorByUser(DWORD titleId, uint64_t userId, DWORD count, DWORD queryCount,
                                  const uint8_t* queries, DWORD* size, HANDLE* enumerator);

namespace zorn::xapi {

struct ScriptedStatsRow {
  uint64_t userId = 0;
  uint32_t rank = 0;
  uint64_t value = 0;
  std::string name;
  std::vector<std::pair<uint16_t, ScriptedProperty>> columns;
};
// The rows of a view, in rank order (none by default; cleared by
// ResetStatsForTests).
void SetStatsView(uint32_t viewId, const std::vector<ScriptedStatsRow>& rows);
// The results block of one view and its rows, as the platform writes it.
std::vector<uint8_t> WriteStatsResults(uint32_t viewId, uint32_t totalRows,
                                       const std::vector<ScriptedStatsRow>& rows);
// The broker's answer to a statistics read of `userCount` users (with
// `upTo`: an enumeration of at most that many rows): 0 with the view's row
// count and the rows, or ERROR_FUNCTION_FAILED when it does not parse or
// holds another number of rows (rows then unspecified).
DWORD DecodeBrokerStatsRows(const std::vector<uint8_t>& reply, DWORD userCount, uint32_t* total,
                            std::vector<ScriptedStatsRow>* rows, bool upTo = false);
// The user ids of the last ReadStatsRequest.
std::vector<uint64_t> LastStatsReadUsers();
void ResetStatsForTests();

}  // namespace zorn::xapi
