// Reading back what a reliable channel handed over: the messages of a
// delivery ring (each a channel header and its payload), in ring order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "online/transport/channel_header.h"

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

}  // namespace online_test
