#include "online/transport/port_endpoint.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"
#include "online/transport/channel_header.h"
#include "online/transport/channel_incoming.h"
#include "online/transport/peer_channel_side.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsecure.h"

namespace {

// No datagram is longer: a kept message is at most 8 + 2047 bytes, a packed
// one stays below the datagram limit.
constexpr uint32_t kPortDatagramLimit = 4096;

XNKID ConnectionKeyId(const PeerConnection* connection) {
  XNKID key;
  std::memcpy(key.ab, connection->settings.keyId, sizeof(key.ab));
  return key;
}

void StoreKeyId(PeerConnection* connection, const XNKID& key) {
  std::memcpy(connection->settings.keyId, key.ab, sizeof(key.ab));
}

// The source's secure address into the last source; false when it does not
// translate (the last source is then not trusted for this datagram).
bool TranslateSource(PeerConnection* connection, const XSOCKADDR_IN* source) {
  XNADDR block;
  XNKID key = ConnectionKeyId(connection);
  if (XNetInAddrToXnAddr(source->address, &block, &key) != 0) return false;
  StoreKeyId(connection, key);
  connection->layer.lastSource = block;
  return true;
}

// A datagram whose first message is a connect request.
bool IsConnectRequest(const uint8_t* bytes, int32_t n) {
  return n >= int32_t(kChannelHeaderBytes) && (LoadBE32(bytes + 4) & 0x1Fu) == kChannelConnectRequest;
}

// A console on its way into a session opens with a connect request: until
// this console's transport answers it, nothing else of it is taken. The
// request whole and alone, as a channel sends it: one message of its own
// size, the length word the console protocol's (what follows it).
bool OpensAConnection(const uint8_t* bytes, size_t n) {
  return n <= kPortDatagramLimit && IsConnectRequest(bytes, int32_t(n)) &&
         ChannelCheckMessage(bytes, uint32_t(n), nullptr) == n && LoadBE16(bytes) == n - 2;
}

// A datagram from the user's peer that its channel would not send is
// dropped and counted by kind; the first of a stretch of one kind is named
// with the peer's address.
bool ScreenFromPeer(PeerConnection* user, const XSOCKADDR_IN& source, const uint8_t* bytes, uint32_t n) {
  const ChannelDatagramFault fault = ChannelScreenDatagram(&user->layer.channel, bytes, n);
  if (fault == ChannelDatagramFault::kNone) return true;
  ++user->layer.droppedDatagrams;
  PeerFaultCounts& f = user->layer.faults;
  const size_t k = size_t(fault) - 1;
  ++f.dropped[k];
  const bool quiet = f.quiet[k].running == 0 || TimerElapsedMs(&f.quiet[k]) >= kPeerFaultQuietMs;
  ClearTriple(&f.quiet[k]);
  TimerStart(&f.quiet[k]);
  if (!quiet) return false;
  const uint32_t a = source.address.s_addr;
  OnlineLog().warn(LOGLINE_PEER_TRANSPORT_DROPPED
                   " of {} bytes from peer {}.{}.{}.{} port {}: {} ({} {} so far)",
                   n, a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255, source.port,
                   ChannelDatagramFaultName(fault), f.dropped[k], ChannelDatagramFaultName(fault));
  return false;
}

void DeliverToUser(PeerConnection* user, const XSOCKADDR_IN& source, const uint8_t* bytes, uint32_t n) {
  if (!ScreenFromPeer(user, source, bytes, n)) return;
  if (ConnectionAppendIncoming(user, bytes, n)) {
    ConnectionProcessIncoming(user);
  } else {
    ++user->layer.droppedDatagrams;
  }
}

OnlineListNode<PeerConnection*>* FindUser(PortEndpoint* endpoint, PeerConnection* connection) {
  for (auto* node = endpoint->users.head; node != nullptr; node = node->next) {
    if (node->value == connection) return node;
  }
  return nullptr;
}

// The endpoints belong to the current library instance: consoles that share
// one process (each with its own address) keep their own sockets.
OnlineListObject gPortEndpoints{kTransportAllocTag, nullptr, nullptr, 0};
const bool kPortEndpointsRegistered =
    (RegisterOnlineInstanceWord(&gPortEndpoints, sizeof gPortEndpoints), true);
// The port (plus one; 0: none) whose failed bind was logged, until a bind
// takes: the link opens its transport again every step, and the socket
// layer has named the cause and what to do once already.
uint32_t gUnboundPortLogged = 0;
const bool kUnboundPortRegistered =
    (RegisterOnlineInstanceWord(&gUnboundPortLogged, sizeof gUnboundPortLogged), true);

}  // namespace

OnlineListObject& PortEndpointRegistry() { return gPortEndpoints; }

