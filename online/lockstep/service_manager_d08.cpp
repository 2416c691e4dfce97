#include "online/lockstep/service_manager_d08.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {
OnlineSingletonSlot<ServiceManagerD08> gServiceManagerD08;
}

ServiceManagerD08* CreateServiceManagerD08() {
  if (gServiceManagerD08.value == nullptr) gServiceManagerD08.value = OnlineNew<ServiceManagerD08>(5);
  return gServiceManagerD08.value;
}

void DestroyServiceManagerD08() { OnlineDestroySingleton(gServiceManagerD08.value); }

ServiceManagerD08* GetServiceManagerD08() { return gServiceManagerD08.value; }

uint32_t ServiceD08CombinedShorts(const ServiceManagerD08* d08) {
  return uint32_t(d08->simFrame[0]) + uint32_t(d08->simFrame[1]) * 32768u;
}

uint32_t ServiceD08Step(ServiceManagerD08*) { return 0; }
