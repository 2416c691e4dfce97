// The console's in-process online service (system service 0xFC): presence
// of other users and the record enumerators of the online calls. Presence:
// call 16 prepares the service for a number of subscriptions, 13 subscribes
// the local user to the presence of users, 14 ends that, and 11 creates an
// enumerator over the presence records of a list of users. Records are
// laid out big-endian, as the platform writes them:
//   presence (164 bytes): user id (8), state (4), session id (8 at offset
//   12; all zero: not in a session), title id (4), change time (8), rich
//   text length in UTF-16 units (4), rich text (64 big-endian units).
// Enumerators answer through XEnumerate (= XamEnumerate) with the records
// that fit the buffer; with an overlapped record the call pends like the
// content enumerator's ("XEnumerate" for SetPendingPolls).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xcontent.h"

inline constexpr DWORD kXOnlineCallPresenceEnumerate = 11;
inline constexpr DWORD kXOnlineCallPresenceSubscribe = 13;
inline constexpr DWORD kXOnlineCallPresenceUnsubscribe = 14;
inline constexpr DWORD kXOnlineCallPresenceInitialize = 16;
inline constexpr DWORD kXPresenceRecordBytes = 164;
inline constexpr DWORD kXPresenceSessionIdOffset = 12;
// The most users one presence call takes.
inline constexpr DWORD kXPresenceMaxUsers = 100;

// Call 16: room for `maxSubscriptions` subscriptions (0 refused with
// ERROR_INVALID_PARAMETER); 0 otherwise.
DWORD XPresenceInitialize(DWORD maxSubscriptions);
// Calls 13 and 14 for `count` ids of the local user `userIndex` (0..3);
// ERROR_INVALID_PARAMETER for a bad user, no ids or more than the most.
DWORD XPresenceSubscribe(DWORD userIndex, DWORD count, const uint64_t* ids);
DWORD XPresenceUnsubscribe(DWORD userIndex, DWORD count, const uint64_t* ids);
// Call 11: an enumerator over the presence of the `count` ids (their
// records from `startIndex` on) and the buffer size all of them need.
DWORD XPresenceCreateEnumerator(DWORD userIndex, DWORD count, const uint64_t* ids, DWORD startIndex,
                                DWORD* bufferSize, HANDLE* enumerator);

// The text enumerator (enumerate message 0x58039, closed with 0x5803A):
// at most `count` entries of 208 bytes selected by `text` (null: the empty
// text). ERROR_INVALID_PARAMETER for a text of 200 bytes or more, a count
// of 0 or above 1000, or no out words; else *bufferSize = count x 208.
inline constexpr DWORD kXmsgTextEnumerate = 0x58039;
inline constexpr DWORD kXmsgTextEnumerateClose = 0x5803A;
inline constexpr DWORD kTextEnumEntryBytes = 208;
inline constexpr DWORD kTextEnumMaxTextBytes = 200;
inline constexpr DWORD kTextEnumMaxEntries = 1000;
DWORD CreateTextEnumerator(const char* text, DWORD count, DWORD* bufferSize, HANDLE* enumerator);

// The friend enumerator (message 0x58020): up to `count` entries of the
// user's friend list from `firstIndex` on, 196 bytes each: id (8), name
// (16, terminated), state flags (4; bit 0 online), -, title id (4 at 36).
// ERROR_NO_MORE_FILES when nothing is left to enumerate;
// ERROR_INVALID_PARAMETER for a bad user, a count of 0 or no out words.
inline constexpr DWORD kXmsgFriendEnumerate = 0x58020;
inline constexpr DWORD kFriendEntryBytes = 196;
DWORD CreateFriendEnumerator(DWORD userIndex, DWORD firstIndex, DWORD count, DWORD* bufferSize,
                             HANDLE* enumerator);

