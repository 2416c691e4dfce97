/*
 * Opens a blocking IPv4 connection, runs the channel's handshake on it and then trades sealed
 * frames for replies. A constructor reports no error: when parsing, connecting or the handshake
 * fails, fd_ stays or becomes -1, and ok() and later sends return false. Call goes through
 * Exchange, which sends with SendFrame and then alternates channel_->Next with ReadSome until a
 * reply or the deadline.
 */
#include "runtime/broker/broker_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace broker {

BrokerLine::BrokerLine(const std::string& hostPort, int timeoutMs, const ChannelIdentity* identity)
    : timeout_(timeoutMs), identity_(identity != nullptr ? *identity : NewChannelIdentity()) {
  // Each early return leaves fd_ at -1, so a malformed text gives a line whose ok() is false.
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos) return;
  in_addr address{};
  if (::inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &address) != 1) return;
  char* end = nullptr;
  const unsigned long port = std::strtoul(hostPort.c_str() + colon + 1, &end, 10);
  // With "80x" the parse stops at x, not at the terminator, and the line stays closed; an empty
  // port leaves end at its start.
  if (end == hostPort.c_str() + colon + 1 || *end != '\0' || port == 0 || port > 0xFFFF) return;
  Connect(ntohl(address.s_addr), uint16_t(port));
}

BrokerLine::BrokerLine(uint16_t port, int timeoutMs, const ChannelIdentity* identity)
    : timeout_(timeoutMs), identity_(identity != nullptr ? *identity : NewChannelIdentity()) {
  Connect(INADDR_LOOPBACK, port);
}

BrokerLine::~BrokerLine() { Close(); }

void BrokerLine::Connect(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
  if (fd_ < 0) return;
  channel_ = std::make_unique<SecureChannel>(true, identity_);
  const Bytes hello = channel_->Start();
  // One deadline covers the whole handshake, so a peer that sends it in small pieces cannot
  // stretch the wait.
  const Clock::time_point deadline = Clock::now() + timeout_;
  if (!SendRaw(hello.data(), hello.size())) return Close();
  while (!channel_->Established())
    if (!ReadSome(deadline)) return Close();
}

bool BrokerLine::ReadSome(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A negative wait would make poll block without limit, so a passed deadline has to end here.
  if (left <= 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, int(left)) <= 0) return false;
  uint8_t buffer[4096];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  Bytes answer;
  if (!channel_->Append(buffer, size_t(n), &answer)) return false;
  // While the handshake runs, the bytes taken in may call for an answer, which must go out before
  // the peer can continue.
  return answer.empty() || SendRaw(answer.data(), answer.size());
}

bool BrokerLine::SendFrame(const BrokerFrame& frame) {
  if (!ok()) return false;
  const Bytes wire = channel_->Seal(frame);
  return !wire.empty() && SendRaw(wire.data(), wire.size());
}

void BrokerLine::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A partial send counts as failure. MSG_NOSIGNAL turns a closed peer into an error return where
// SIGPIPE would end the process.
bool BrokerLine::SendRaw(const uint8_t* bytes, size_t n) {
  return fd_ >= 0 && ::send(fd_, bytes, n, MSG_NOSIGNAL) == ssize_t(n);
}

bool BrokerLine::Exchange(uint16_t op, const Bytes& body, BrokerFrame* reply) {
  if (!SendFrame({op, ++id_, body})) return false;
  const Clock::time_point deadline = Clock::now() + timeout_;
  for (;;) {
    // Buffered frames are taken before the socket is read: one read can bring several, and waiting
    // first could time out with the reply already here.
    const int next = channel_->Next(reply);
    if (next == 1 && (reply->op & kBrokerReplyBit) != 0) return true;
    if (next == 1) continue;  // a notice for nobody here
    if (next < 0) return false;
    if (!ReadSome(deadline)) return false;
  }
}

Bytes BrokerLine::Call(uint16_t op, const Bytes& body) {
  BrokerFrame reply;
  // For op 9 the reply must carry 0x8009 and the latest id. A late reply to an earlier, timed-out
  // request has an older id, so it is used up and this call returns empty.
  if (!Exchange(op, body, &reply) || reply.op != (op | kBrokerReplyBit) || reply.requestId != id_) return {};
  return reply.body;
}

}  // namespace broker
