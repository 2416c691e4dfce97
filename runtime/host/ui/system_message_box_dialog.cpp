/*
 * Polls zorn::xapi::PlayersMessageBox and draws the box it reports, or nothing when there is none.
 * The box and its focus live on the xapi side; this dialog keeps just the serial and title it drew
 * last. A click travels back through ChooseMessageBoxButton, and the next frame polls again.
 */
#include "runtime/host/ui/system_message_box_dialog.h"

#include <optional>

#include "runtime/xapi/xui.h"

namespace zorn::ui {

SystemMessageBoxDialog::SystemMessageBoxDialog(ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}

SystemMessageBoxDialog::~SystemMessageBoxDialog() = default;

bool SystemMessageBoxDialog::WantsFrames() const { return zorn::xapi::PlayersMessageBox().has_value(); }

void SystemMessageBoxDialog::OnDraw(ImGuiIO& io) {
  const std::optional<zorn::xapi::MessageBoxView> box = zorn::xapi::PlayersMessageBox();
  if (!box) {
    lastDrawnSerial_ = 0;
    lastDrawnTitle_.clear();
    return;
  }
  const ZornStyle& style = drawer()->zorn_style();
  CentreNextWindow(io, ImGuiCond_Always);
  ImGui::SetNextWindowSizeConstraints(ImVec2(io.DisplaySize.x * 0.3f, 0.0f),
                                      ImVec2(io.DisplaySize.x * 0.6f, io.DisplaySize.y * 0.8f));
  ImGui::SetNextWindowBgAlpha(1.0f);
  // The pad chooses, so the box takes no keyboard navigation of its own.
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoNav;
  // One ImGui window per box, so a new box starts fresh.
  const std::string name = (box->title.empty() ? std::string("Message") : box->title) +
                           "###system-message-box-" + std::to_string(box->serial);
  // ImGui takes the window's identity from the part of the name starting at "###", so the serial
  // alone tells boxes apart, even two with the same title.
  if (ImGui::Begin(name.c_str(), nullptr, kFlags)) {
    ImGui::PushTextWrapPos(io.DisplaySize.x * 0.55f);
    ImGui::TextUnformatted(box->text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    for (size_t i = 0; i < box->buttons.size(); ++i) {
      // Evaluated once per button, so the colour push and pop below stay paired. A focus outside
      // the list marks no button.
      const bool focused = int(i) == box->focus;
      if (focused) ImGui::PushStyleColor(ImGuiCol_Button, style.accentColor);
      // The "###" part keeps a button's identity fixed while its "> " marker comes and goes, and
      // keeps two buttons with equal text distinct.
      const std::string label = (focused ? "> " : "  ") + box->buttons[i] + "###button-" + std::to_string(i);
      if (ImGui::Button(label.c_str(), ImVec2(-1.0f, 0.0f)))
        zorn::xapi::ChooseMessageBoxButton(box->serial, int(i));
      if (focused) ImGui::PopStyleColor();
    }
    ImGui::TextDisabled("A (K): choose   B (L): back   d-pad (arrows): move");
  }
  ImGui::End();
  lastDrawnSerial_ = box->serial;
  lastDrawnTitle_ = box->title;
}

}  // namespace zorn::ui
