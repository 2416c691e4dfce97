// LockstepManager consoles for tests: LockstepManagers joined by in-memory
// connections (every datagram captured, deliveries can be held back or the
// link cut), driven frame by frame the way the network core drives them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <tuple>
#include <vector>

#include "online/lockstep/lockstep_manager.h"
#include "online/root/online_object.h"

namespace lockstep_test {

// Each instance is one direction's sender and the other direction's receiver: sending appends to
// the inbox of `other`, receiving pops the front of its own, so datagrams arrive in the order
// sent.
class LoopConnection : public PeerConnection {
 public:
  int32_t ReceiveDatagram(uint8_t* buffer, uint32_t capacity) override {
    if (inbox.empty()) return 0;
    std::vector<uint8_t> d = std::move(inbox.front());
    inbox.pop_front();
    // A datagram longer than `capacity` is cut short, and its tail is lost because the entry has
    // already left the inbox.
    const uint32_t n = std::min<uint32_t>(capacity, uint32_t(d.size()));
    std::copy(d.begin(), d.begin() + n, buffer);
    return int32_t(n);
  }
  void SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t) override {
    // Captured ahead of the checks below, so `sent` also lists datagrams that are then cut,
    // filtered or held.
    sent.emplace_back(bytes, bytes + length);
    if (other == nullptr || cut) return;
    std::vector<uint8_t> d(bytes, bytes + length);
    // The assignment replaces `d` by its filtered copy; a datagram of nothing but inputs is not
    // delivered at all.
    if (dropInputs && (d = WithoutInputs(d)).empty()) return;
    if (hold)
      held.push_back(std::move(d));
    else
      other->inbox.push_back(std::move(d));
  }
  // The datagram with its frame inputs (categories 2 and 5) left out of
  // every record; empty when nothing else is left.
  static std::vector<uint8_t> WithoutInputs(const std::vector<uint8_t>& d) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at + 8 <= d.size();) {
      // Bytes 6 and 7 form a big-endian word, payload length in the upper 11 bits and sender in
      // the lower 5: 8 bytes from sender 3 give 259, and 259 >> 5 is 8.
      const uint32_t payload = (uint32_t(d[at + 6]) << 8 | d[at + 7]) >> 5;
      const uint8_t sender = d[at + 7] & 31;
      if (at + 8 + payload > d.size()) break;
      std::vector<uint8_t> kept;
      // Byte 1 of a message is its size; a zero would never advance `m`, so it ends the walk.
      for (size_t m = at + 8; m + 2 <= at + 8 + payload && d[m + 1] != 0;) {
        const size_t size = std::min<size_t>(d[m + 1], at + 8 + payload - m);
        if (d[m] != kMessageInputNone && d[m] != kMessageInputData)
          kept.insert(kept.end(), d.begin() + long(m), d.begin() + long(m + size));
        m += size;
      }
      if (!kept.empty()) {
        const uint32_t n = uint32_t(kept.size());
        // The leading word counts what follows it: 4 marker bytes, the 2-byte length word and the
        // payload, so 8 kept bytes give 14.
        out.insert(out.end(), {uint8_t((n + 6) >> 8), uint8_t(n + 6)});
        out.insert(out.end(), d.begin() + long(at + 2), d.begin() + long(at + 6));
        out.insert(out.end(), {uint8_t((n << 5) >> 8), uint8_t((n << 5) | sender)});
        out.insert(out.end(), kept.begin(), kept.end());
      }
      at += 8 + payload;
    }
    return out;
  }
  // Leaves `hold` as it is, so later sends are still held until the caller clears it.
  void Release() {
    for (auto& d : held) other->inbox.push_back(std::move(d));
    held.clear();
  }
  LoopConnection* other = nullptr;
  bool hold = false;
  bool cut = false;
  bool dropInputs = false;  // every frame input is lost, the rest arrives
  std::deque<std::vector<uint8_t>> inbox;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::vector<uint8_t>> held;
};

// Counters the game callbacks write (the callbacks have no context).
struct CallbackCounts {
  int advances = 0;
  int stalls = 0;
};
inline CallbackCounts gCounts[4];
// Selects the entry the callbacks count in; it must be set before an update runs and stay below 4.
inline int gCurrent = 0;
inline void OnAdvanced() { ++gCounts[gCurrent].advances; }
inline void OnStalled() { ++gCounts[gCurrent].stalls; }

struct Console {
  Console(uint8_t id, uint32_t participants, uint32_t observers) : id(id) {
    lockstep = OnlineNew<LockstepManager>(5);
    block.resize(LockstepBufferBytes(participants, observers) + 64);
    lockstep->proposedDelay = 6;
    // EXPECT, since ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_EQ(LockstepConfigure(lockstep, participants, observers, 1, block.data(), uint32_t(block.size())),
              1u);
    lockstep->advanceCallback = OnAdvanced;
    lockstep->stallCallback = OnStalled;
  }
  // Runs before the members are destroyed, so the block and connections outlive the manager that
  // was given pointers to them.
  ~Console() { OnlineDelete(lockstep, 1); }
  // Needs the connections in place first, because it passes on raw pointers to those existing now.
  void Start() {
    std::vector<PeerConnection*> list;
    for (auto& c : connections) list.push_back(c.get());
    ASSERT_EQ(LockstepStart(lockstep, list.data(), uint32_t(list.size()), id), 1u);
  }
  void Frame() {
    gCurrent = id;
    int32_t result = 0;
    LockstepUpdate(lockstep, &result);
    LockstepSendPhase(lockstep);
  }
  std::tuple<int32_t, int32_t> State() const { return {lockstep->lockstepState, lockstep->subState}; }
  // The settled inputs as (sender, message bytes), sorted.
  std::vector<std::vector<uint8_t>> Settled() const {
    std::vector<std::vector<uint8_t>> out;
    const MessageStore& s = lockstep->settledInputStore;
    for (uint32_t r = s.First(); r != kNoRecord; r = s.Next(r)) {
      std::vector<uint8_t> rec{s.Sender(r)};
      rec.insert(rec.end(), s.Message(r), s.Message(r) + s.MessageSize(r));
      // Byte 0 is the sender, so byte 1 is the message's category; folding the two values together
      // lets lists from different consoles compare equal.
      rec[1] = rec[1] == kMessageUsedData ? kMessageInputData : rec[1];
      out.push_back(rec);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  uint8_t id;
  LockstepManager* lockstep = nullptr;
  std::vector<uint8_t> block;
  std::vector<std::unique_ptr<LoopConnection>> connections;
};

// Joins every pair of consoles with a connection each way; answers the
// connection from console a to console b.
inline void Link(std::vector<std::unique_ptr<Console>>& consoles) {
  for (size_t a = 0; a < consoles.size(); ++a)
    for (size_t b = 0; b < consoles.size(); ++b)
      if (a != b) consoles[a]->connections.push_back(std::make_unique<LoopConnection>());
  // A console has no connection to itself, so higher ids move down one: console 1 keeps peer 0 at
  // index 0 and peer 2 at index 1.
  auto at = [&](size_t a, size_t b) { return consoles[a]->connections[b < a ? b : b - 1].get(); };
  for (size_t a = 0; a < consoles.size(); ++a)
    for (size_t b = 0; b < consoles.size(); ++b)
      if (a != b) at(a, b)->other = at(b, a);
}

// `to` must differ from `from.id`, which has no entry.
inline LoopConnection* ConnectionTo(Console& from, uint8_t to) {
  return from.connections[to < from.id ? to : to - 1].get();
}

}  // namespace lockstep_test
