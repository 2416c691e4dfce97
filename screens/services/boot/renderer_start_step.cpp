#include "screens/services/boot/renderer_start_step.h"

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/file_service/boot_file.h"
#include "engine/foundation/resource_table_holder.h"
#include "engine/foundation/routine_table.h"
#include "render/commands/render_commands.h"
#include "render/renderer.h"
#include "render/services/renderer_boot_pack.h"
#include "runtime/xapi/xthread.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/paired_handler_host.h"

std::atomic<uint32_t> RendererStartupReady{0};

namespace {

// The start-up work, once per game: the boot file to the renderer, the
// ready word, the paired handler host, the shader constant and the job
// groups.
void RendererStartWork() {
  ScopedThreadHeap onHeap{0};
  const BootLoader* loader = gBootLoader.load();
  // The renderer's start-up pack from the loaded data (it keeps no pointer
  // to the buffer), and the resources it lists made with the device held by
  // this thread in the long-build slot.
  if (loader == nullptr || loader->data == nullptr) {
    EngineLog().warn("boot file: none was loaded; the renderer gets no boot pack");
  } else {
    EngineLog().info(LOGLINE_BOOT_FILE_RENDERER_PACK
                     " {} "
                     "bytes loaded",
                     loader->size);
    CreateRendererPack(AllocHeapBlock(uint32_t(sizeof(RendererBootPack)), kAllocObject), loader->data,
                       loader->size);
  }
  Renderer* renderer = gRenderer.load();
  SetDeviceThreadId(renderer, boot_services_data::kRendererStartDeviceSlot, GetCurrentThreadId());
  const bool held = OwnsGraphicsDevice(renderer);
  if (!held) AcquireGraphicsDevice(renderer);
  BuildRendererResources(gRendererBootPack);
  RendererStartupReady.store(1);
  if (!held) ReleaseGraphicsDevice(renderer);
  SetDeviceThreadId(renderer, boot_services_data::kRendererStartDeviceSlot, 0);
  RendererStartupReady.store(1);
  // The boot pack's resource table (its records are copied, so the buffer
  // may go once the step is finished with it); nothing when it exists.
  if (loader != nullptr && loader->data != nullptr)
    CreateResourceTableHolder(boot_services_data::kBootPackTableHeap, loader->data, loader->size);
  // The routines the screen table's routine entries run, from the same pack.
  if (loader != nullptr && loader->data != nullptr) LoadRoutineTable(loader->data, loader->size);
  CreatePairedHandlerHost();
  const float constant[4] = {
      boot_services_data::kStartupConstantFirst, boot_services_data::kStartupConstantRest,
      boot_services_data::kStartupConstantRest, boot_services_data::kStartupConstantRest};
  EmitPixelFloatConstants(nullptr, boot_services_data::kStartupConstantRegister, constant, 1);
  // The step is finished with the boot file: the hub may release it.
  BootFileHandoverFinished = 1;
  SetJobGroupEnable(1);
}

}  // namespace

RendererStartStep::RendererStartStep() : StateObject(kRendererStartStepGroup) {}

void RendererStartStep::OnIdleState() { RendererStartUpdate(this); }

RendererStartStep* CreateRendererStartStep() {
  ScopedThreadHeap last{LastHeapIndex()};
  return NewHeapObject<RendererStartStep>();
}

void RendererStartUpdate(RendererStartStep* step) {
  switch (step->stage) {
    case RendererStartStep::kAwaitBootFile: {
      // Without a loader record (it could not be made) there is nothing to
      // wait for: the job groups must not stay off for the whole game.
      const BootLoader* loader = gBootLoader.load();
      if (loader != nullptr && loader->done.load(std::memory_order_acquire) == 0) return;
      // A revisit after the renderer has started does the work no second
      // time: a second pack and host would leak, and the boot file may be
      // gone already.
      if (RendererStartupReady.load() == 0) RendererStartWork();
      step->stage = RendererStartStep::kFirstFrameAfter;
      return;
    }
    case RendererStartStep::kFirstFrameAfter:
      step->stage = RendererStartStep::kSecondFrameAfter;
      return;
    case RendererStartStep::kSecondFrameAfter:
      step->stage = RendererStartStep::kFinished;
      return;
    case RendererStartStep::kFinished:
      SetObjectClosingConfirmed(step);
      SetObjectClosed(step);
      return;
    default:
      return;
  }
}
