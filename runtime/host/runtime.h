// The runtime, host side: the host roots, guest memory, the kernel state, the
// graphics, input and audio systems, the entry image and its main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/host_roots.h"
#include "runtime/ppc_context.h"
#include "runtime/xobject.h"

namespace zorn::ui {
class ImGuiDrawer;
class Window;
class WindowedAppContext;
}  // namespace zorn::ui

namespace zorn {

class AudioSystem;
class FunctionDispatcher;
class GraphicsSystem;
class InputSystem;
class KernelState;
class Memory;
class Runtime;

struct RuntimeConfig {
  RuntimeConfig();
  ~RuntimeConfig();
  RuntimeConfig(RuntimeConfig&&) noexcept;
  RuntimeConfig& operator=(RuntimeConfig&&) noexcept;

  std::unique_ptr<GraphicsSystem> graphicsSystem;
  std::string gpuPluginName;
  std::function<std::unique_ptr<AudioSystem>(FunctionDispatcher*)> audioFactory;
  std::function<std::unique_ptr<InputSystem>(bool)> inputFactory;
  std::function<void(Runtime&, KernelState&)> kernelInitializer;
  bool finalFlag = false;
};

// What the entry image's header told (see LoadXexImage).
struct XexImageHeader {
  uint32_t titleId = 0;
  uint32_t entryPoint = 0;
  uint32_t imageBase = 0;
  uint32_t headerSize = 0;
};

// Checks a XEX2 image: magic "XEX2", the optional-header directory and every
// offset it names inside the bytes, the entry point (key 0x00010100) present.
// The title id comes from the execution-info record (key 0x00040006, at
// record + 12), 0 when there is none. Answers a failure status otherwise.
uint32_t ParseXexHeader(const uint8_t* data, size_t size, XexImageHeader* out);

class Runtime {
 public:
  explicit Runtime(HostRoots roots);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Hands the roots to the console API, reserves guest memory, creates the
  // kernel state and the input and audio systems, runs the kernel
  // initialiser. Only once per runtime.
  uint32_t Setup(const PPCImageInfo& image, RuntimeConfig config);
  // Reads and checks the entry image at a console path, found as the console
  // API finds every file (xapi::ResolveConsolePath); sets the kernel state's
  // title id.
  uint32_t LoadXexImage(std::string_view consolePath);
  // The suspended main thread of the loaded image: its body is the host
  // function the guest function table gives for the entry point. Null when
  // no image is loaded or the entry point is no entry of the table.
  ObjectRef<XThread> PrepareModuleLaunch();

  void set_app_context(ui::WindowedAppContext* context) { appContext_ = context; }
  // Setting none also detaches the input system from the old window.
  void set_display_window(ui::Window* window);
  void set_imgui_drawer(ui::ImGuiDrawer* drawer) { imguiDrawer_ = drawer; }
  ui::WindowedAppContext* app_context() const { return appContext_; }
  ui::Window* display_window() const { return displayWindow_; }
  ui::ImGuiDrawer* imgui_drawer() const { return imguiDrawer_; }

  Memory* memory() const { return memory_.get(); }
  KernelState* kernel_state() const { return kernelState_.get(); }
  GraphicsSystem* graphics_system() const;
  InputSystem* input_system() const { return inputSystem_.get(); }
  AudioSystem* audio_system() const { return audioSystem_.get(); }
  FunctionDispatcher* function_dispatcher() const { return dispatcher_.get(); }
  const PPCImageInfo* image_info() const { return setUp_ ? &image_ : nullptr; }
  const XexImageHeader* loaded_image() const { return imageLoaded_ ? &xex_ : nullptr; }

  const HostRoots& roots() const { return roots_; }
  const std::filesystem::path& cache_root() const { return roots_.cache; }

 private:
  HostRoots roots_;
  ui::WindowedAppContext* appContext_ = nullptr;
  ui::Window* displayWindow_ = nullptr;
  ui::ImGuiDrawer* imguiDrawer_ = nullptr;
  PPCImageInfo image_{};
  bool setUp_ = false;
  XexImageHeader xex_{};
  bool imageLoaded_ = false;
  std::unique_ptr<RuntimeConfig> config_;
  std::unique_ptr<Memory> memory_;
  std::unique_ptr<FunctionDispatcher> dispatcher_;
  std::unique_ptr<KernelState> kernelState_;
  std::unique_ptr<InputSystem> inputSystem_;
  std::unique_ptr<AudioSystem> audioSystem_;
};

// Commits `megabytes` of guest memory for the guest C-runtime heap.
bool InitHeap(uint32_t megabytes, Memory* memory);
// Brings up the kernel state's services for a runtime (the default kernel
// initialiser).
void InitializeKernel(Runtime& runtime, KernelState& state);

// Guest address and size of the guest C-runtime heap.
inline constexpr uint32_t kGuestCrtHeapBase = 0x40000000u;  // free range below the image
inline constexpr uint32_t kGuestCrtHeapMaxMb = 1024;        // keeps it below the image at 0x82000000

}  // namespace zorn
