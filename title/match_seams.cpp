// The match area's seams: what the boot installs and what stays empty.
#include "match/camera/match_camera.h"
#include "match/cmif/cmif_ports.h"
#include "match/events/task_s4at.h"
#include "title/boot_seams.h"

namespace {

// The script hook table is cleared and marked ready at boot; its entries are
// game data that no code fills, so the table itself is the seam.
bool S4atHookTableReady() { return s4atHookTableReady != 0; }

constexpr BootSeam kMatchSeams[] = {
    {"S4atEventHookTable", S4atHookTableReady, nullptr},
    {"gCameraScriptPorts.refreshStageParts", [] { return gCameraScriptPorts.refreshStageParts != nullptr; },
     "the stage-part refresh of the navigation tasks"},
    {"gCameraScriptPorts.flowCode", [] { return gCameraScriptPorts.flowCode != nullptr; },
     "the flow-code target and its forwarding"},
    {"gCameraScriptPorts.refreshViewDependent",
     [] { return gCameraScriptPorts.refreshViewDependent != nullptr; }, "the view-dependent scene object"},
    {"gCmifPorts.decisionMotion", [] { return gCmifPorts.decisionMotion != nullptr; },
     "the motion routine of decision kind 3"},
};

}  // namespace

std::span<const BootSeam> MatchSeams() { return kMatchSeams; }

void InstallMatchSeams() { ResetS4atEventHooks(); }

void RemoveMatchSeams() {
  for (S4atEventHook& hook : S4atEventHookTable) hook = S4atEventHook{};
  s4atHookTableReady = 0;
}
