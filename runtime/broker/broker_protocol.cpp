/*
 * Turns frames into bytes and back, and parses and prints the addresses the broker's programs use.
 * EncodeFrame builds on the Put functions, which append big-endian values. On the receiving side
 * FrameDecoder gathers stream bytes until a whole frame can be cut off, and BrokerReader then
 * walks a body field by field.
 */
#include "runtime/broker/broker_protocol.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>

#include "base/blob.h"

namespace broker {

bool ResolveHostPort(const std::string& text, bool portZero, uint32_t* address, uint16_t* port,
                     std::string* error) {
  const size_t colon = text.rfind(':');
  // Without a colon both parts stay empty, and the check below refuses them together with ":80"
  // and "host:".
  const std::string host = colon == std::string::npos ? std::string() : text.substr(0, colon);
  const std::string digits = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  if (host.empty() || digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    *error = "\"" + text + "\" is not HOST:PORT";
    return false;
  }
  // At most five digits reach this point, so the value is at most 99999 and stoul cannot throw;
  // the range check then refuses 65536 and above.
  const unsigned long number = std::stoul(digits);
  if (number > 65535 || (number == 0 && !portZero)) {
    *error = digits + " is not a port (" + (portZero ? "0" : "1") + " to 65535)";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int failed = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (failed != 0 || found == nullptr) {
    *error = "the host \"" + host + "\" has no IPv4 address (" + ::gai_strerror(failed) + ")";
    if (found != nullptr) ::freeaddrinfo(found);
    return false;
  }
  *address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  ::freeaddrinfo(found);
  *port = uint16_t(number);
  return true;
}

std::string AddressText(uint32_t address) {
  // Sixteen bytes hold the longest text, four three-digit numbers with three dots (15), and its
  // terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                address & 255);
  return text;
}

Bytes EncodeFrame(const BrokerFrame& frame) {
  Bytes out;
  // The length leaves out its own four bytes: a 10-byte body gives length 16 and 20 bytes on the
  // wire.
  PutU32(&out, uint32_t(kBrokerHeaderBytes + frame.body.size()));
  out.push_back(uint8_t(frame.op >> 8));
  out.push_back(uint8_t(frame.op));
  PutU32(&out, frame.requestId);
  out.insert(out.end(), frame.body.begin(), frame.body.end());
  return out;
}

void FrameDecoder::Append(const uint8_t* bytes, size_t n) {
  if (!broken_ && n != 0) pending_.insert(pending_.end(), bytes, bytes + n);
}

int FrameDecoder::Next(BrokerFrame* out) {
  if (broken_) return -1;
  if (pending_.size() < 4) return 0;
  const uint32_t length = LoadBE32(pending_.data());
  // The length is judged before its bytes arrive, so an oversized frame is refused at once and not
  // collected. The next frame's start can't be found after a bad length, hence the lasting broken
  // state.
  if (length < kBrokerHeaderBytes || length > kBrokerMaxFrameBytes) {
    broken_ = true;
    pending_.clear();
    return -1;
  }
  // At least four bytes are pending here, so the subtraction cannot wrap.
  if (pending_.size() - 4 < length) return 0;
  out->op = uint16_t((pending_[4] << 8) | pending_[5]);
  out->requestId = LoadBE32(pending_.data() + 6);
  // The body starts at byte 10, after length, operation and request id; with length 6 both ends
  // meet and it is empty.
  out->body.assign(pending_.begin() + 4 + kBrokerHeaderBytes, pending_.begin() + 4 + length);
  pending_.erase(pending_.begin(), pending_.begin() + 4 + length);
  return 1;
}

bool BrokerReader::U8(uint8_t* v) { return Raw(v, 1); }

bool BrokerReader::U32(uint32_t* v) {
  uint8_t b[4];
  if (!Raw(b, 4)) return false;
  *v = LoadBE32(b);
  return true;
}

bool BrokerReader::U64(uint64_t* v) {
  uint8_t b[8];
  if (!Raw(b, 8)) return false;
  *v = LoadBE64(b);
  return true;
}

bool BrokerReader::Raw(uint8_t* out, size_t n) {
  // at_ never passes size_, so this form cannot wrap where at_ + n could. A failed read copies
  // nothing and leaves the position as it was.
  if (n > size_ - at_) return false;
  for (size_t i = 0; i < n; ++i) out[i] = data_[at_ + i];
  at_ += n;
  return true;
}

void PutU8(Bytes* b, uint8_t v) { b->push_back(v); }
void PutU32(Bytes* b, uint32_t v) {
  // The shift is signed so that the loop can end at -8; 0x01020304 is appended as 1, 2, 3, 4.
  for (int s = 24; s >= 0; s -= 8) b->push_back(uint8_t(v >> s));
}
void PutU64(Bytes* b, uint64_t v) {
  PutU32(b, uint32_t(v >> 32));
  PutU32(b, uint32_t(v));
}
void PutRaw(Bytes* b, const uint8_t* data, size_t n) {
  if (n != 0) b->insert(b->end(), data, data + n);
}

}  // namespace broker
