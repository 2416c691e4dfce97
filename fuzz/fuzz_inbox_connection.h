// A peer connection for the fuzz targets of the online layer: its
// datagrams come from an inbox the input fills, and what it sends goes
// nowhere.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "online/lockstep/session_peer.h"

class FuzzInboxConnection : public PeerConnection {
 public:
  // With answersWholeLength, a receive answers the datagram's own length
  // even when the buffer took only part of it, as a socket reports a
  // datagram cut short; otherwise the length copied.
  explicit FuzzInboxConnection(bool answersWholeLength = false) : answersWholeLength_(answersWholeLength) {}

  int32_t ReceiveDatagram(uint8_t* buffer, uint32_t capacity) override {
    if (inbox.empty()) return 0;
    const std::vector<uint8_t>& d = inbox.front();
    const uint32_t n = uint32_t(d.size()) < capacity ? uint32_t(d.size()) : capacity;
    for (uint32_t i = 0; i < n; ++i) buffer[i] = d[i];
    const int32_t answer = answersWholeLength_ ? int32_t(d.size()) : int32_t(n);
    inbox.pop_front();
    return answer;
  }
  void SendDatagram(const uint8_t*, uint32_t, uint32_t) override {}

  std::deque<std::vector<uint8_t>> inbox;

 private:
  bool answersWholeLength_;
};
