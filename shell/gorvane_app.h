// The game's application class and its factory.
#pragma once

#include <memory>

#include "shell/zorn_app.h"

namespace zorn {

class GorvaneApp final : public ZornApp {
 public:
  using ZornApp::ZornApp;
  void OnRuntimeReady() override;
};

using AppFactory = std::unique_ptr<ui::WindowedApp> (*)(ui::WindowedAppContext& context);
std::unique_ptr<ui::WindowedApp> CreateGorvaneApp(ui::WindowedAppContext& context);
AppFactory GetAppFactory();

}  // namespace zorn
