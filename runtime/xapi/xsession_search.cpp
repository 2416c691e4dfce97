/*
 * Builds the request messages for session searches and, on the other end, answers such messages
 * from a scripted list of sessions. Each search call checks its arguments, then the size of the
 * result buffer, then packs its arguments big-endian into a block and hands it to
 * XMsgStartIORequest. ScriptedSearchResults reads the same blocks back at the same offsets, picks
 * the matching sessions and has WriteSessionSearchResults lay them out within the size the message
 * carries. A change to a block's layout therefore has to be made on both sides.
 */
#include "runtime/xapi/xsession_search.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/blob.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"

namespace {

// Guards gSessions, which is replaced whole and copied out whole, so no reference into it outlives
// the lock.
std::mutex gSearchMutex;
std::vector<zorn::xapi::ScriptedSession> gSessions;

DWORD SendSearch(DWORD message, std::vector<uint8_t>& block, OVERLAPPED* overlapped) {
  return XMsgStartIORequest(kXmsgUserApp, message, overlapped, block.data(), DWORD(block.size()));
}

// The size check every search makes before anything is sent.
bool SearchBufferTooSmall(DWORD needed, DWORD* size, uint32_t bufferHandle) {
  // A zero handle asks for the size: even a *size of 1334, enough for one result (8 + 1326), is
  // then refused and overwritten with the need. On success *size stays as the caller gave it, and
  // that possibly larger value goes into the message.
  if (*size >= needed && bufferHandle != 0) return false;
  *size = needed;
  return true;
}

bool SessionMatches(const zorn::xapi::ScriptedSession& s, const std::vector<uint8_t>& properties,
                    const std::vector<uint8_t>& contexts) {
  // A session with no filled slot is passed over even when the search has no filters; any other
  // session matches an empty filter list, since both loops below are then skipped.
  if (s.filledPublic == 0 && s.filledPrivate == 0) return false;
  for (size_t c = 0; c + kPlatformContextBytes <= contexts.size(); c += kPlatformContextBytes) {
    const uint32_t id = LoadBE32(contexts.data() + c);
    const uint32_t value = LoadBE32(contexts.data() + c + 4);
    if (std::none_of(s.contexts.begin(), s.contexts.end(),
                     [&](const auto& have) { return have.first == id && have.second == value; }))
      return false;
  }
  for (size_t p = 0; p + kPlatformPropertyBytes <= properties.size(); p += kPlatformPropertyBytes) {
    const uint8_t* f = properties.data() + p;
    const uint32_t id = LoadBE32(f);
    const uint8_t type = f[8];
    std::vector<uint8_t> data;
    // Each filter fills either data or bits and leaves the other empty or zero. The comparison
    // below checks both, so a scripted text or block property has to keep bits at 0 to be found.
    uint64_t bits = 0;
    if (type == kPlatformTypeText || type == kPlatformTypeBlock) {
      const uint32_t length = LoadBE32(f + 16);  // a filter's data: bytes as the caller stored them
      data.resize(length);
      if (length > 0xFFFF || !zorn::xapi::ReadMessageBlock(LoadBE32(f + 20), 0, data.data(), length))
        return false;
    } else if (type == kPlatformTypeInt32 || type == kPlatformTypeFloat) {
      // Compared with all 64 bits of the scripted value, whose upper half must therefore be zero
      // for these types. Floats match by bit pattern, so 0.0 and -0.0 differ.
      bits = LoadBE32(f + 16);
    } else {
      bits = LoadBE64(f + 16);
    }
    // The sizes are compared before std::equal, which would otherwise read past the end of a
    // shorter have.data. For numeric types both sizes are 0 and the bits decide.
    if (std::none_of(s.properties.begin(), s.properties.end(), [&](const zorn::xapi::ScriptedProperty& have) {
          return have.id == id && have.type == type && have.bits == bits &&
                 zorn::xapi::PropertyDataBytes(have) == data.size() &&
                 std::equal(data.begin(), data.end(), have.data.begin());
        }))
      return false;
  }
  return true;
}

}  // namespace

DWORD XSessionSearch(DWORD queryNumber, DWORD userIndex, DWORD maxResults, DWORD userCount,
                     WORD propertyCount, WORD contextCount, uint32_t propertiesHandle,
                     uint32_t contextsHandle, DWORD* size, uint32_t bufferHandle, OVERLAPPED* overlapped) {
  // The limit of 0xFFFF results also keeps the size computation within 32 bits: 8 + 65535 * 1326
  // is 86899418. The null test has to precede the buffer check, which reads and writes *size.
  if (size == nullptr || maxResults == 0 || maxResults > 0xFFFF ||
      (propertyCount != 0 && propertiesHandle == 0) || (contextCount != 0 && contextsHandle == 0))
    return ERROR_INVALID_PARAMETER;
  if (SearchBufferTooSmall(SessionSearchBytes(maxResults), size, bufferHandle))
    return ERROR_INSUFFICIENT_BUFFER;
  // The scripted service reads the result limit at 8, the filter counts at 12 and 14, their
  // handles at 16 and 20 and the buffer size at 24.
  std::vector<uint8_t> block(36);
  StoreBE32(block.data(), queryNumber);
  StoreBE32(block.data() + 4, userIndex);
  StoreBE32(block.data() + 8, maxResults);
  StoreBE16(block.data() + 12, propertyCount);
  StoreBE16(block.data() + 14, contextCount);
  StoreBE32(block.data() + 16, propertiesHandle);
  StoreBE32(block.data() + 20, contextsHandle);
  StoreBE32(block.data() + 24, *size);
  StoreBE32(block.data() + 28, bufferHandle);
  StoreBE32(block.data() + 32, userCount);
  return SendSearch(kXmsgSessionSearch, block, overlapped);
}

