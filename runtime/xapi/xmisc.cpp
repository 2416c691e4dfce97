/*
 * Takes the title's system messages, records them, and either answers at once, hands them to the
 * broker or leaves them pending on the caller's OVERLAPPED. Pending requests finish only in
 * PollMessageRequests, which counts polls down, runs the step that writes the results and then
 * stores the status. Requests name memory by handles in a table of message blocks, which are
 * looked up again at completion because a block may be gone by then. gMiscMutex guards this state
 * and is not recursive, so it is released around the broker's session and invite calls.
 */
#include "runtime/xapi/xmisc.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "base/blob.h"
#include "base/utf8.h"
#include "runtime/logging.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xsession_search.h"
#include "runtime/xapi/xstring_verify.h"

namespace {

std::mutex gMiscMutex;
std::vector<zorn::xapi::RecordedMessage> gMessages;

// A view of memory, not its owner: whoever registers a block keeps the bytes alive until the
// handle is released.
struct MessageBlock {
  uint8_t* data;  // the system writes result records through it
  size_t size;
};
std::map<uint32_t, MessageBlock> gMessageBlocks;
uint32_t gNextBlockHandle = 1;

// The OVERLAPPED belongs to the caller and is written at completion or cancel, so it has to stay
// valid until then.
struct PendingMessageRequest {
  OVERLAPPED* overlapped;
  // Polls still to come; the request finishes on the one that brings this to 0.
  int pollsLeft;
  DWORD result;
  std::function<void()> onSuccess;  // writes the results, at completion only
};

std::vector<std::string> gDeniedTexts;
std::vector<std::string> gVerifiedTexts;
// Owns the answer words that registered blocks point at. A deque, because adding at the end leaves
// earlier elements where they are.
std::deque<std::vector<uint8_t>> gVerifyAnswers;

std::string LowerAscii(std::string s) {
  // The cast keeps bytes of 0x80 and up from reaching tolower as negative values, which it does
  // not accept.
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// UTF-8 of big-endian UTF-16 units; unpaired surrogates become U+FFFD.
std::string Utf8OfBigEndianUnits(const uint8_t* p, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    uint32_t c = LoadBE16(p + 2 * i);
    // A high unit joins the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, and the extra step of i skips the low unit. D83D followed by 0041 falls through,
    // giving U+FFFD and then the letter A.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
      const uint32_t low = LoadBE16(p + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
  }
  return out;
}

// Call with gMiscMutex held. Matches anywhere in the text without regard to ASCII case, so a
// denied "bad" also hits "BADGE". Empty entries are skipped because an empty string is found in
// any text.
bool Denied(const std::string& text) {
  const std::string lower = LowerAscii(text);
  for (const std::string& d : gDeniedTexts) {
    if (!d.empty() && lower.find(LowerAscii(d)) != std::string::npos) return true;
  }
  return false;
}

// The verification block: every handle must cover its data.
DWORD StartStringVerify(const zorn::xapi::RecordedMessage& record, OVERLAPPED* overlapped,
                        std::function<void()>& onSuccess) {
  // Big-endian layout: string count at 8, result size at 12, result handle at 16, then 8 bytes per
  // string from 20, with the length in UTF-16 units first and the text's handle 4 bytes in. Three
  // strings need 44 bytes.
  const ByteView block(record.buffer);
  const auto count = block.BE32(8);
  const auto resultSize = block.BE32(12);
  const auto resultHandle = block.BE32(16);
  if (overlapped == nullptr || !count || !resultSize || !resultHandle || *count == 0 ||
      *resultSize < kStringVerifyResultBytes || !block.Has(20, size_t(*count) * 8)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto result = gMessageBlocks.find(*resultHandle);
  if (result == gMessageBlocks.end() || result->second.size < kStringVerifyResultBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  // One big-endian word per string, in request order: 1 denied, 0 accepted.
  std::vector<uint8_t> answers(size_t(*count) * 4, 0);
  for (uint32_t i = 0; i < *count; ++i) {
    const uint16_t units = block.BE16(20 + i * 8).value_or(0);
    const uint32_t handle = block.BE32(20 + i * 8 + 4).value_or(0);
    const auto text = gMessageBlocks.find(handle);
    // The length counts units of two bytes, so 10 units need a block of at least 20 bytes. One bad
    // handle refuses the whole request.
    if (text == gMessageBlocks.end() || text->second.size < size_t(units) * 2) return ERROR_INVALID_PARAMETER;
    std::string utf8 = Utf8OfBigEndianUnits(text->second.data, units);
    StoreBE32(answers.data() + i * 4, Denied(utf8) ? 1u : 0u);
    gVerifiedTexts.push_back(std::move(utf8));
  }
  gVerifyAnswers.push_back(std::move(answers));
  // The pointer is taken only after the answers have reached their final place in the deque.
  std::vector<uint8_t>& kept = gVerifyAnswers.back();
  const uint32_t answersHandle = gNextBlockHandle++;
  gMessageBlocks[answersHandle] = MessageBlock{kept.data(), kept.size()};
  const uint32_t n = *count;
  const uint32_t target = *resultHandle;
  // Captures handles, not pointers, since the title may release the result block before
  // completion; then nothing is written. The result is the count in two bytes, followed by the
  // handle of the answers. Runs under gMiscMutex, from the poll.
  onSuccess = [target, answersHandle, n]() {
    const auto it = gMessageBlocks.find(target);
    if (it == gMessageBlocks.end() || it->second.size < kStringVerifyResultBytes) return;
    StoreBE16(it->second.data, uint16_t(n));
    StoreBE32(it->second.data + 2, answersHandle);
  };
  return ERROR_IO_PENDING;
}
std::deque<zorn::xapi::MessageCompletion> gMessageCompletions;
std::vector<PendingMessageRequest> gPendingMessages;

// Queues an asynchronous request with the next scripted completion.
void QueuePending(OVERLAPPED* overlapped, std::function<void()> onSuccess) {
  // Call with gMiscMutex held and a non-null overlapped. Scripted completions are used up in
  // order, one per queued request; with none left the default one applies.
  zorn::xapi::MessageCompletion completion;
  if (!gMessageCompletions.empty()) {
    completion = gMessageCompletions.front();
    gMessageCompletions.pop_front();
  }
  overlapped->InternalHigh = 0;
  overlapped->Internal = ERROR_IO_PENDING;
  // At least one poll is needed, so even a scripted count of 0 finishes at the next poll and not
  // inside the request.
  gPendingMessages.push_back(PendingMessageRequest{overlapped, std::max(completion.polls, 1),
                                                   completion.result, std::move(onSuccess)});
}

// The achievement write: the pairs behind the block's handle, when the
// handle covers them.
DWORD StartAchievementWrite(zorn::xapi::RecordedMessage& record, OVERLAPPED* overlapped) {
  if (overlapped == nullptr || record.buffer.size() < 8) return ERROR_FUNCTION_FAILED;
  const uint32_t count = LoadBE32(record.buffer.data());
  const uint32_t handle = LoadBE32(record.buffer.data() + 4);
  const auto it = gMessageBlocks.find(handle);
  // Multiplied in 64 bits: a count of 0x20000000 would wrap to 0 in 32 bits and pass for any
  // block.
  if (it == gMessageBlocks.end() || uint64_t(count) * 8 > it->second.size) return ERROR_FUNCTION_FAILED;
  // The pairs are copied now and read from the copy, so the title may reuse its block while the
  // write is pending.
  record.referenced.assign(it->second.data, it->second.data + size_t(count) * 8);
  // The console awards the pairs (user, id) once the write has succeeded.
  std::map<uint32_t, std::vector<uint32_t>> byUser;
  // Groups the ids by user in request order: (0,5), (1,5), (0,7) become 5 and 7 for user 0 and 5
  // for user 1, which makes one award call per user.
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* pair = record.referenced.data() + size_t(i) * 8;
    byUser[LoadBE32(pair)].push_back(LoadBE32(pair + 4));
  }
  // Runs under gMiscMutex at completion, so AwardAchievements must not take that lock. A failed or
  // cancelled write awards nothing.
  QueuePending(overlapped, [byUser = std::move(byUser)] {
    for (const auto& [user, ids] : byUser) zorn::xapi::AwardAchievements(user, ids);
  });
  return ERROR_IO_PENDING;
}
int gBreaks = 0;
DWORD gCacheElements = 0;
// While set, session messages are answered here even when a broker is configured.
bool gSessionScripted = false;
DWORD gPreStartBytes = kScriptedPreStartBytes;

// The scripted pre-start request: the size query answers the size in the
// block's size word; a request with a record pends like the others.
// The pre-start's size word: a block without room for the service's data
// learns the size it needs (122); 0 when there is room.
DWORD PreStartSizeCheck(uint8_t* block, DWORD size) {
  if (block == nullptr || size < kXmsgSessionPreStartBlockBytes) return ERROR_INVALID_PARAMETER;
  const DWORD given = LoadBE32(block + 16);
  // The needed size goes into the caller's own block, not the recorded copy. A title that sends 0
  // reads back gPreStartBytes and can ask again with that much room.
  if (given < gPreStartBytes) {
    StoreBE32(block + 16, gPreStartBytes);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  return ERROR_SUCCESS;
}

DWORD StartScriptedPreStart(uint8_t* block, DWORD size, OVERLAPPED* overlapped) {
  // The size query comes first and needs no overlapped; only a request with enough room must have
  // one.
  if (const DWORD r = PreStartSizeCheck(block, size); r != ERROR_SUCCESS) return r;
  if (overlapped == nullptr) return ERROR_INVALID_PARAMETER;
  QueuePending(overlapped, {});
  return ERROR_IO_PENDING;
}

// The open handles; a handle leaves the set when it is closed.
std::set<int32_t> gSessionHandles;
int32_t gNextSessionHandle = 1;

// The identity writes of a scripted create or host change: into the blocks
// the request names, when they are still registered and large enough.
std::function<void()> ScriptedIdentityWrite(DWORD message, const uint8_t* block, DWORD size) {
  // The smallest block that holds the last word read below: the create reads a word at 24, so 28
  // bytes; the host change reads one at 8, so 12.
  const DWORD head = message == kXmsgSessionCreate ? 28 : 12;
  if (block == nullptr || size < head) return {};
  const int32_t handle = int32_t(LoadBE32(block));
  if (message == kXmsgSessionCreate) {
    // An empty function makes the request complete without writing anything, as the poll checks
    // for it.
    if ((LoadBE32(block + 4) & 1) == 0) return {};  // a client's session is the host's
  } else if (LoadBE32(block + 4) > 3) {
    return {};  // the identity is the caller's
  }
  // The block is read now, while the request is being made; only the handles are kept for the
  // completion. A host change names no nonce block, shown as handle 0.
  const uint32_t infoHandle = LoadBE32(block + (message == kXmsgSessionCreate ? 20 : 8));
  const uint32_t nonceHandle = message == kXmsgSessionCreate ? LoadBE32(block + 24) : 0;
  return [handle, infoHandle, nonceHandle] {
    const auto info = gMessageBlocks.find(infoHandle);
    if (info != gMessageBlocks.end() && info->second.size >= kSessionIdentityBytes)
      zorn::xapi::ScriptedSessionIdentity(handle, info->second.data);
    const auto nonce = gMessageBlocks.find(nonceHandle);
    if (nonceHandle != 0 && nonce != gMessageBlocks.end() && nonce->second.size >= 8) {
      // High word first, so the eight bytes form one big-endian value.
      const uint64_t v = zorn::xapi::ScriptedSessionNonce(handle);
      StoreBE32(nonce->second.data, uint32_t(v >> 32));
      StoreBE32(nonce->second.data + 4, uint32_t(v));
    }
  };
}

}  // namespace

int32_t XSessionOpenHandle() {
  std::lock_guard lock(gMiscMutex);
  const int32_t handle = gNextSessionHandle++;
  if (gNextSessionHandle <= 0) gNextSessionHandle = 1;  // -1 is "none"
  gSessionHandles.insert(handle);
  return handle;
}

DWORD XSessionCloseHandle(int32_t handle) {
  std::lock_guard lock(gMiscMutex);
  // Closing a handle a second time finds nothing to erase and answers ERROR_INVALID_HANDLE.
  return gSessionHandles.erase(handle) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Works in stages: copy the request, do what must happen without the lock, pick the answer by
// component and message under the lock, then record the request with its status. ERROR_IO_PENDING
// means the outcome arrives later through the overlapped. A message that no branch takes is
// recorded and answered with ERROR_SUCCESS.
DWORD XMsgStartIORequest(DWORD component, DWORD message, void* overlapped, void* buffer, DWORD size) {
  zorn::xapi::RecordedMessage record{component, message, {}, {}, ERROR_SUCCESS};
  if (buffer != nullptr && size != 0) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // A copy, so the record outlives the caller's buffer. Answers written in place, such as the
    // pre-start size, go to the buffer itself.
    record.buffer.assign(bytes, bytes + size);
  }
  DWORD status = ERROR_SUCCESS;
  if (component == kXmsgUserApp && (message == kXmsgUserContext || message == kXmsgAchievementWrite)) {
    // Whatever nonzero code was injected, the title gets ERROR_FUNCTION_FAILED. The status also
    // keeps the broker call and the achievement write below from running.
    if (zorn::xapi::TakeInjectedError("XMsgStartIORequest") != 0) status = ERROR_FUNCTION_FAILED;
  }
  // A local user's contexts and properties keep their local answer; the
  // broker hears of them too (other consoles' searches read them there).
  if (component == kXmsgUserApp && status == ERROR_SUCCESS &&
      (message == kXmsgUserContext || message == kXmsgUserProperty) && zorn::xapi::BrokerConfigured())
    zorn::xapi::BrokerPublishUserValue(message, static_cast<const uint8_t*>(buffer), size);
  // A search's results are worked out before the lock (the filters are read
  // through their message blocks) and written into the caller's buffer at
  // completion.
  std::vector<uint8_t> searchResults;
  // Handle of the block that receives the search results; 0 means there is nowhere to write them.
  uint32_t searchBuffer = 0;
  if (component == kXmsgUserApp && record.buffer.size() >= 16 &&
      (message == kXmsgSessionSearch || message == kXmsgSessionSearchById ||
       message == kXmsgSessionSearchByIds)) {
    searchResults = zorn::xapi::ScriptedSearchResults(message, record.buffer);
    // Where the result handle sits depends on the kind of search. A block too short to reach it
    // leaves searchBuffer at 0.
    const size_t at = message == kXmsgSessionSearch ? 28 : message == kXmsgSessionSearchById ? 16 : 12;
    if (record.buffer.size() >= at + 4) searchBuffer = LoadBE32(record.buffer.data() + at);
  }
  // A unique_lock, because the broker branches let go of it and take it back before the request is
  // recorded.
  std::unique_lock lock(gMiscMutex);
  if (status == ERROR_SUCCESS && component == kXmsgUserApp && message == kXmsgAchievementWrite) {
    status = StartAchievementWrite(record, static_cast<OVERLAPPED*>(overlapped));
  }
  if (component == kXmsgUserApp && message >= kXmsgSessionFirst && message <= kXmsgSessionLast) {
    // Order matters: scripting beats the broker, and the broker gets only the messages it handles.
    // The rest falls to the no-service answer when scripting is off.
    if (!gSessionScripted && zorn::xapi::BrokerConfigured() && zorn::xapi::BrokerHandlesMessage(message)) {
      // The broker's client takes the misc lock itself for its writes.
      // A pre-start's size is answered here, as without the broker.
      if (message == kXmsgSessionPreStart) status = PreStartSizeCheck(static_cast<uint8_t*>(buffer), size);
      if (status == ERROR_SUCCESS) {
        lock.unlock();
        status = zorn::xapi::BrokerSessionRequest(message, static_cast<OVERLAPPED*>(overlapped),
                                                  static_cast<const uint8_t*>(buffer), size);
        // Other threads may have changed the tables in between, so an iterator found before the
        // unlock must not be used from here on.
        lock.lock();
      }
    } else if (!gSessionScripted) {
      status = kXmsgNoSessionService;
    } else if (message == kXmsgSessionPreStart) {
      // Comes before the null check on overlapped, because a pre-start size query is valid without
      // one.
      status =
          StartScriptedPreStart(static_cast<uint8_t*>(buffer), size, static_cast<OVERLAPPED*>(overlapped));
    } else if (overlapped == nullptr) {
      status = ERROR_INVALID_PARAMETER;
    } else if (message == kXmsgSessionCreate || message == kXmsgSessionHostChange) {
      QueuePending(static_cast<OVERLAPPED*>(overlapped),
                   ScriptedIdentityWrite(message, static_cast<const uint8_t*>(buffer), size));
      status = ERROR_IO_PENDING;
    } else {
      std::function<void()> onSuccess;
      // Without a result handle the request still pends and completes; there is just nothing to
      // write.
      if (searchBuffer != 0) {
        onSuccess = [searchBuffer, results = std::move(searchResults)]() {
          const auto it = gMessageBlocks.find(searchBuffer);
          if (it == gMessageBlocks.end() || it->second.size < kSessionSearchHeaderBytes) return;
          // An empty answer still clears the count.
          std::memset(it->second.data, 0, kSessionSearchHeaderBytes);
          // Results longer than the caller's block are cut at its end.
          std::memcpy(it->second.data, results.data(), std::min(results.size(), it->second.size));
        };
      }
      QueuePending(static_cast<OVERLAPPED*>(overlapped), std::move(onSuccess));
      status = ERROR_IO_PENDING;
    }
  }
  if (component == kXmsgUserApp && message == kXmsgUserRequest) {
    if (overlapped == nullptr) {
      status = ERROR_INVALID_PARAMETER;
    } else {
      // Pends with no result to write; only the status reaches the title.
      QueuePending(static_cast<OVERLAPPED*>(overlapped), {});
      status = ERROR_IO_PENDING;
    }
  }
  if (component == kXmsgStringApp && message == kXmsgInviteSend) {
    if (overlapped == nullptr) {
      status = ERROR_INVALID_PARAMETER;
    } else if (zorn::xapi::BrokerConfigured()) {
      // {user, count, text handle, text units, count ids}: the broker
      // carries the invite to the named players from this console's own.
      const ByteView block(record.buffer);
      const auto count = block.BE32(4);
      const auto handle = block.BE32(8);
      const auto units = block.BE32(12);
      std::vector<uint64_t> players;
      std::string text;
      // The count has to be present before it is used for the size. Two players need 16 + 16 = 32
      // bytes.
      bool parsed = count && handle && units && block.Has(16, size_t(*count) * 8);
      for (uint32_t i = 0; parsed && i < *count; ++i) players.push_back(block.BE64(16 + i * 8).value_or(0));
      if (parsed) {
        const auto it = gMessageBlocks.find(*handle);
        parsed = it != gMessageBlocks.end() && it->second.size >= size_t(*units) * 2;
        if (parsed) text = Utf8OfBigEndianUnits(it->second.data, *units);
      }
      if (!parsed) {
        status = ERROR_INVALID_PARAMETER;
      } else {
        // The text and the player ids are copied out of the blocks by now, so nothing read under
        // the lock is used after it is released.
        lock.unlock();
        status = zorn::xapi::BrokerInviteRequest(static_cast<OVERLAPPED*>(overlapped), players, text);
        lock.lock();
      }
    } else {
      QueuePending(static_cast<OVERLAPPED*>(overlapped), {});
      status = ERROR_IO_PENDING;
    }
  }
  if (component == kXmsgStringApp && message == kXmsgStringVerify) {
    std::function<void()> onSuccess;
    status = StartStringVerify(record, static_cast<OVERLAPPED*>(overlapped), onSuccess);
    // Only a request that passed the checks is queued; a refused one leaves the overlapped
    // untouched.
    if (status == ERROR_IO_PENDING) QueuePending(static_cast<OVERLAPPED*>(overlapped), std::move(onSuccess));
  }
  record.status = status;
  // Last, so the record holds the final status and any achievement pairs copied on the way.
  gMessages.push_back(std::move(record));
  return status;
}

DWORD XStringVerify(DWORD flags, const char* locale, DWORD count, const STRING_DATA* strings,
                    DWORD resultSize, uint32_t resultHandle, OVERLAPPED* overlapped) {
  if (strings == nullptr || count == 0 || overlapped == nullptr || resultSize < kStringVerifyResultBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  (void)locale;  // the service checks every language the same way here
  // Builds the block that StartStringVerify reads: 20 bytes of head and 8 per string, so 36 for
  // two. Bytes not stored below stay 0. The vector may end with this call because the request is
  // read and copied before it returns.
  std::vector<uint8_t> block(20 + size_t(count) * 8, 0);
  StoreBE32(block.data(), flags);
  StoreBE32(block.data() + 8, count);
  StoreBE32(block.data() + 12, resultSize);
  StoreBE32(block.data() + 16, resultHandle);
  for (DWORD i = 0; i < count; ++i) {
    StoreBE16(block.data() + 20 + i * 8, strings[i].wStringSize);
    StoreBE32(block.data() + 20 + i * 8 + 4, strings[i].textHandle);
  }
  return XMsgStartIORequest(kXmsgStringApp, kXmsgStringVerify, overlapped, block.data(), DWORD(block.size()));
}

DWORD XMsgCancelIORequest(void* overlapped, BOOL) {
  // Asked before the lock is taken; only a request the broker does not claim is looked for in the
  // local list.
  if (zorn::xapi::BrokerCancel(static_cast<OVERLAPPED*>(overlapped))) return ERROR_SUCCESS;
  std::lock_guard lock(gMiscMutex);
  auto it = std::find_if(gPendingMessages.begin(), gPendingMessages.end(),
                         [overlapped](const PendingMessageRequest& p) { return p.overlapped == overlapped; });
  // Also the answer for a request that has already finished, since completion removes it from the
  // list.
  if (it == gPendingMessages.end()) return ERROR_NOT_FOUND;
  // The completion step is dropped with the request, so its results are never written. The
  // cancelled status is all the caller sees.
  it->overlapped->Internal = ERROR_CANCELLED;
  it->overlapped->dwExtendedError = ERROR_CANCELLED;
  gPendingMessages.erase(it);
  return ERROR_SUCCESS;
}

void DbgBreakPoint() {
  {
    // Held just for the counter and released before logging.
    std::lock_guard lock(gMiscMutex);
    ++gBreaks;
  }
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  ZORN_LOG(category, spdlog::level::warn, "DbgBreakPoint: the title asked for the debugger; going on");
}

DWORD FscSetCacheElementCount(DWORD, DWORD count) {
  std::lock_guard lock(gMiscMutex);
  // The count is kept for FscCacheElementCount and has no other effect here.
  gCacheElements = count;
  return ERROR_SUCCESS;
}

namespace zorn::xapi {

uint32_t RegisterMessageBlock(const void* data, size_t size) {
  std::lock_guard lock(gMiscMutex);
  uint32_t handle = gNextBlockHandle++;
  // Handle 0 is skipped because requests use it for no block.
  if (handle == 0) handle = gNextBlockHandle++;
  // Null data is stored with size 0, so a lookup that asks for bytes refuses it. The const is cast
  // away because results may be written through the handle; a block named for results has to be
  // writable memory.
  gMessageBlocks[handle] =
      MessageBlock{static_cast<uint8_t*>(const_cast<void*>(data)), data != nullptr ? size : 0};
  return handle;
}

void ReleaseMessageBlock(uint32_t handle) {
  std::lock_guard lock(gMiscMutex);
  gMessageBlocks.erase(handle);
}

// The pointer is used after the lock is released, so the caller must be sure the block stays
// registered and alive meanwhile.
uint8_t* MessageBlockData(uint32_t handle, size_t size) {
  std::lock_guard lock(gMiscMutex);
  const auto it = gMessageBlocks.find(handle);
  if (it == gMessageBlocks.end() || it->second.data == nullptr || it->second.size < size) return nullptr;
  return it->second.data;
}

void QueueMessageCompletion(const MessageCompletion& completion) {
  std::lock_guard lock(gMiscMutex);
  gMessageCompletions.push_back(completion);
}

void SetSessionServiceScripted(bool on) {
  std::lock_guard lock(gMiscMutex);
  gSessionScripted = on;
  // Switching either way restores the default size, so SetScriptedPreStartSize has to be called
  // after this.
  gPreStartBytes = kScriptedPreStartBytes;
}

void SetScriptedPreStartSize(DWORD bytes) {
  std::lock_guard lock(gMiscMutex);
  gPreStartBytes = bytes;
}

bool WriteMessageBlock(uint32_t handle, const void* bytes, size_t n) {
  std::lock_guard lock(gMiscMutex);
  const auto it = gMessageBlocks.find(handle);
  // All or nothing: a block too small for n bytes is left unchanged.
  if (it == gMessageBlocks.end() || it->second.size < n) return false;
  std::memcpy(it->second.data, bytes, n);
  return true;
}

size_t OpenSessionHandleCount() {
  std::lock_guard lock(gMiscMutex);
  return gSessionHandles.size();
}

void ScriptedSessionIdentity(int32_t handle, uint8_t out[kSessionIdentityBytes]) {
  std::memset(out, 0, kSessionIdentityBytes);
  // Session id: a service mark and the handle; key: the handle's bytes
  // spread over 16 bytes.
  out[0] = 0x5E;
  // The handle makes the id differ from session to session, and the same handle gives the same
  // identity each time while the title's address is unchanged.
  StoreBE32(out + 4, uint32_t(handle));
  XNADDR title;
  XNetGetTitleXnAddr(&title);
  std::memcpy(out + 8, title.bytes, sizeof(title.bytes));
  // For handle 1 the key runs from 0xC1 to 0xD0; the cast keeps the low byte for large handles.
  for (int i = 0; i < 16; ++i) out[44 + i] = uint8_t(0xC0 + i + handle);
}

// The handle fills the low 32 bits: handle 1 gives 0x4E4F4E4300000001.
uint64_t ScriptedSessionNonce(int32_t handle) { return 0x4E4F4E4300000000ull | uint32_t(handle); }

void PollMessageRequests() {
  std::lock_guard lock(gMiscMutex);
  for (auto it = gPendingMessages.begin(); it != gPendingMessages.end();) {
    // A request queued with 3 polls stays pending for two calls and finishes in the third.
    if (--it->pollsLeft > 0) {
      ++it;
      continue;
    }
    // Results first, then the extended error, and Internal last, so the status leaves
    // ERROR_IO_PENDING only after the rest is written. The step runs under the lock while the list
    // is being walked, so it must neither take gMiscMutex nor queue or cancel a request.
    if (it->result == ERROR_SUCCESS && it->onSuccess) it->onSuccess();
    it->overlapped->dwExtendedError = it->result;
    it->overlapped->Internal = it->result;
    it = gPendingMessages.erase(it);
  }
}

size_t PendingMessageRequestCount() {
  std::lock_guard lock(gMiscMutex);
  return gPendingMessages.size();
}

void SetDeniedTexts(const std::vector<std::string>& texts) {
  std::lock_guard lock(gMiscMutex);
  // Replaces the whole list. Verdicts are worked out when a request starts, so requests already
  // pending keep theirs.
  gDeniedTexts = texts;
}

std::vector<std::string> VerifiedTexts() {
  std::lock_guard lock(gMiscMutex);
  return gVerifiedTexts;
}

bool ReadMessageBlock(uint32_t handle, size_t offset, void* out, size_t size) {
  std::lock_guard lock(gMiscMutex);
  const auto it = gMessageBlocks.find(handle);
  if (it == gMessageBlocks.end() || out == nullptr) return false;
  // Compared in two steps so that offset + size cannot overflow. In a block of 8 bytes, offset 6
  // leaves 2, and a read of 4 is refused.
  if (offset > it->second.size || size > it->second.size - offset) return false;
  std::memcpy(out, it->second.data + offset, size);
  return true;
}

void ResetStringVerifyForTests() {
  std::lock_guard lock(gMiscMutex);
  // The answers in gVerifyAnswers are kept, as registered handles still point at them.
  gDeniedTexts.clear();
  gVerifiedTexts.clear();
}

std::vector<RecordedMessage> RecordedMessages() {
  std::lock_guard lock(gMiscMutex);
  // A copy, so the caller can go through it while new requests are recorded.
  return gMessages;
}

int DbgBreakPointCount() {
  std::lock_guard lock(gMiscMutex);
  return gBreaks;
}

DWORD FscCacheElementCount() {
  std::lock_guard lock(gMiscMutex);
  return gCacheElements;
}

void ResetMiscForTests() {
  std::lock_guard lock(gMiscMutex);
  gMessages.clear();
  // Pending requests are dropped without a completion: their overlapped keep the pending status
  // and no results are written. Registered message blocks stay.
  gPendingMessages.clear();
  gMessageCompletions.clear();
  gBreaks = 0;
  gCacheElements = 0;
  gSessionScripted = false;
  gPreStartBytes = kScriptedPreStartBytes;
  SetScriptedSessions({});
  // The handle counter is not set back, so a handle from before the reset is not given out again
  // right after it.
  gSessionHandles.clear();
}

}  // namespace zorn::xapi
