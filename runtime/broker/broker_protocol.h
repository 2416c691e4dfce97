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

// Whose requests a scripted failure fails (kOpScriptFail's last word).
inline constexpr uint32_t kScriptAnyClient = 0;
inline constexpr uint32_t kScriptOwnClient = 1;

enum BrokerOp : uint16_t {
  // {u64 user, u8 name length, name, u32 IPv4 address, 36-byte address
  // block} -> {u32 IPv4 address}: the address the broker knows the console
  // by and gives its peers (the one its connection comes from; on the
  // loopback the console's own loopback address). The block is the
  // console's own machine's address, that address, the console's port base
  // and its identity's fingerprint (put in by the broker from the identity
  // the channel proved): consoles behind one address keep apart by it.
  kOpHello = 1,
  kOpCreate = 2,
  kOpDelete = 3,
  kOpJoin = 4,
  kOpLeave = 5,
  kOpStart = 6,
  kOpEnd = 7,
  kOpModify = 8,
  // {u32 most results[, u32 n, n contexts {u32 id, u32 value}, u32 n, n
  // properties {u32 id, u32 length, bytes}]} -> {u32 n, n entries}: others'
  // sessions with a filled slot whose host user has every context and
  // property asked for with equal values. An entry (searches by id too):
  // id (8), host block (36), key (16), public and private slots and their
  // fills (4 x u32), the host user's contexts {u32 n, {id, value}} and
  // properties {u32 n, {u32 id, u32 length, bytes}}, with the host's name
  // (its hello's, UTF-16BE) as the platform's host-name property after the
  // host user's own.
  kOpSearch = 9,
  kOpQosListen = 10,
  kOpQosLookup = 11,
  kOpHostChange = 12,
  // Tests: {u32 count, u32 code[, u32 op[, u32 whose]]}: the next `count`
  // requests (the scripts, the hello and the notices nobody waits for, a
  // user's context and property, a key's QoS data, the consoles' list and
  // the ask for invites, excepted) of kind `op` (of any kind without it, or with 0) fail with
  // `code`: those of any client (`whose` kScriptAnyClient or absent), or
  // only those of the client that sent the script (kScriptOwnClient: two
  // consoles that reach the same request together cannot take each
  // other's failure). The others are answered as usual.
  kOpScriptFail = 13,
  // {u32 count, count session ids} -> the known ones among them, as a
  // search answers them (any host's, filled or not).
  kOpSearchByIds = 14,
  // {session id}: the session is told its start is near; nothing answered.
  kOpPreStart = 15,
  // {u32 user, u32 context id, u32 value}: a local user's context, which
  // the sessions that user hosts are searched by. Nothing answered.
  kOpUserContext = 16,
  // {u32 user, u32 property id, u32 n, n bytes}: a local user's property,
  // likewise. Nothing answered.
  kOpUserProperty = 17,
  // {session id, u64 user, u32 views, views of {u32 view, u32 n, n columns
  // of {u16 id, u8 type, u32 length, bytes}}}: the user's row of each view
  // gets these columns. A session writes its increments: an integer column
  // (type 1, 4 bytes; type 2, 8 bytes) adds what each session wrote, the
  // session's later write of it replacing its own earlier part (the session
  // counts once); any other column is replaced. Only the user's own console
  // writes its rows, once the session's host took the user in; another
  // user's row is answered as written and not kept.
  kOpStatsWrite = 18,
  // {u32 view, u32 n, n u16 column ids, u32 users, u64 ids} -> {u32 rows
  // of the view, u32 n, n rows of {u64 user, u32 rank (0: none), u8 name
  // length, name, u32 columns, columns as written}}.
  kOpStatsRead = 19,
  // {u32 n, n u64 ids} -> {u32 n, n of {u64 id, u8 online, session id (8;
  // zero: in none)}}.
  kOpPresence = 20,
  // {} -> {u32 n, n of {u32 IPv4 address, 36-byte address block, u64
  // player, 32-byte identity, u32 m, m of {session id, u8 both in}}}: the
  // consoles connected now, and the sessions the broker vouches for each
  // with the asking console in.
  kOpInstances = 21,
  // Tests: {u32 count}: the next `count` requests are held (never
  // answered), as a service that does not answer.
  kOpScriptHold = 22,
  // {u32 view, u32 n, n u16 column ids, u8 around a user, u64 first rank
  // or the user, u32 count} -> as kOpStatsRead: `count` rows of the view
  // from that rank on, or with the user's row in their middle.
  kOpStatsEnumerate = 23,
  // {session id, u32 n, n u64 players, u8 text length, text} -> {}: the
  // session's host invites the named players to it; each invite waits for
  // its player's own console (kOpInvites). Refused for a session the sender
  // does not host, a player the broker never registered, the sender's own
  // player.
  kOpInviteSend = 24,
  // {} -> {u32 n, n of {u64 from, u8 name length, name, session id (8), u8
  // text length, text}}: the invites that wait for the asking console's own
  // player (its hello's), each answered once; one whose session went is
  // dropped.
  kOpInvites = 25,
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

// "HOST:PORT" (a host name or a dotted IPv4 address; a port within 1..65535,
// or 0 as well with `portZero`): the host's IPv4 address (host order) and
// the port. False, with what is wrong in `*error`, for text of another form
// or a name that does not resolve to an IPv4 address.
bool ResolveHostPort(const std::string& text, bool portZero, uint32_t* address, uint16_t* port,
                     std::string* error);
// The address as dotted text.
std::string AddressText(uint32_t address);
// 127.0.0.0/8.
inline bool IsLoopbackAddress(uint32_t address) { return address >> 24 == 127; }

void PutU8(Bytes* b, uint8_t v);
void PutU32(Bytes* b, uint32_t v);
void PutU64(Bytes* b, uint64_t v);
void PutRaw(Bytes* b, const uint8_t* data, size_t n);

}  // namespace broker
