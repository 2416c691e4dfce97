// The flows on saved contents and the storage commands: the load of the
// saved data (3), the sign-in load (5), the device, item and content
// machines (8-32), the image save (33, 34), the item delete and re-save
// (35, 36), the free-space check (37) and the storage commands (38, 39).
// The machines not built yet end their flow at once with result 0, so an
// owner polling IsFlowSettled never waits on them.
#include "engine/core/log.h"
#include "flow/manager/detail/flow_steps.h"

using namespace flow_steps;

namespace {

void EndUnbuilt(SystemFlowController* c) {
  EngineLog().warn("system flow {}: its machine is not built; the flow ends with result 0", c->flowCode);
  c->result = 0;
  EndFlow(c);
}

}  // namespace

void LoadFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void SigninLoadFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void DeviceSelectFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void ItemStoreRemoveFlow(SystemFlowController* c) { EndUnbuilt(c); }
void ContentRequestFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void ContentWriteFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void ContentReadFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void ContentUpdateFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void SaveFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void ItemDeleteResaveFlow(SystemFlowController* c) { EndUnbuilt(c); }
void FreeSpaceFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
void StorageCommandFlowMachine(SystemFlowController* c) { EndUnbuilt(c); }
