// Reading back what a reliable channel handed over: the messages of a
// delivery ring (each a channel header and its payload), in ring order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "online/transport/channel_header.h"
#include "online/transport/channel_incoming.h"

namespace online_test {

// The number and payload of each message in the ring.
inline std::vector<std::pair<uint16_t, std::vector<uint8_t>>> RingMessages(const std::vector<uint8_t>& ring) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
  for (size_t at = 0; at + kChannelHeaderBytes <= ring.size();) {
    const TransportMessageHeader h = ReadChannelHeader(ring.data() + at);
    const uint8_t* p = ring.data() + at + kChannelHeaderBytes;
    out.push_back({h.sequence, std::vector<uint8_t>(p, p + h.payloadLength)});
    at += kChannelHeaderBytes + h.payloadLength;
  }
  return out;
}

// The delivery side of a test connection: a ring of limited room that takes
// what the channel delivers, and the silence-timer restarts counted.
class RingConnection : public ChannelConnection {
 public:
  bool DeliveryHasRoom(uint32_t count) override { return ring.size() + count <= room; }
  int DeliveryAppend(const uint8_t* bytes, uint32_t count) override {
    ring.insert(ring.end(), bytes, bytes + count);
    return 1;
  }
  void RestartSilenceTimer() override { ++silenceRestarts; }
  // The numbers and payloads delivered, in ring order.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Delivered() const { return RingMessages(ring); }

  std::vector<uint8_t> ring;
  size_t room = 1u << 20;
  int silenceRestarts = 0;
};

}  // namespace online_test
