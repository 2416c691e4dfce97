/*
 * Gives each remote console its own inbox on top of one shared UDP socket. A connection attaches
 * itself to the socket object when built and detaches when destroyed. A receive on one connection
 * first pumps the socket, which sorts waiting datagrams by sender into the inboxes of the attached
 * connections, and then takes the oldest from its own. Sends skip the queue and go straight to the
 * remote endpoint.
 */
#include "online/lockstep/udp_peer_connection.h"

#include <algorithm>

#include "online/online_data.h"

UdpPeerConnection::UdpPeerConnection(UdpPeerSocket* socket, IN_ADDR address, uint16_t port)
    : socket_(socket) {
  remote.address = address;
  remote.port = port;
  if (socket_ != nullptr) socket_->Attach(this);
}

UdpPeerConnection::~UdpPeerConnection() {
  if (socket_ != nullptr) socket_->Detach(this);
}

int32_t UdpPeerConnection::ReceiveDatagram(uint8_t* buffer, uint32_t capacity) {
  if (socket_ != nullptr) socket_->Pump();
  if (inbox.empty()) return 0;
  // The whole entry leaves the inbox even when the buffer is smaller, so the excess is lost: 1200
  // bytes queued with a capacity of 1000 give 1000, and the next call starts on the next datagram.
  const std::vector<uint8_t> d = std::move(inbox.front());
  inbox.pop_front();
  const uint32_t n = std::min<uint32_t>(capacity, uint32_t(d.size()));
  std::copy(d.begin(), d.begin() + n, buffer);
  return int32_t(n);
}

void UdpPeerConnection::SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t) {
  if (socket_ == nullptr) return;
  NetDll_sendto(socket_->handle(), bytes, int(length), &remote);
}

UdpPeerSocket::~UdpPeerSocket() {
  for (UdpPeerConnection* c : connections_) c->lostWord = -1;
  if (socket_ != INVALID_SOCKET) NetDll_closesocket(socket_);
}

bool UdpPeerSocket::Open(IN_ADDR address, uint16_t port) {
  if (socket_ != INVALID_SOCKET) return true;
  socket_ = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
  if (socket_ == INVALID_SOCKET) return false;
  XSOCKADDR_IN local;
  local.address = address;
  local.port = port;
  if (NetDll_bind(socket_, &local) != 0) {
    NetDll_closesocket(socket_);
    // Back to the invalid value, so a later Open can try again and the destructor does not close
    // the handle twice.
    socket_ = INVALID_SOCKET;
    return false;
  }
  return true;
}

void UdpPeerSocket::Pump() {
  if (socket_ == INVALID_SOCKET) return;
  std::vector<uint8_t> buffer(kLockstepReceiveBuffer);
  for (;;) {
    XSOCKADDR_IN from;
    const int n = NetDll_recvfrom(socket_, buffer.data(), int(buffer.size()), &from);
    if (n <= 0) return;
    // Address and port must both match; of two connections with the same endpoint, only the one
    // attached first gets the datagrams.
    auto it = std::find_if(connections_.begin(), connections_.end(), [&](const UdpPeerConnection* c) {
      return c->remote.address.s_addr == from.address.s_addr && c->remote.port == from.port;
    });
    if (it == connections_.end()) {
      ++strayDatagrams;
      continue;
    }
    (*it)->inbox.emplace_back(buffer.begin(), buffer.begin() + n);
  }
}

void UdpPeerSocket::Attach(UdpPeerConnection* c) { connections_.push_back(c); }

void UdpPeerSocket::Detach(UdpPeerConnection* c) {
  connections_.erase(std::remove(connections_.begin(), connections_.end(), c), connections_.end());
}
