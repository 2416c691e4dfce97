// The quality-of-service probes between consoles, as the console's network
// stack sends them: a console that listens for a key id answers the probes
// of that key id on its QoS port with the reply data it publishes; a console
// that looks hosts up sends each one probes and measures the round trip of
// the one that is answered, in console time, so the quality a player sees of
// a listed host is that of the way to it (and under ZORN_TEST_NET it carries
// the network's delay). Both run on one thread of the stack's own, which the
// first listen or lookup starts.
//
// A probe is padded to kQosProbeBytes and no answer is larger than the probe
// it answers, so that a probe sent with another address as its sender gets
// that address no more bytes than it sent. An answer is taken only from the
// address that was probed, for the probe it names.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zorn::xapi {

// The console port the probes go to (on the port base, as the console's
// game port is).
inline constexpr uint16_t kQosConsolePort = 1001;
// Every probe's size on the wire; an answer's header is 19 bytes, so reply
// data above kQosMostReplyData goes without its data.
inline constexpr uint32_t kQosProbeBytes = 600;
inline constexpr uint32_t kQosAnswerHeaderBytes = 19;
inline constexpr uint32_t kQosMostReplyData = kQosProbeBytes - kQosAnswerHeaderBytes;
// A host is probed up to kQosProbeTries times, kQosProbeRetryMs of console
// time apart, and counted unreached kQosProbeTimeoutMs after the first probe.
inline constexpr uint32_t kQosProbeTries = 3;
inline constexpr uint32_t kQosProbeRetryMs = 500;
inline constexpr uint32_t kQosProbeTimeoutMs = 2000;

// Answers the probes of the key ids this console listens for from now on
// (its listener data as QosListenData gives it at each probe's arrival).
void StartQosResponder();

struct QosProbeTarget {
  uint32_t address = 0;  // IPv4, host order
  uint16_t port = 0;     // its quality-of-service port (0: this console's own, net_port_base + 1001)
  uint8_t keyId[8] = {};
};
struct QosProbeOutcome {
  bool answered = false;
  uint32_t roundTripMs = 0;  // console time, at least 1
  std::vector<uint8_t> data;
};
// Probes the hosts; `done` gets one outcome per target, in order, on the
// probe thread once each has answered or timed out.
void ProbeQosHosts(std::vector<QosProbeTarget> targets,
                   std::function<void(std::vector<QosProbeOutcome>)> done);

// The thread stopped, its sockets closed and every probe dropped unanswered
// (tests).
void ResetQosProbesForTests();

}  // namespace zorn::xapi
