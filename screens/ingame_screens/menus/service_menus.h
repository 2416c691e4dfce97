// The pause overlay's four pages whose content another component holds,
// each an in-game menu of its own kind that answers the controller's
// polling from the held component: `MessageBoxMenu` (kinds 1 and 5, a
// confirmation asked through the request hub), `ServicePanelMenu` (kind 2,
// the settings sub-panel menu), `RecordListMenu` (kind 3, the online record
// list screen) and `ProfileRequestMenu` (kind 4, the profile handler's
// request).
#pragma once

#include <cstdint>

#include "screens/ingame_screens/menus/in_game_menu.h"
#include "screens/match_control/modesetup/leaderboard_screen.h"

class HmclSubPanelMenu;
class RequestHub;

// The pause overlay's service panel: the settings sub-panel menu. Its record
// list screen is the online leaderboard screen (`LeaderboardScreen`).

class MessageBoxMenu final : public InGameMenu {
 public:
  // ConstructMessageBoxMenu: a kind 2 request of the text with option 1 for
  // the owner, its button of the initial selection lit (row 0 the first,
  // yes; row 1 the second, no). Without a hub no request is made.
  MessageBoxMenu(int32_t kind, int32_t textId, int32_t initialSelection, int32_t ownerIndex);
  ~MessageBoxMenu() override;
  // From the hub: finished, the row of the button lit, confirmed,
  // cancelled. Without a hub the box is finished and cancelled.
  uint32_t IsFinished() override;
  int32_t GetSelection() override;
  uint32_t IsConfirmed() override;
  uint32_t IsCancelled() override;
  // The box closes on its first button (yes) taken: from the press on,
  // before the hub has finished.
  bool IsClosingOnYes() const;

  RequestHub* hub;
};

class ServicePanelMenu final : public InGameMenu {
 public:
  explicit ServicePanelMenu(int32_t ownerIndex);
  ~ServicePanelMenu() override;
  void Draw() override;
  // From the panel; a page without its panel is finished and cancelled.
  uint32_t IsFinished() override;
  uint32_t IsConfirmed() override;
  uint32_t IsCancelled() override;

  HmclSubPanelMenu* panel = nullptr;
};

class RecordListMenu final : public InGameMenu {
 public:
  explicit RecordListMenu(int32_t ownerIndex);
  ~RecordListMenu() override;
  void Draw() override;  // DrawRecordListScreen
  // MatchControlCheck on the screen; a page without its screen is finished
  // (and cancelled).
  uint32_t IsFinished() override;

  LeaderboardScreen* screen = nullptr;
};

class ProfileRequestMenu final : public InGameMenu {
 public:
  explicit ProfileRequestMenu(int32_t ownerIndex);
  ~ProfileRequestMenu() override;
  // `ProfileRequestDone`: 1 once the profile handler has nothing pending.
  uint32_t IsFinished() override;
};

MessageBoxMenu* ConstructMessageBoxMenu(void* memory, int32_t kind, int32_t textId, int32_t initialSelection,
                                        int32_t ownerIndex);
ServicePanelMenu* ConstructServicePanelMenu(void* memory, int32_t ownerIndex);
RecordListMenu* ConstructRecordListMenu(void* memory, int32_t ownerIndex);
ProfileRequestMenu* ConstructProfileRequestMenu(void* memory, int32_t ownerIndex);
