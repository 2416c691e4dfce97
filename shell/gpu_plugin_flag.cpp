#include "shell/gpu_plugin_flag.h"

#include "runtime/cvar.h"

std::string& FLAGS_gpu_plugin_storage_() {
  static std::string value;  // built on first use: safe from any static initialiser
  return value;
}

namespace zorn {
namespace {

cvar::FlagEntry GpuPluginFlagEntry() {
  cvar::FlagEntry entry;
  entry.name = "gpu_plugin";
  entry.kind = cvar::kFlagString;
  entry.category = "GPU";
  entry.description = "GPU emulation plugin to load at startup (e.g. 'xenos'); empty disables GPU emulation";
  entry.set = [](const std::string& text) {
    FLAGS_gpu_plugin_storage_() = text;
    return true;
  };
  entry.get = [] { return FLAGS_gpu_plugin_storage_(); };
  entry.setDefault = [](const std::string&) {};
  entry.lifecycle = 1;
  return entry;
}

cvar::FlagRegistrar& RegisterGpuPluginFlag() {
  static cvar::FlagRegistrar registrar(GpuPluginFlagEntry());
  registrar.apply_(cvar::FlagRegistrar::lifecycle(0));
  return registrar;
}

// Registered before main, so the command line can set it.
[[maybe_unused]] cvar::FlagRegistrar& gGpuPluginRegistrar = RegisterGpuPluginFlag();

}  // namespace
}  // namespace zorn
