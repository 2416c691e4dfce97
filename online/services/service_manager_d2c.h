// The voice chat manager, in its least form: it records whether voice chat
// was started for the online session and with which words, so the online
// start and stop tasks can switch it. Talker registration and the voice
// engine come with the manager's own class.
#pragma once

#include <cstdint>

class ServiceManagerD2C {
 public:
  // 1 = started, 0 = failed. The least form always starts.
  uint32_t StartVoice(uint32_t mode, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  void StopVoice();
  void SetVoiceAllowed(uint32_t value) { voiceAllowed = value; }

  uint32_t started = 0;
  uint32_t mode = 0;
  uint32_t words[4] = {};
  uint32_t voiceAllowed = 1;
};

// The library's voice chat manager (one per process).
ServiceManagerD2C* GetServiceManagerD2C();
