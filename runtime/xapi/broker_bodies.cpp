#include "runtime/xapi/detail/broker_bodies.h"

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xstring_verify.h"

namespace zorn::xapi::broker_bodies {

using broker::Bytes;

// A property's value as the broker keeps it: 4 or 8 big-endian bytes for
// the numbers, the data (named by a message-block handle) for text and
// blocks. False for a type without a form or data that cannot be read.
bool ExportedValue(const uint8_t* p, Bytes* value) {
  const uint8_t type = p[8];
  switch (type) {
    case kPlatformTypeInt32:
    case kPlatformTypeFloat:
      value->assign(p + 16, p + 20);
      return true;
    case kPlatformTypeInt64:
    case kPlatformTypeDouble:
    case kPlatformTypeValue64:
      value->assign(p + 16, p + 24);
      return true;
    case kPlatformTypeText:
    case kPlatformTypeBlock: {
      const uint32_t length = LoadBE32(p + 16);
      if (length > kMostValueBytes) return false;
      value->resize(length);
      return length == 0 || zorn::xapi::ReadMessageBlock(LoadBE32(p + 20), 0, value->data(), length);
    }
    default:
      return false;
  }
}

// A property the broker answers (it keeps the bytes only): the type its id
// names in its top four bits, a block when the bytes do not fit that type.
zorn::xapi::ScriptedProperty ImportedProperty(uint32_t id, Bytes value) {
  zorn::xapi::ScriptedProperty p;
  p.id = id;
  p.type = uint8_t(id >> 28);
  if ((p.type == kPlatformTypeInt32 || p.type == kPlatformTypeFloat) && value.size() == 4) {
    p.bits = LoadBE32(value.data());
  } else if ((p.type == kPlatformTypeInt64 || p.type == kPlatformTypeDouble ||
              p.type == kPlatformTypeValue64) &&
             value.size() == 8) {
    p.bits = LoadBE64(value.data());
  } else if (p.type == kPlatformTypeText && value.size() % 2 == 0) {
    p.data = std::move(value);
  } else {
    p.type = kPlatformTypeBlock;
    p.data = std::move(value);
  }
  return p;
}

// The broker's search entries as the sessions of a results block; false
// when its answer does not parse.
bool DecodeSearchEntries(const Bytes& reply, std::vector<zorn::xapi::ScriptedSession>* out) {
  constexpr size_t kLeastEntry = 8 + 36 + 16 + 16 + 8;
  broker::BrokerReader r(reply);
  uint32_t n = 0;
  if (!r.U32(&n) || n > r.Left() / kLeastEntry) return false;
  out->assign(n, {});
  for (zorn::xapi::ScriptedSession& s : *out) {
    uint32_t publicSlots = 0, privateSlots = 0, contexts = 0, properties = 0;
    if (!r.Raw(s.id, 8) || !r.Raw(s.host, 36) || !r.Raw(s.key, 16) || !r.U32(&publicSlots) ||
        !r.U32(&privateSlots) || !r.U32(&s.filledPublic) || !r.U32(&s.filledPrivate) || !r.U32(&contexts) ||
        contexts > r.Left() / 8)
      return false;
    s.openPublic = publicSlots > s.filledPublic ? publicSlots - s.filledPublic : 0;
    s.openPrivate = privateSlots > s.filledPrivate ? privateSlots - s.filledPrivate : 0;
    s.contexts.resize(contexts);
    for (auto& c : s.contexts) r.U32(&c.first), r.U32(&c.second);
    if (!r.U32(&properties) || properties > r.Left() / 8) return false;
    for (uint32_t i = 0; i < properties; ++i) {
      uint32_t id = 0, length = 0;
      if (!r.U32(&id) || !r.U32(&length) || length > r.Left()) return false;
      Bytes value(length);
      r.Raw(value.data(), length);
      s.properties.push_back(ImportedProperty(id, std::move(value)));
    }
  }
  return r.Left() == 0;
}

// Writes a search's answer into the caller's buffer as the platform's
// results block, cut to the size it gave.
std::function<void(const Bytes&)> SearchResultsWriter(uint32_t bufferSize, uint32_t bufferHandle) {
  return [bufferSize, bufferHandle](const Bytes& reply) {
    const std::vector<uint8_t> results = zorn::xapi::BrokerSearchResults(reply, bufferSize);
    if (!results.empty()) zorn::xapi::WriteMessageBlock(bufferHandle, results.data(), results.size());
  };
}

// The filter search's block {query, user, most results, u16 property
// count, u16 context count, the two arrays' handles, size, buffer, user
// count} as the broker's request; false when a filter cannot be read.
bool FilterSearchBody(const uint8_t* block, Bytes* body) {
  const uint32_t most = LoadBE32(block + 8);
  const uint32_t propertyCount = LoadBE16(block + 12), contextCount = LoadBE16(block + 14);
  if (propertyCount > kMostFilters || contextCount > kMostFilters) return false;
  std::vector<uint8_t> properties(size_t(propertyCount) * kPlatformPropertyBytes);
  std::vector<uint8_t> contexts(size_t(contextCount) * kPlatformContextBytes);
  if (!properties.empty() &&
      !zorn::xapi::ReadMessageBlock(LoadBE32(block + 16), 0, properties.data(), properties.size()))
    return false;
  if (!contexts.empty() &&
      !zorn::xapi::ReadMessageBlock(LoadBE32(block + 20), 0, contexts.data(), contexts.size()))
    return false;
  broker::PutU32(body, most);
  broker::PutU32(body, contextCount);
  broker::PutRaw(body, contexts.data(), contexts.size());  // id and value words, as sent
  broker::PutU32(body, propertyCount);
  for (uint32_t i = 0; i < propertyCount; ++i) {
    const uint8_t* p = properties.data() + size_t(i) * kPlatformPropertyBytes;
    Bytes value;
    if (!ExportedValue(p, &value)) return false;
    broker::PutU32(body, LoadBE32(p));
    broker::PutU32(body, uint32_t(value.size()));
    broker::PutRaw(body, value.data(), value.size());
  }
  return true;
}

// The statistics write's views {view id, property count, the properties'
// handle} after the session's id and the user; false when one cannot be
// read.
bool StatsWriteBody(const uint8_t* block, DWORD size, Bytes* body) {
  const uint32_t views = LoadBE32(block + 12);
  if (views == 0 || views > kMostStatsViews || uint64_t(size) < 16 + uint64_t(views) * 12) return false;
  broker::PutRaw(body, block + 4, 8);  // the user's id
  broker::PutU32(body, views);
  for (uint32_t v = 0; v < views; ++v) {
    const uint8_t* view = block + 16 + v * 12;
    const uint32_t count = LoadBE32(view + 4);
    if (count > kMostFilters) return false;
    std::vector<uint8_t> properties(size_t(count) * kPlatformPropertyBytes);
    if (count != 0 &&
        !zorn::xapi::ReadMessageBlock(LoadBE32(view + 8), 0, properties.data(), properties.size()))
      return false;
    broker::PutU32(body, LoadBE32(view));
    broker::PutU32(body, count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = properties.data() + size_t(i) * kPlatformPropertyBytes;
      Bytes value;
      if (!ExportedValue(p, &value)) return false;
      const uint32_t column = LoadBE32(p) & 0xFFFF;  // a statistics column's id is 16 bits
      broker::PutU8(body, uint8_t(column >> 8));
      broker::PutU8(body, uint8_t(column));
      broker::PutU8(body, p[8]);
      broker::PutU32(body, uint32_t(value.size()));
      broker::PutRaw(body, value.data(), value.size());
    }
  }
  return true;
}

}  // namespace zorn::xapi::broker_bodies
