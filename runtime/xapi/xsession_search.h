// The session service's searches (system service 0xFB): by filters
// (0xB001C), by one session id (0xB001B) and by a list of session ids
// (0xB0060). The caller registers its result buffer (and the filter arrays)
// as message blocks (runtime/xapi/xmisc.h) and passes their handles; a
// result buffer smaller than the search needs is answered at once with
// ERROR_INSUFFICIENT_BUFFER and the needed size, nothing sent.
//
// Results block (big-endian), as the service writes it at completion:
//   header: u32 result count, u32 offset of the first record (8);
//   records of 92 bytes: session id (8), host address block (36), key (16),
//   open public, open private, filled public, filled private slots, property
//   count, context count, offset of the properties, offset of the contexts;
//   properties of 24 bytes: id (u32), -, type (u8 at 8), -, value at 16
//   (types 1 and 5: u32; 2, 3 and 7: 8 bytes; 4 and 6: u32 length (UTF-16
//   units for 4, bytes for 6) at 16 and u32 offset of the data at 20);
//   contexts of 8 bytes: id, value.
// Every offset counts from the start of the results block. Filters are the
// same 24- and 8-byte records in their own blocks; the data of a text or
// byte-block filter is named by a message-block handle instead of an offset
// and its length counts bytes as the caller stored them (compared as bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/xapi/xapi_types.h"

inline constexpr DWORD kXmsgSessionSearch = 0xB001C;
inline constexpr DWORD kXmsgSessionSearchById = 0xB001B;
inline constexpr DWORD kXmsgSessionSearchByIds = 0xB0060;
inline constexpr DWORD kSessionSearchHeaderBytes = 8;
inline constexpr DWORD kSessionSearchResultBytes = 1326;  // room per result
inline constexpr DWORD kSessionSearchRecordBytes = 92;
inline constexpr DWORD kPlatformPropertyBytes = 24;
inline constexpr DWORD kPlatformContextBytes = 8;
// Platform property types.
inline constexpr uint8_t kPlatformTypeInt32 = 1;
inline constexpr uint8_t kPlatformTypeInt64 = 2;
inline constexpr uint8_t kPlatformTypeDouble = 3;
inline constexpr uint8_t kPlatformTypeText = 4;
inline constexpr uint8_t kPlatformTypeFloat = 5;
inline constexpr uint8_t kPlatformTypeBlock = 6;
inline constexpr uint8_t kPlatformTypeValue64 = 7;

// The size a search of `results` results needs.
inline DWORD SessionSearchBytes(DWORD results) {
  return kSessionSearchHeaderBytes + results * kSessionSearchResultBytes;
}

// Filter search: ERROR_INVALID_PARAMETER for no result wanted or counts
// without their handles; ERROR_INSUFFICIENT_BUFFER (needed size in *size)
// for a small or absent buffer; else what the service answers.
DWORD XSessionSearch(DWORD queryNumber, DWORD userIndex, DWORD maxResults, DWORD userCount,
                     WORD propertyCount, WORD contextCount, uint32_t propertiesHandle,
                     uint32_t contextsHandle, DWORD* size, uint32_t bufferHandle, OVERLAPPED* overlapped);
DWORD XSessionSearchById(const uint8_t sessionId[8], DWORD userIndex, DWORD* size, uint32_t bufferHandle,
                         OVERLAPPED* overlapped);
// `count` ids of 8 bytes each, back to back.
DWORD XSessionSearchByIds(DWORD count, const uint8_t* sessionIds, DWORD userIndex, DWORD* size,
                          uint32_t bufferHandle, OVERLAPPED* overlapped);

namespace zorn::xapi {

struct ScriptedProperty {
  uint32_t id = 0;
  uint8_t type = 0;
  uint64_t bits = 0;          // numeric types: the value (types 1 and 5 in the low 32 bits)
  std::vector<uint8_t> data;  // types 4 (big-endian UTF-16) and 6
};
// The bytes of a property's data after the records (text and blocks only).
size_t PropertyDataBytes(const ScriptedProperty& p);
// Stores a property's type and value at `at` of `out` as the results
// blocks hold them: the type byte, 8 bytes on the number, or a text's or
// block's length and `tail`, the offset its data is copied to. Returns the
// offset after the data.
size_t StorePropertyValue(std::vector<uint8_t>& out, size_t at, const ScriptedProperty& p, size_t tail);
// A session the scripted service knows.
struct ScriptedSession {
  uint8_t id[8] = {};
  uint8_t host[36] = {};
  uint8_t key[16] = {};
  uint32_t openPublic = 0;
  uint32_t openPrivate = 0;
  uint32_t filledPublic = 0;
  uint32_t filledPrivate = 0;
  std::vector<std::pair<uint32_t, uint32_t>> contexts;
  std::vector<ScriptedProperty> properties;
};
// The results block of `sessions` in at most `size` bytes (the sessions
// whose record and data do not fit are left out; the count says how many
// are in).
std::vector<uint8_t> WriteSessionSearchResults(const std::vector<ScriptedSession>& sessions, size_t size);
// The sessions the scripted service (SetSessionServiceScripted) answers
// searches with: a filter search finds those with a filled slot whose
// contexts and properties equal every filter, at most the results asked for;
// the id searches those with the ids. Cleared by ResetMiscForTests.
void SetScriptedSessions(const std::vector<ScriptedSession>& sessions);
// The results block the scripted service writes for a search message
// (called by the service with the message's block); empty for none.
std::vector<uint8_t> ScriptedSearchResults(DWORD message, const std::vector<uint8_t>& block);

}  // namespace zorn::xapi