DWORD XSessionSearchById(const uint8_t sessionId[8], DWORD userIndex, DWORD* size, uint32_t bufferHandle,
                         OVERLAPPED* overlapped) {
  if (size == nullptr || sessionId == nullptr) return ERROR_INVALID_PARAMETER;
  if (SearchBufferTooSmall(SessionSearchBytes(1), size, bufferHandle)) return ERROR_INSUFFICIENT_BUFFER;
  std::vector<uint8_t> block(20);
  StoreBE32(block.data(), userIndex);
  // The id travels as raw bytes with no byte swap, because the scripted service compares ids with
  // memcmp.
  std::memcpy(block.data() + 4, sessionId, 8);
  StoreBE32(block.data() + 12, *size);
  StoreBE32(block.data() + 16, bufferHandle);
  return SendSearch(kXmsgSessionSearchById, block, overlapped);
}

DWORD XSessionSearchByIds(DWORD count, const uint8_t* sessionIds, DWORD userIndex, DWORD* size,
                          uint32_t bufferHandle, OVERLAPPED* overlapped) {
  if (size == nullptr || sessionIds == nullptr || count == 0 || count > 0xFFFF)
    return ERROR_INVALID_PARAMETER;
  if (SearchBufferTooSmall(SessionSearchBytes(count), size, bufferHandle)) return ERROR_INSUFFICIENT_BUFFER;
  // 16 fixed bytes, then the ids: three ids make a block of 40 bytes.
  std::vector<uint8_t> block(16 + size_t(count) * 8);
  StoreBE32(block.data(), count);
  StoreBE32(block.data() + 4, userIndex);
  StoreBE32(block.data() + 8, *size);
  StoreBE32(block.data() + 12, bufferHandle);
  std::memcpy(block.data() + 16, sessionIds, size_t(count) * 8);
  return SendSearch(kXmsgSessionSearchByIds, block, overlapped);
}

