/*
 * Keeps presence sessions, subscriptions, friend lists and text entries in file-scope tables under
 * one mutex, and serves them as fixed-size big-endian records. A create call checks its arguments,
 * copies the matching data into records and hands those to a RecordEnumerator, so later changes to
 * the tables do not reach an enumerator that already exists. Presence records come from the broker
 * when one is configured and answers, otherwise from the local table. The user query fills a block
 * that StartUserRequest then wraps into a message for the user service.
 */
#include "runtime/xapi/xonline.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"

namespace {

// Guards all the tables below. It is not recursive, so a function that holds it may only call
// helpers that do not lock, such as PresenceRecord and FlagFriends.
std::mutex gPresenceMutex;
// Keyed by user id. Each value is exactly 8 bytes, and a user in no session has no entry, so
// finding an entry is what counts as online.
std::map<uint64_t, std::vector<uint8_t>> gPresenceSessions;
std::vector<uint64_t> gSubscriptions[XUSER_MAX_COUNT];
DWORD gInitializedFor = 0;
std::map<std::string, std::vector<std::vector<uint8_t>>> gTextEntries;
std::vector<zorn::xapi::FriendEntry> gFriends[XUSER_MAX_COUNT];

bool PresenceArgumentsValid(DWORD userIndex, DWORD count, const uint64_t* ids) {
  return userIndex < XUSER_MAX_COUNT && count != 0 && count <= kXPresenceMaxUsers && ids != nullptr;
}

// Builds a local record; the caller holds gPresenceMutex. The buffer starts zeroed, so a user
// without an entry yields just the id, with state 0 and an all-zero session id.
std::vector<uint8_t> PresenceRecord(uint64_t id) {
  std::vector<uint8_t> record(kXPresenceRecordBytes, 0);
  StoreBE64(record.data(), id);
  const auto it = gPresenceSessions.find(id);
  if (it != gPresenceSessions.end()) {
    StoreBE32(record.data() + 8, 1);  // online
    std::memcpy(record.data() + kXPresenceSessionIdOffset, it->second.data(), 8);
  }
  return record;
}

// The presence records of the ids as the broker answers them (a user the
// broker knows online, with the session it is a member of); false when it
// cannot be asked or its answer does not parse (the local records stand).
bool BrokerPresenceRecords(const uint64_t* ids, DWORD from, DWORD count,
                           std::vector<std::vector<uint8_t>>* records) {
  // The request is the number of ids followed by the ids themselves. With from = 2 and count = 5
  // it carries 3, then ids[2], ids[3] and ids[4].
  broker::Bytes body;
  broker::PutU32(&body, count - from);
  for (DWORD i = from; i < count; ++i) broker::PutU64(&body, ids[i]);
  DWORD status = 0;
  broker::Bytes reply;
  if (!zorn::xapi::BrokerCall(broker::kOpPresence, std::move(body), &status, &reply) || status != 0)
    return false;
  // The decoder is given the same number that was sent, so an answer for more or fewer users is
  // refused.
  return zorn::xapi::DecodeBrokerPresence(reply, count - from, records);
}

}  // namespace

DWORD XPresenceInitialize(DWORD maxSubscriptions) {
  if (maxSubscriptions == 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gPresenceMutex);
  gInitializedFor = maxSubscriptions;
  return ERROR_SUCCESS;
}

DWORD XPresenceSubscribe(DWORD userIndex, DWORD count, const uint64_t* ids) {
  if (!PresenceArgumentsValid(userIndex, count, ids)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gPresenceMutex);
  std::vector<uint64_t>& list = gSubscriptions[userIndex];
  // An id already in the list is skipped. This keeps the order of first subscription, and repeated
  // ids within one call are stored once.
  for (DWORD i = 0; i < count; ++i) {
    if (std::find(list.begin(), list.end(), ids[i]) == list.end()) list.push_back(ids[i]);
  }
  return ERROR_SUCCESS;
}

DWORD XPresenceUnsubscribe(DWORD userIndex, DWORD count, const uint64_t* ids) {
  if (!PresenceArgumentsValid(userIndex, count, ids)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gPresenceMutex);
  std::vector<uint64_t>& list = gSubscriptions[userIndex];
  // Ids that are not subscribed are ignored, and the order of the remaining ones is kept.
  for (DWORD i = 0; i < count; ++i) list.erase(std::remove(list.begin(), list.end(), ids[i]), list.end());
  return ERROR_SUCCESS;
}

