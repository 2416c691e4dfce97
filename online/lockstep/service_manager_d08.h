// ServiceManagerD08, the lockstep peer-session manager: least form. The
// fields the network core reads and writes (the session state pair, the
// input delay, the send tag and period, the simulation frame, the suspend
// word, the error code) and its create/destroy; the lockstep exchange itself
// comes with the peer transport family.
#pragma once

#include <cstdint>

class ServiceManagerD08 {
 public:
  ServiceManagerD08() = default;
  ServiceManagerD08(const ServiceManagerD08&) = delete;
  ServiceManagerD08& operator=(const ServiceManagerD08&) = delete;
  virtual ~ServiceManagerD08() = default;

  int32_t lockstepState = 0;  // 5 and 7 are its working states
  int32_t subState = 0;
  uint16_t inputDelay = 0;        // 16-bit value A of the network core
  uint16_t sendTag = 0;           // 16-bit value B
  uint16_t simFrame[2] = {0, 0};  // values C (low half) and D (high half)
  uint16_t sendPeriod = 0;        // the copy of the session manager's send period
  uint32_t suspended = 0;         // the copy of the session manager's suspend word
  int32_t errorCode = 0;
};

ServiceManagerD08* CreateServiceManagerD08();
void DestroyServiceManagerD08();
ServiceManagerD08* GetServiceManagerD08();
// The simulation frame as a count: low + high x 32768.
uint32_t ServiceD08CombinedShorts(const ServiceManagerD08* d08);
inline uint32_t ServiceD08FrameCount(const ServiceManagerD08* d08) { return ServiceD08CombinedShorts(d08); }
// Begins an orderly stop (least form: nothing to stop); answers 0.
uint32_t ServiceD08Step(ServiceManagerD08* d08);
inline uint32_t ServiceD08BeginStop(ServiceManagerD08* d08) { return ServiceD08Step(d08); }
