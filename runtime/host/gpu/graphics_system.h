// The graphics system a GPU plug-in provides: presentation into the window
// and the immediate drawer for the overlays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "runtime/xapi/xapi_types.h"

namespace zorn::ui {
class ImmediateDrawer;
class Presenter;
class WindowedAppContext;
}  // namespace zorn::ui

namespace zorn {

class ImmediateDrawerProvider {
 public:
  virtual ~ImmediateDrawerProvider() = default;
  // Null when the graphics system cannot draw yet.
  virtual std::unique_ptr<ui::ImmediateDrawer> CreateImmediateDrawer() = 0;
};

class GraphicsSystem {
 public:
  virtual ~GraphicsSystem();

  // UI thread; a status of 0x40000000 or above is a failure.
  virtual X_STATUS Setup(ui::WindowedAppContext& appContext) = 0;
  // Null before Setup.
  virtual ui::Presenter* presenter() = 0;
  virtual ImmediateDrawerProvider* provider() = 0;
  // Where compiled shaders for a title are kept; blocking waits for loading.
  virtual void SetupShaderStorage(const std::filesystem::path& cacheRoot, uint32_t titleId,
                                  bool blocking) = 0;
  virtual std::string_view name() const = 0;
};

// "xenos" loads the module libzorngpu-xenos.so from the program's folder;
// another name, or a module that is missing or does not load, gives null
// (logged). variant picks a back end of the module ("any": its default).
std::unique_ptr<GraphicsSystem> LoadGpuPlugin(std::string_view name, std::string_view variant);
// The same, looking in `folder` instead of the program's folder.
std::unique_ptr<GraphicsSystem> LoadGpuPluginFrom(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view variant);

// The C entry point a plug-in module exports; returns a new graphics system
// (owned by the caller) or null for an unknown variant.
inline constexpr const char* kGpuPluginEntryName = "ZornCreateGraphicsSystem";
inline constexpr uint32_t kGpuPluginInterfaceVersion = 1;
using GpuPluginEntry = GraphicsSystem* (*)(uint32_t interfaceVersion, const char* variant);

}  // namespace zorn
