// A peer connection with datagram calls of its own over real UDP, which the
// lockstep and session tests run two consoles on: each console binds one
// socket on its instance's address (net_ip) at net_port_base + its id, and
// one connection per remote console sends whole datagrams to that console's
// port. Datagrams read from the socket are handed to the connection whose
// remote endpoint sent them; those from unknown endpoints are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "online/lockstep/session_peer.h"
#include "runtime/xapi/xsocket.h"

class UdpPeerSocket;

class UdpPeerConnection : public PeerConnection {
 public:
  UdpPeerConnection(UdpPeerSocket* socket, IN_ADDR remote, uint16_t port);
  ~UdpPeerConnection() override;
  int32_t ReceiveDatagram(uint8_t* buffer, uint32_t capacity) override;
  void SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t tag) override;

  XSOCKADDR_IN remote;
  std::deque<std::vector<uint8_t>> inbox;

 private:
  UdpPeerSocket* socket_;
};

class UdpPeerSocket {
 public:
  UdpPeerSocket() = default;
  UdpPeerSocket(const UdpPeerSocket&) = delete;
  UdpPeerSocket& operator=(const UdpPeerSocket&) = delete;
  ~UdpPeerSocket();
  // Binds address:port; false when the socket could not be had.
  bool Open(IN_ADDR address, uint16_t port);
  // Reads every waiting datagram into the inbox of its connection.
  void Pump();
  void Attach(UdpPeerConnection* c);
  void Detach(UdpPeerConnection* c);
  SOCKET handle() const { return socket_; }
  uint32_t strayDatagrams = 0;

 private:
  SOCKET socket_ = INVALID_SOCKET;
  std::vector<UdpPeerConnection*> connections_;
};