DWORD XPresenceCreateEnumerator(DWORD userIndex, DWORD count, const uint64_t* ids, DWORD startIndex,
                                DWORD* bufferSize, HANDLE* enumerator) {
  // A startIndex equal to count is valid and gives an enumerator with no records and a buffer size
  // of 0; only a larger one is refused.
  if (!PresenceArgumentsValid(userIndex, count, ids) || startIndex > count || bufferSize == nullptr ||
      enumerator == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  std::vector<std::vector<uint8_t>> records;
  // With a broker the other consoles' presence is its; without one (or when
  // it cannot answer) the local records, as an offline game has them.
  if (startIndex == count || !zorn::xapi::BrokerConfigured() ||
      !BrokerPresenceRecords(ids, startIndex, count, &records)) {
    // Starts from an empty list, so the result is either wholly the broker's or wholly local. The
    // lock is taken only here, so it is not held while the broker is asked.
    records.clear();
    std::lock_guard lock(gPresenceMutex);
    for (DWORD i = startIndex; i < count; ++i) records.push_back(PresenceRecord(ids[i]));
  }
  *bufferSize = DWORD(records.size()) * kXPresenceRecordBytes;
  *enumerator = zorn::xapi::CreateRecordEnumerator(kXPresenceRecordBytes, std::move(records));
  return ERROR_SUCCESS;
}

DWORD CreateTextEnumerator(const char* text, DWORD count, DWORD* bufferSize, HANDLE* enumerator) {
  // Reads at most 200 bytes of the caller's text. A length of 200 therefore means that no
  // terminator was found in range, and the check below refuses it; 199 bytes still pass.
  const std::string key =
      text != nullptr ? std::string(text, strnlen(text, kTextEnumMaxTextBytes)) : std::string();
  if (key.size() >= kTextEnumMaxTextBytes || count == 0 || count > kTextEnumMaxEntries ||
      bufferSize == nullptr || enumerator == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::vector<std::vector<uint8_t>> entries;
  {
    // The entries are copied under the lock, and the enumerator is built after it is released.
    std::lock_guard lock(gPresenceMutex);
    const auto it = gTextEntries.find(key);
    if (it != gTextEntries.end()) entries = it->second;
  }
  // Only the entries are cut to count. The reported buffer size follows count alone: asking for 10
  // when 3 entries exist still reports 2080 bytes.
  if (entries.size() > count) entries.resize(count);
  *bufferSize = count * kTextEnumEntryBytes;
  *enumerator = zorn::xapi::CreateRecordEnumerator(kTextEnumEntryBytes, std::move(entries));
  return ERROR_SUCCESS;
}

// User 0's friends of the flag: "ID:NAME" pairs, separated by commas; a
// pair that does not read is left out.
std::vector<zorn::xapi::FriendEntry> FlagFriends() {
  // For example, "0x10:Ann,7,x:Bob" gives id 16 named "Ann" and id 7 with an empty name, while the
  // last pair is dropped because its id is not a number.
  std::vector<zorn::xapi::FriendEntry> out;
  const std::string& text = FLAGS_online_friends_storage_();
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find(',', from);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(from, end - from);
    // Moves on before the pair is parsed, so each continue below still makes progress. After the
    // last pair this lies past the end of the text and stops the loop.
    from = end + 1;
    const size_t colon = pair.find(':');
    zorn::xapi::FriendEntry entry;
    try {
      size_t used = 0;
      // Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal. Text that is no number
      // or is out of range throws, and the pair is skipped.
      entry.id = std::stoull(pair.substr(0, colon), &used, 0);
      // The number must reach up to the colon, or to the end of a pair without one: "12a:Bob"
      // stops after 2 characters instead of 3 and is skipped. An id of 0 is skipped too.
      if (used != std::min(colon, pair.size()) || entry.id == 0) continue;
    } catch (const std::exception&) {
      continue;
    }
    if (colon != std::string::npos) entry.name = pair.substr(colon + 1);
    out.push_back(std::move(entry));
  }
  return out;
}

DWORD CreateFriendEnumerator(DWORD userIndex, DWORD firstIndex, DWORD count, DWORD* bufferSize,
                             HANDLE* enumerator) {
  if (userIndex >= XUSER_MAX_COUNT || count == 0 || bufferSize == nullptr || enumerator == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::vector<std::vector<uint8_t>> records;
  {
    std::lock_guard lock(gPresenceMutex);
    // The flag is parsed on first use and only while user 0's list is empty. FriendEntries does
    // the same, so both give the same list whichever is called first.
    if (userIndex == 0 && gFriends[0].empty()) gFriends[0] = FlagFriends();
    const std::vector<zorn::xapi::FriendEntry>& list = gFriends[userIndex];
    // With 5 friends, firstIndex 3 and count 10, this makes 2 records and the buffer size becomes
    // 392. A firstIndex at or past the end makes none.
    for (size_t i = firstIndex; i < list.size() && records.size() < count; ++i) {
      std::vector<uint8_t> r(kFriendEntryBytes, 0);
      StoreBE64(r.data(), list[i].id);
      // Copies at most 15 bytes into the 16-byte name field, so the zero fill leaves a terminator.
      std::memcpy(r.data() + 8, list[i].name.data(), std::min<size_t>(list[i].name.size(), 15));
      StoreBE32(r.data() + 24, list[i].state);
      StoreBE32(r.data() + 36, list[i].titleId);
      records.push_back(std::move(r));
    }
  }
  // Returns before either out value is written, so the caller must not use them after this error.
  if (records.empty()) return ERROR_NO_MORE_FILES;
  *bufferSize = DWORD(records.size()) * kFriendEntryBytes;
  *enumerator = zorn::xapi::CreateRecordEnumerator(kFriendEntryBytes, std::move(records));
  return ERROR_SUCCESS;
}

DWORD XMsgInProcessRequest(DWORD userIndex, DWORD mode, const void* key, DWORD keySize, const char16_t* name,
                           uint8_t* block, DWORD* size) {
  if (userIndex >= XUSER_MAX_COUNT || size == nullptr || mode < 1 || mode > 3) return ERROR_INVALID_PARAMETER;
  // Mode 1 needs at least 4 key bytes because exactly that many are read below; further key bytes
  // are not used.
  if (mode == 1 ? (key == nullptr || keySize < 4) : name == nullptr) return ERROR_INVALID_PARAMETER;
  // A null block works as a size query: the caller gets 512 in *size and can call again with a
  // block of that size.
  if (block == nullptr || *size < kUserQueryBlockBytes) {
    *size = kUserQueryBlockBytes;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  uint64_t id = 0;
  // The user's id is fetched before the block is cleared, so a failure here leaves the caller's
  // block as it was.
  if (const DWORD r = XUserGetXUID(userIndex, &id); r != 0) return r;
  std::memset(block, 0, kUserQueryBlockBytes);
  StoreBE32(block, mode);
  StoreBE64(block + 4, id);
  if (mode == 1) {
    uint32_t word = 0;
    // Copied bytewise because the key pointer need not be aligned for a 32-bit read.
    std::memcpy(&word, key, 4);
    StoreBE32(block + 12, word);
  } else {
    size_t units = 0;
    // Stops at the terminator or after (512 - 16) / 2 = 248 units, whichever comes first, so
    // writes stay inside the block. The word at offset 12 then holds the number of units copied, 3
    // for "ABC".
    while (units < (kUserQueryBlockBytes - 16) / 2 && name[units] != 0) {
      StoreBE16(block + 16 + 2 * units, uint16_t(name[units]));
      ++units;
    }
    StoreBE32(block + 12, uint32_t(units));
  }
  return ERROR_SUCCESS;
}

DWORD StartUserRequest(DWORD userIndex, const uint8_t* block, DWORD argA, DWORD argB,
                       OVERLAPPED* overlapped) {
  if (userIndex >= XUSER_MAX_COUNT || block == nullptr || overlapped == nullptr)
    return ERROR_INVALID_PARAMETER;
  // A 12-byte header of three words and the 512-byte block, 524 bytes in total. The block is
  // passed on exactly as XMsgInProcessRequest laid it out.
  std::vector<uint8_t> message(12 + kUserQueryBlockBytes);
  StoreBE32(message.data(), userIndex);
  StoreBE32(message.data() + 4, argA);
  StoreBE32(message.data() + 8, argB);
  std::memcpy(message.data() + 12, block, kUserQueryBlockBytes);
  return XMsgStartIORequest(kXmsgUserApp, kXmsgUserRequest, overlapped, message.data(),
                            DWORD(message.size()));
}

// There are no steps between 0 and 100: a status other than ERROR_IO_PENDING reads as 100,
// including an error or a cancellation.
DWORD QueryRequestProgress(const OVERLAPPED* overlapped, DWORD* percent) {
  if (overlapped == nullptr || percent == nullptr) return ERROR_INVALID_PARAMETER;
  *percent = overlapped->Internal == ERROR_IO_PENDING ? 0 : 100;
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

// Returns a copy, so the caller can walk the list without holding the lock.
std::vector<FriendEntry> FriendEntries(DWORD userIndex) {
  if (userIndex >= XUSER_MAX_COUNT) return {};
  std::lock_guard lock(gPresenceMutex);
  if (userIndex == 0 && gFriends[0].empty()) gFriends[0] = FlagFriends();
  return gFriends[userIndex];
}

void SetFriendEntries(DWORD userIndex, const std::vector<FriendEntry>& entries) {
  if (userIndex >= XUSER_MAX_COUNT) return;
  std::lock_guard lock(gPresenceMutex);
  gFriends[userIndex] = entries;
}

void SetTextEnumerationEntries(const std::string& text, const std::vector<std::vector<uint8_t>>& entries) {
  std::lock_guard lock(gPresenceMutex);
  // Replaces the former entries of the text. The key must equal the text given to
  // CreateTextEnumerator; a null text there looks up the empty key.
  gTextEntries[text] = entries;
}

// The position in next_ survives between calls, so each call goes on where the last one stopped.
// With three 164-byte records and a 400-byte buffer, the first call writes 2 and the second writes
// 1. A buffer smaller than one record writes 0 and does not advance.
size_t RecordEnumerator::Fill(uint8_t* buffer, size_t size) {
  size_t written = 0;
  while (next_ < records_.size() && (written + 1) * recordBytes_ <= size) {
    const std::vector<uint8_t>& record = records_[next_++];
    std::memcpy(buffer + written * recordBytes_, record.data(), std::min(record.size(), recordBytes_));
    ++written;
  }
  return written;
}

HANDLE CreateRecordEnumerator(size_t recordBytes, std::vector<std::vector<uint8_t>> records) {
  return InsertHandle(std::make_shared<RecordEnumerator>(recordBytes, std::move(records)));
}

bool DecodeBrokerPresence(const std::vector<uint8_t>& reply, DWORD count,
                          std::vector<std::vector<uint8_t>>* records) {
  broker::BrokerReader r(reply);
  uint32_t n = 0;
  // Each user takes 17 bytes: id (8), online (1) and session id (8), so 3 users need exactly 51
  // bytes after the count. The product is formed in 64 bits so that a large count cannot wrap.
  // Because the whole length is checked here, the reads in the loop need no checks, and a refused
  // answer adds no records.
  if (!r.U32(&n) || n != count || uint64_t(n) * 17 != r.Left()) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::vector<uint8_t> record(kXPresenceRecordBytes, 0);
    uint64_t id = 0;
    uint8_t online = 0;
    r.U64(&id);
    r.U8(&online);
    // The session id is copied as raw bytes, whereas the id is decoded and stored again
    // big-endian. Fields the broker does not send stay zero.
    r.Raw(record.data() + kXPresenceSessionIdOffset, 8);
    StoreBE64(record.data(), id);
    StoreBE32(record.data() + 8, online);
    records->push_back(std::move(record));
  }
  return true;
}

void SetPresenceSession(uint64_t userId, const uint8_t sessionId[8]) {
  std::lock_guard lock(gPresenceMutex);
  // An all-zero session removes the entry instead of storing zeros; otherwise PresenceRecord would
  // find it and report the user as online.
  if (std::all_of(sessionId, sessionId + 8, [](uint8_t b) { return b == 0; })) {
    gPresenceSessions.erase(userId);
  } else {
    gPresenceSessions[userId].assign(sessionId, sessionId + 8);
  }
}

std::vector<uint64_t> PresenceSubscriptions(DWORD userIndex) {
  std::lock_guard lock(gPresenceMutex);
  return userIndex < XUSER_MAX_COUNT ? gSubscriptions[userIndex] : std::vector<uint64_t>{};
}

DWORD PresenceInitializedFor() {
  std::lock_guard lock(gPresenceMutex);
  return gInitializedFor;
}

void ResetPresenceForTests() {
  std::lock_guard lock(gPresenceMutex);
  gPresenceSessions.clear();
  for (auto& list : gSubscriptions) list.clear();
  gInitializedFor = 0;
  gTextEntries.clear();
  // With user 0's list empty again, the next use reads the friends flag once more.
  for (auto& list : gFriends) list.clear();
}

}  // namespace zorn::xapi