uint32_t TransportOpen(PeerConnection* connection) {
  if (connection->socket != -1) return 0;
  zorn::xapi::SetOpeningDatagram(OpensAConnection);
  const SOCKET s = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_VDP_CONSOLE);
  connection->socket = int32_t(s);
  if (s == INVALID_SOCKET) {
    OnlineLog().warn("peer transport: no socket for port {}", connection->ownAddress.port);
    return 0;
  }
  TransportConfigureSocket(connection);
  const XSOCKADDR_IN any{AF_INET_CONSOLE, connection->ownAddress.port, IN_ADDR{0}};
  const uint32_t logged = uint32_t(connection->ownAddress.port) + 1;
  if (NetDll_bind(s, &any) != 0) {
    if (gUnboundPortLogged != logged)
      OnlineLog().debug("peer transport: port {} cannot be bound; no peer can reach this console on it",
                        connection->ownAddress.port);
    gUnboundPortLogged = logged;
    NetDll_closesocket(s);
    connection->socket = -1;
    return 0;
  }
  if (gUnboundPortLogged == logged) gUnboundPortLogged = 0;
  return 1;
}

void TransportConfigureSocket(PeerConnection* connection) {
  uint32_t on = 1;
  const uint32_t reuse = 1;
  if (NetDll_ioctlsocket(connection->socket, FIONBIO_CONSOLE, &on) != 0 ||
      NetDll_setsockopt(connection->socket, SOL_SOCKET_CONSOLE, SO_REUSEADDR_CONSOLE, &reuse, 4) != 0)
    OnlineLog().warn("peer transport: socket options refused");
}

void TransportReceive(ReliableChannel* channel, PeerConnection* connection) {
  PortEndpoint* endpoint = FindPortEndpoint(connection->ownAddress.port);
  if (channel->channelFlag == 0) return;
  TransportBuffer& buffer = channel->auxBuffer;
  if (buffer.data == nullptr || buffer.capacity == 0) return;
  // A bounded number per call: a flood cannot hold the frame.
  for (uint32_t i = 0; i < kTransportReceiveBatch; ++i) {
    XFD_SET set;
    set.count = 1;
    set.sockets[0] = connection->socket;
    const XTIMEVAL zero{};
    if (NetDll_select(connection->socket + 1, &set, nullptr, nullptr, &zero) <= 0) return;
    XSOCKADDR_IN source;
    const int n = NetDll_recvfrom(connection->socket, buffer.data, int(buffer.capacity), &source);
    if (n <= 0 || endpoint == nullptr) continue;
    PeerConnection* listener = nullptr;
    PeerConnection* match = nullptr;
    for (auto* node = endpoint->users.head; node != nullptr; node = node->next) {
      PeerConnection* user = node->value;
      if (user->connectionState == kConnectionListening) listener = user;
      if (ConnectionMatchesSource(user, &source)) {
        match = user;
        break;
      }
    }
    if (match == nullptr && listener != nullptr && IsConnectRequest(buffer.data, n) &&
        ConnectionAdoptSource(listener, &source))
      match = listener;
    if (match == nullptr) continue;
    DeliverToUser(match, source, buffer.data, uint32_t(n));
    // The message may have ended a connection and with it the port's socket.
    if (connection->socket == -1 || FindPortEndpoint(connection->ownAddress.port) != endpoint) return;
  }
}

int32_t PortTransportSend(PeerConnection* connection, const uint8_t* data, uint32_t length) {
  if (data == nullptr || length < 2) return -1;
  // Computed on every send until connected, then kept (also computed once
  // when a connection became connected without ever sending).
  if (connection->connectionState != kConnectionConnected ||
      connection->layer.cachedDestination.address.s_addr == 0) {
    XNADDR block;
    std::memcpy(block.bytes, connection->peerAddress.block, sizeof(block.bytes));
    const XNKID key = ConnectionKeyId(connection);
    IN_ADDR address;
    if (XNetXnAddrToInAddr(&block, &key, &address) == 0)
      connection->layer.cachedDestination =
          XSOCKADDR_IN{AF_INET_CONSOLE, connection->peerAddress.port, address};
  }
  // The console protocol counts the 6 bytes after the length word too; the
  // datagram goes from a copy, so the caller's bytes stay as they are.
  uint8_t datagram[kPortDatagramLimit];
  if (length > sizeof(datagram)) return -1;
  std::memcpy(datagram, data, length);
  StoreBE16(datagram, uint16_t(LoadBE16(data) + kChannelLengthFieldBias));
  return NetDll_sendto(connection->socket, datagram, int(length), &connection->layer.cachedDestination);
}

void TransportClose(PeerConnection* connection) {
  NetDll_closesocket(connection->socket);
  connection->socket = -1;
}