namespace zorn::xapi {

size_t PropertyDataBytes(const ScriptedProperty& p) {
  return p.type == kPlatformTypeText || p.type == kPlatformTypeBlock ? p.data.size() : 0;
}

// `out` must already reach past both the 16 bytes at `at` and the data at `tail`; nothing here
// grows it. Bytes 1 to 7 after the type are left as they were.
size_t StorePropertyValue(std::vector<uint8_t>& out, size_t at, const ScriptedProperty& p, size_t tail) {
  uint8_t* value = out.data() + at;
  value[0] = p.type;
  if (p.type == kPlatformTypeText || p.type == kPlatformTypeBlock) {
    // Text is counted in UTF-16 units, so 10 bytes of data store a length of 5, while the returned
    // offset still advances by 10.
    StoreBE32(value + 8, uint32_t(p.type == kPlatformTypeText ? p.data.size() / 2 : p.data.size()));
    StoreBE32(value + 12, uint32_t(tail));
    std::copy(p.data.begin(), p.data.end(), out.begin() + long(tail));
    return tail + p.data.size();
  }
  if (p.type == kPlatformTypeInt32 || p.type == kPlatformTypeFloat) {
    StoreBE32(value + 8, uint32_t(p.bits));
  } else {
    StoreBE64(value + 8, p.bits);
  }
  return tail;
}

// Works in two passes: the first finds how many sessions fit and the exact size, the second writes
// them. Both must count the same bytes per session, or the second would write outside the block.
std::vector<uint8_t> WriteSessionSearchResults(const std::vector<ScriptedSession>& sessions, size_t size) {
  if (size < kSessionSearchHeaderBytes) return {};
  // Records first, then each record's properties, contexts and data.
  size_t fit = 0;
  size_t used = kSessionSearchHeaderBytes;
  for (const ScriptedSession& s : sessions) {
    size_t need = kSessionSearchRecordBytes + s.properties.size() * kPlatformPropertyBytes +
                  s.contexts.size() * kPlatformContextBytes;
    for (const ScriptedProperty& p : s.properties) need += PropertyDataBytes(p);
    // Stops at the first session that does not fit, even if a later one is smaller, because the
    // second pass takes the first `fit` sessions in order.
    if (used + need > size) break;
    used += need;
    ++fit;
  }
  std::vector<uint8_t> out(used, 0);
  StoreBE32(out.data(), uint32_t(fit));
  StoreBE32(out.data() + 4, kSessionSearchHeaderBytes);
  // The variable part starts after all the records. With one session holding one context and one
  // text property of 10 bytes, the properties lie at 100, the contexts at 124 and the text at 132,
  // and the block ends at 142.
  size_t tail = kSessionSearchHeaderBytes + fit * kSessionSearchRecordBytes;
  for (size_t i = 0; i < fit; ++i) {
    const ScriptedSession& s = sessions[i];
    uint8_t* r = out.data() + kSessionSearchHeaderBytes + i * kSessionSearchRecordBytes;
    std::memcpy(r, s.id, 8);
    std::memcpy(r + 8, s.host, 36);
    std::memcpy(r + 44, s.key, 16);
    StoreBE32(r + 60, s.openPublic);
    StoreBE32(r + 64, s.openPrivate);
    StoreBE32(r + 68, s.filledPublic);
    StoreBE32(r + 72, s.filledPrivate);
    StoreBE32(r + 76, uint32_t(s.properties.size()));
    StoreBE32(r + 80, uint32_t(s.contexts.size()));
    const size_t properties = tail;
    const size_t contexts = properties + s.properties.size() * kPlatformPropertyBytes;
    StoreBE32(r + 84, uint32_t(properties));
    StoreBE32(r + 88, uint32_t(contexts));
    // From here `tail` is where the next property data goes. Each StorePropertyValue call moves it
    // on, and the next session's properties start where it ends.
    tail = contexts + s.contexts.size() * kPlatformContextBytes;
    for (size_t c = 0; c < s.contexts.size(); ++c) {
      StoreBE32(out.data() + contexts + c * 8, s.contexts[c].first);
      StoreBE32(out.data() + contexts + c * 8 + 4, s.contexts[c].second);
    }
    for (size_t p = 0; p < s.properties.size(); ++p) {
      const ScriptedProperty& prop = s.properties[p];
      const size_t e = properties + p * kPlatformPropertyBytes;
      StoreBE32(out.data() + e, prop.id);
      // Passing e + 8 puts the type at byte 8 of the property record and the value, or the length
      // and data offset, at 16.
      tail = StorePropertyValue(out, e + 8, prop, tail);
    }
  }
  return out;
}

void SetScriptedSessions(const std::vector<ScriptedSession>& sessions) {
  std::lock_guard lock(gSearchMutex);
  gSessions = sessions;
}

std::vector<uint8_t> ScriptedSearchResults(DWORD message, const std::vector<uint8_t>& block) {
  std::vector<ScriptedSession> sessions;
  {
    std::lock_guard lock(gSearchMutex);
    // Searching a copy lets ReadMessageBlock run without this lock held and keeps one search on
    // one consistent list.
    sessions = gSessions;
  }
  const ByteView view(block);
  std::vector<ScriptedSession> found;
  size_t size = 0;
  // Takes the first session with the id and skips unknown ids. Unlike the filter search it doesn't
  // ask for a filled slot, and an id listed twice gives two results, in the order of the request.
  auto hasId = [&](const uint8_t* id) {
    for (const ScriptedSession& s : sessions) {
      if (std::memcmp(s.id, id, 8) == 0) {
        found.push_back(s);
        return;
      }
    }
  };
  if (message == kXmsgSessionSearch && block.size() >= 36) {
    const uint32_t most = LoadBE32(block.data() + 8);
    std::vector<uint8_t> properties(size_t(LoadBE16(block.data() + 12)) * kPlatformPropertyBytes);
    std::vector<uint8_t> contexts(size_t(LoadBE16(block.data() + 14)) * kPlatformContextBytes);
    // With a count of zero the handle isn't read, so it may be 0. Filters that cannot be read give
    // an empty vector, whereas a search that finds nothing still gives the 8-byte header with a
    // count of 0.
    if (!properties.empty() &&
        !ReadMessageBlock(LoadBE32(block.data() + 16), 0, properties.data(), properties.size()))
      return {};
    if (!contexts.empty() &&
        !ReadMessageBlock(LoadBE32(block.data() + 20), 0, contexts.data(), contexts.size()))
      return {};
    for (const ScriptedSession& s : sessions) {
      // The limit is tested first, so sessions after the last wanted one are not matched, and
      // earlier sessions in the list win.
      if (found.size() < most && SessionMatches(s, properties, contexts)) found.push_back(s);
    }
    size = LoadBE32(block.data() + 24);
  } else if (message == kXmsgSessionSearchById && block.size() >= 20) {
    hasId(block.data() + 4);
    size = LoadBE32(block.data() + 12);
  } else if (message == kXmsgSessionSearchByIds && block.size() >= 16) {
    const uint32_t count = LoadBE32(block.data());
    // The count comes from the message itself, so the ids it promises are checked to lie inside
    // the block before hasId reads them.
    if (!view.Has(16, size_t(count) * 8)) return {};
    for (uint32_t i = 0; i < count; ++i) hasId(block.data() + 16 + i * 8);
    size = LoadBE32(block.data() + 8);
  } else {
    return {};
  }
  return WriteSessionSearchResults(found, size);
}

}  // namespace zorn::xapi
