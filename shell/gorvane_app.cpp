/*
 * Ties the game to the shared shell: the factory builds the application with its name and image
 * description, and the runtime-ready hook sets one flag and installs the frame statistics source.
 */
#include "shell/gorvane_app.h"

#include "runtime/cvar.h"
#include "shell/frame_stats_source.h"
#include "shell/image_info.h"
#include "shell/shell_data.h"

namespace zorn {

void GorvaneApp::OnRuntimeReady() {
  cvar::SetFlagByName("execute_unclipped_draw_vs_on_cpu", "true");
  // The debug overlay shows the title's own frame timing.
  SetFrameStatsProvider(MakeTitleFrameStatsSource());
}

std::unique_ptr<ui::WindowedApp> CreateGorvaneApp(ui::WindowedAppContext& context) {
  return std::make_unique<GorvaneApp>(context, std::string(kAppName), kGorvaneImageInfo, std::string());
}

AppFactory GetAppFactory() { return &CreateGorvaneApp; }

}  // namespace zorn