uint32_t ConnectionMatchesSource(PeerConnection* connection, const XSOCKADDR_IN* source) {
  if (source->port != connection->ownAddress.port) return 0;
  if (!TranslateSource(connection, source)) return 0;
  return std::memcmp(connection->peerAddress.block, connection->layer.lastSource.bytes,
                     kPeerAddressBlockBytes) == 0
             ? 1u
             : 0u;
}

uint32_t ConnectionAdoptSource(PeerConnection* connection, const XSOCKADDR_IN* source) {
  if (!TranslateSource(connection, source)) return 0;
  std::memcpy(connection->peerAddress.block, connection->layer.lastSource.bytes, kPeerAddressBlockBytes);
  connection->peerAddress.port = source->port;
  return 1;
}

void ConnectionAttach(PeerConnection* connection, const PeerAddress* address, char* text, uint16_t* port) {
  connection->peerAddress.Clear();
  XNADDR block;
  std::memcpy(block.bytes, address->block, sizeof(block.bytes));
  const XNKID key = ConnectionKeyId(connection);
  IN_ADDR in{0};
  XNetXnAddrToInAddr(&block, &key, &in);
  if (text != nullptr) XNetInAddrToString(in, text, kPeerAddressTextBytes);
  if (port != nullptr) *port = address->port;
  AttachToPortEndpoint(connection);
}

PortEndpoint* FindPortEndpoint(uint16_t port) {
  for (auto* node = PortEndpointRegistry().head; node != nullptr; node = node->next) {
    auto* endpoint = static_cast<PortEndpoint*>(node->value);
    if (endpoint->port == port) return endpoint;
  }
  return nullptr;
}

PortEndpoint* CreatePortEndpoint(PeerConnection* connection) {
  auto* endpoint = OnlineNew<PortEndpoint>(kTransportAllocTag);
  SetOnlineAllocTag(0);
  if (endpoint == nullptr) return nullptr;
  endpoint->users.allocTag = kTransportAllocTag;
  TransportOpen(connection);
  endpoint->socket = connection->socket;
  endpoint->port = connection->ownAddress.port;
  if (!ListPushBack(&PortEndpointRegistry(), static_cast<void*>(endpoint))) {
    if (endpoint->socket != -1) TransportClose(connection);
    OnlineDelete(endpoint, 1);
    return nullptr;
  }
  return endpoint;
}

void AttachToPortEndpoint(PeerConnection* connection) {
  PortEndpoint* endpoint = FindPortEndpoint(connection->ownAddress.port);
  if (endpoint == nullptr) endpoint = CreatePortEndpoint(connection);
  if (endpoint == nullptr) return;
  if (FindUser(endpoint, connection) == nullptr && !ListPushBack(&endpoint->users, connection)) return;
  connection->socket = endpoint->socket;
  connection->layer.attached = 1;
  ConnectionChannelSide(connection);
}

void DetachFromPortEndpoint(PeerConnection* connection) {
  PortEndpoint* endpoint = FindPortEndpoint(connection->ownAddress.port);
  if (endpoint == nullptr) return;
  if (auto* node = FindUser(endpoint, connection)) ListRemoveNode(&endpoint->users, node);
  if (endpoint->users.count == 0) {
    PortEndpointRegistryRemove(endpoint);
    ListClear(&endpoint->users);
    connection->socket = endpoint->socket;
    OnlineDelete(endpoint, 1);
    if (connection->socket != -1) TransportClose(connection);
  }
  connection->socket = -1;
  connection->layer.attached = 0;
}

uint32_t PortEndpointTransferUser(PeerConnection* from, PeerConnection* to) {
  if (from == to) return 0;
  PortEndpoint* endpoint = FindPortEndpoint(to->ownAddress.port);
  if (endpoint == nullptr) return 0;
  auto* node = FindUser(endpoint, from);
  if (node == nullptr) return 0;
  // `to` left its own registration first; a second entry would make it
  // receive twice.
  if (auto* stale = FindUser(endpoint, to)) ListRemoveNode(&endpoint->users, stale);
  node->value = to;
  to->socket = endpoint->socket;
  to->layer.attached = 1;
  ConnectionChannelSide(to);
  from->socket = -1;
  from->layer.attached = 0;
  return 1;
}

void PortEndpointRegistryRemove(PortEndpoint* endpoint) {
  OnlineListObject& registry = PortEndpointRegistry();
  for (auto* node = registry.head; node != nullptr; node = node->next) {
    if (node->value == endpoint) {
      ListRemoveNode(&registry, node);
      return;
    }
  }
}

uint32_t ConnectionAppendIncoming(PeerConnection* connection, const uint8_t* bytes, uint32_t count) {
  return ChannelAppendDatagram(&connection->layer.channel, bytes, count) ? 1u : 0u;
}

void ConnectionProcessIncoming(PeerConnection* connection) {
  ChannelProcessIncoming(&connection->layer.channel, ConnectionChannelSide(connection));
}
