// The settings overlay: the configuration file in use and every flag with its value.
#pragma once

#include <filesystem>

#include "runtime/host/ui/imgui_drawer.h"

namespace zorn::ui {

class SettingsDialog final : public ImGuiDialog {
 public:
  SettingsDialog(ImGuiDrawer* drawer, std::filesystem::path configFile);
  ~SettingsDialog() override;

  const std::filesystem::path& config_file() const { return configFile_; }
  void OnDraw(ImGuiIO& io) override;

  // Flags listed in the last frame (for tests).
  size_t last_flag_count() const { return lastFlagCount_; }

 private:
  std::filesystem::path configFile_;
  size_t lastFlagCount_ = 0;
};

}  // namespace zorn::ui
