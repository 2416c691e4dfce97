// The channel's view of a peer connection: its delivery ring, outgoing
// queue, state word, silence time-out and timer and its port's socket, as
// the reliable channel reaches them (ChannelConnection). Every connection
// carries one in its delivery layer.
#pragma once

#include <cstdint>

#include "online/transport/channel_incoming.h"

class PeerConnection;

class PeerChannelSide : public ChannelConnection {
 public:
  bool DeliveryHasRoom(uint32_t count) override;
  int DeliveryAppend(const uint8_t* bytes, uint32_t count) override;
  void RestartSilenceTimer() override;
  int32_t TransportSend(const uint8_t* message, uint32_t size) override;
  uint32_t QueueSend(const uint8_t* bytes, uint32_t count, uint32_t flush) override;
  uint32_t PackAndFlush() override;
  uint32_t GetState() override;
  void SetState(uint32_t state) override;
  uint32_t GetSilenceTimeout() override;
  void SetSilenceTimeout(uint32_t ms) override;
  bool SilenceTimerRunning() override;
  void StopSilenceTimer() override;
  void StartSilenceTimer() override;
  bool SilenceExpired() override;
  void OnSilence() override;
  void DetachFromPort() override;
  void OnAckSendFailed() override;
  bool OutgoingHasRoom(uint32_t count) override;

  PeerConnection* connection = nullptr;
};

// The connection's channel side (bound to it on first use).
PeerChannelSide* ConnectionChannelSide(PeerConnection* connection);
