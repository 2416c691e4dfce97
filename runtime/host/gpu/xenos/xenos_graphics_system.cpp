// The "xenos" GPU plug-in: presents with OpenGL through SDL.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/gpu/xenos/gl_presenter.h"
#include "runtime/host/ui/immediate_drawer.h"
#include "runtime/host/ui/windowed_app_context.h"
#include "runtime/status.h"

namespace zorn::gpu {
namespace {

// Mesa's software rasteriser starts a thread per processor and wakes each
// of them for every target a frame draws into (a frame of the match draws
// into some thirty). Six paint a fight's every frame within its frame on a
// quiet machine (four paint 19 of 20, a frame later); more only add
// wake-ups. Set before OpenGL is first loaded (the window is made after
// the set-up), unless the user set it.
constexpr unsigned kSoftwareRasteriserThreads = 6;
void LimitSoftwareRasteriserThreads() {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::string threads = std::to_string(std::min(processors, kSoftwareRasteriserThreads));
  setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

// Draws through the presenter's OpenGL context; the overlays draw with ImGui,
// so it needs nothing of its own yet.
class GLImmediateDrawer final : public ui::ImmediateDrawer {};

class XenosGraphicsSystem final : public GraphicsSystem, public ImmediateDrawerProvider {
 public:
  X_STATUS Setup(ui::WindowedAppContext& appContext) override {
    if (!appContext.IsInUIThread()) {
      return kStatusUnsuccessful;  // presentation belongs to the UI thread
    }
    LimitSoftwareRasteriserThreads();
    appContext_ = &appContext;
    if (!presenter_) {
      presenter_ = std::make_unique<GLPresenter>();
    }
    return kStatusSuccess;
  }
  ui::Presenter* presenter() override { return presenter_.get(); }
  ImmediateDrawerProvider* provider() override { return presenter_ ? this : nullptr; }
  void SetupShaderStorage(const std::filesystem::path& cacheRoot, uint32_t titleId, bool blocking) override {
    // Clears need no shaders; the place is remembered for the shaders to come.
    shaderStorageRoot_ = cacheRoot;
    shaderTitleId_ = titleId;
    (void)blocking;
  }
  std::string_view name() const override { return "xenos"; }

  std::unique_ptr<ui::ImmediateDrawer> CreateImmediateDrawer() override {
    return std::make_unique<GLImmediateDrawer>();
  }

 private:
  ui::WindowedAppContext* appContext_ = nullptr;
  std::unique_ptr<GLPresenter> presenter_;
  std::filesystem::path shaderStorageRoot_;
  uint32_t shaderTitleId_ = 0;
};

}  // namespace
}  // namespace zorn::gpu

extern "C" __attribute__((visibility("default"))) zorn::GraphicsSystem* ZornCreateGraphicsSystem(
    uint32_t interfaceVersion, const char* variant) {
  if (interfaceVersion != zorn::kGpuPluginInterfaceVersion) {
    return nullptr;
  }
  std::string_view wanted = variant ? variant : "";
  if (wanted != "any" && wanted != "opengl" && !wanted.empty()) {
    return nullptr;
  }
  return new zorn::gpu::XenosGraphicsSystem();
}
