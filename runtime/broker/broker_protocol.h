// The session broker's wire format (ours): frames of a big-endian u32
// length of what follows, a u16 operation, a u32 request id and the body.
// A reply carries the request's operation with kBrokerReplyBit and the
// request id; its body starts with a u32 status (0, or the platform code).
// Bodies are read through BrokerReader, which never reads past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace broker {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kBrokerHeaderBytes = 6;  // operation and request id
// The largest frame accepted (a search answer of every session fits).
inline constexpr uint32_t kBrokerMaxFrameBytes = 64 * 1024;
inline constexpr uint16_t kBrokerReplyBit = 0x8000;

enum BrokerOp : uint16_t {
  kOpHello = 1,
  kOpCreate = 2,
  kOpDelete = 3,
  kOpJoin = 4,
  kOpLeave = 5,
  kOpStart = 6,
  kOpEnd = 7,
  kOpModify = 8,
  kOpSearch = 9,
  kOpQosListen = 10,
  kOpQosLookup = 11,
  kOpHostChange = 12,
  // Tests: {u32 count, u32 code}: the next `count` requests (of any
  // client, the script's own excepted) fail with `code`.
  kOpScriptFail = 13,
  // {u32 count, count session ids} -> the known ones among them, as a
  // search answers them (any host's, filled or not).
  kOpSearchByIds = 14,
  // {session id}: the session is told its start is near; nothing answered.
  kOpPreStart = 15,
};

struct BrokerFrame {
  uint16_t op = 0;
  uint32_t requestId = 0;
  Bytes body;
};

Bytes EncodeFrame(const BrokerFrame& frame);

// Collects a stream's bytes and cuts whole frames from it.
class FrameDecoder {
 public:
  void Append(const uint8_t* bytes, size_t n);
  // 1: a frame into *out; 0: more bytes needed; -1: the stream is broken (a
  // length below the header or above the limit) and stays broken.
  int Next(BrokerFrame* out);

 private:
  Bytes pending_;
  bool broken_ = false;
};

class BrokerReader {
 public:
  BrokerReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit BrokerReader(const Bytes& b) : BrokerReader(b.data(), b.size()) {}
  bool U8(uint8_t* v);
  bool U32(uint32_t* v);
  bool U64(uint64_t* v);
  bool Raw(uint8_t* out, size_t n);
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void PutU8(Bytes* b, uint8_t v);
void PutU32(Bytes* b, uint32_t v);
void PutU64(Bytes* b, uint64_t v);
void PutRaw(Bytes* b, const uint8_t* data, size_t n);

}  // namespace broker
