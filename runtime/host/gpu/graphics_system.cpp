#include "runtime/host/gpu/graphics_system.h"

#include <dlfcn.h>

#include <string>

#include "runtime/filesystem.h"
#include "runtime/host/ui/immediate_drawer.h"
#include "runtime/host/ui/presenter.h"
#include "runtime/logging.h"

namespace zorn {
namespace {

struct PluginModule {
  std::string_view name;
  const char* fileName;
};

// Plug-in names and the module file each one loads; no other name loads
// anything, so the flag's text never becomes part of a path.
constexpr PluginModule kPluginModules[] = {
    {"xenos", "libzorngpu-xenos.so"},
};

LogCategoryId GpuLog() {
  static LogCategoryId id = RegisterLogCategory("gpu");
  return id;
}

}  // namespace

GraphicsSystem::~GraphicsSystem() = default;

std::unique_ptr<GraphicsSystem> LoadGpuPluginFrom(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view variant) {
  const PluginModule* module = nullptr;
  for (const auto& candidate : kPluginModules) {
    if (candidate.name == name) {
      module = &candidate;
    }
  }
  if (!module) {
    ZORN_LOG(GpuLog(), spdlog::level::err, "Unknown GPU plugin '{}'", name);
    return nullptr;
  }
  std::filesystem::path path = folder / module->fileName;
  // The module stays loaded for the life of the process: objects it made may
  // outlive any one graphics system.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    ZORN_LOG(GpuLog(), spdlog::level::err, "Cannot load GPU plugin module {}: {}", path.string(),
             error ? error : "unknown error");
    return nullptr;
  }
  auto entry = reinterpret_cast<GpuPluginEntry>(dlsym(handle, kGpuPluginEntryName));
  if (!entry) {
    ZORN_LOG(GpuLog(), spdlog::level::err, "GPU plugin module {} has no entry {}", path.string(),
             kGpuPluginEntryName);
    return nullptr;
  }
  std::string variantText(variant);
  std::unique_ptr<GraphicsSystem> system(entry(kGpuPluginInterfaceVersion, variantText.c_str()));
  if (!system) {
    ZORN_LOG(GpuLog(), spdlog::level::err, "GPU plugin '{}' refused variant '{}'", name, variant);
    return nullptr;
  }
  ZORN_LOG(GpuLog(), spdlog::level::info, "Loaded GPU plugin '{}' ({})", name, path.string());
  return system;
}

std::unique_ptr<GraphicsSystem> LoadGpuPlugin(std::string_view name, std::string_view variant) {
  return LoadGpuPluginFrom(GetExecutableFolder(), name, variant);
}

}  // namespace zorn
