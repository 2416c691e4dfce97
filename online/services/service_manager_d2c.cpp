#include "online/services/service_manager_d2c.h"

uint32_t ServiceManagerD2C::StartVoice(uint32_t modeWord, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  mode = modeWord;
  words[0] = a;
  words[1] = b;
  words[2] = c;
  words[3] = d;
  started = 1;
  return 1;
}

void ServiceManagerD2C::StopVoice() { started = 0; }

ServiceManagerD2C* GetServiceManagerD2C() {
  // Plain words only: nothing here needs the library's heaps.
  static ServiceManagerD2C manager;
  return &manager;
}