// The user query (message 0x58035): fills a 512-byte block for the user,
// keyed by a value (mode 1: `key` of `keySize` bytes) or a name (modes 2
// and 3: terminated UTF-16). The block (big-endian): the mode, the user's
// id, the key's first word or the name's length in units, then the name.
// ERROR_INVALID_PARAMETER for a bad user or mode or a missing key or name;
// ERROR_INSUFFICIENT_BUFFER (size in *size) for less than 512 bytes.
inline constexpr DWORD kXmsgUserQuery = 0x58035;
inline constexpr DWORD kUserQueryBlockBytes = 512;
DWORD XMsgInProcessRequest(DWORD userIndex, DWORD mode, const void* key, DWORD keySize, const char16_t* name,
                           uint8_t* block, DWORD* size);
// The request that takes a query block and two values (service 0xFB,
// message kXmsgUserRequest; block: user, the two values, the 512 bytes);
// it needs an overlapped record and pends like the other user-service
// requests (QueueMessageCompletion).
inline constexpr DWORD kXmsgUserRequest = 0xB0070;
DWORD StartUserRequest(DWORD userIndex, const uint8_t* block, DWORD argA, DWORD argB, OVERLAPPED* overlapped);
// The progress of a request in percent (message 0x58032): 0 while pending,
// 100 once it ended.
inline constexpr DWORD kXmsgRequestProgress = 0x58032;
DWORD QueryRequestProgress(const OVERLAPPED* overlapped, DWORD* percent);

namespace zorn::xapi {

struct FriendEntry {
  uint64_t id = 0;
  std::string name;  // at most 15 bytes are kept
  uint32_t state = 0;
  uint32_t titleId = 0;
};
// The user's friend list as the enumerator answers it (empty by default).
void SetFriendEntries(DWORD userIndex, const std::vector<FriendEntry>& entries);
// The user's friend list (user 0's from the online_friends flag until set).
std::vector<FriendEntry> FriendEntries(DWORD userIndex);

// The entries the text enumerator answers for a text (none by default).
void SetTextEnumerationEntries(const std::string& text, const std::vector<std::vector<uint8_t>>& entries);

// An enumerator of fixed-size records; XamEnumerate hands them out in order.
class RecordEnumerator : public KernelObject {
 public:
  RecordEnumerator(size_t recordBytes, std::vector<std::vector<uint8_t>> records)
      : recordBytes_(recordBytes), records_(std::move(records)) {}
  size_t recordBytes() const { return recordBytes_; }
  // Copies whole records that fit `size` bytes; the count written.
  size_t Fill(uint8_t* buffer, size_t size);
  bool Exhausted() const { return next_ >= records_.size(); }

 private:
  size_t recordBytes_;
  std::vector<std::vector<uint8_t>> records_;
  size_t next_ = 0;
};
HANDLE CreateRecordEnumerator(size_t recordBytes, std::vector<std::vector<uint8_t>> records);

// The session a user is in (all zero bytes: none); every user is in none
// by default.
void SetPresenceSession(uint64_t userId, const uint8_t sessionId[8]);
// The broker's presence answer for `count` ids as presence records (each
// kXPresenceRecordBytes); false when it does not parse.
bool DecodeBrokerPresence(const std::vector<uint8_t>& reply, DWORD count,
                          std::vector<std::vector<uint8_t>>* records);
// The ids the local user is subscribed to, in order.
std::vector<uint64_t> PresenceSubscriptions(DWORD userIndex);
// The argument of the last call 16 (0 before any).
DWORD PresenceInitializedFor();
// Presence, subscriptions, the text entries and friend lists back to none.
void ResetPresenceForTests();

}  // namespace zorn::xapi

// The enumeration call of every enumerator (content and online records).
inline DWORD XEnumerate(HANDLE enumerator, void* buffer, DWORD bufferSize, DWORD* itemsReturned,
                        OVERLAPPED* overlapped) {
  return XamEnumerate(enumerator, 0, buffer, bufferSize, itemsReturned, overlapped);
}
