// The two objects the match scene handler owns for the menu: the item table
// (89 item records whose flag bytes mirror the record store's item flags)
// and the menu text panel (`MenuTextPanel`, `MenuTextPanel`), a 2D panel of
// the match opening that shows the nine lines of the menu's help text,
// fades them and draws its 2D object on the job workers.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/match_control/match_control_data.h"
#include "ui/input/named_param_block.h"

class Object2D;
class Scene2DResource;

class MenuItemTable {
 public:
  // BuildMenuItemTable.
  MenuItemTable();
  // FreeMenuItems.
  virtual ~MenuItemTable();
  int32_t headWords[2] = {-1, -1};
  uint8_t* items = nullptr;  // 89 records of 40 bytes (an array allocation)
  int32_t zeroWords[5] = {};
  int32_t pairA[2] = {-1, -1};
  float floats[2];
  int32_t pairB[2] = {-1, -1};
};
void RefreshMenuItemFlags(MenuItemTable* table);
void FreeMenuItems(MenuItemTable* table);
// Byte 28 of item record i (0 outside the table).
uint8_t MenuItemFlag(const MenuItemTable* table, int32_t i);

class MenuTextPanel final : public StateObject, public ManagerJobPart, public NamedParamBlock {
 public:
  // ConstructMenuTextPanel (`ScenePanelInit`): the parts, the layout floats,
  // the parameter table, the scene objects built on heap 44, key 0 of the
  // fade from F0 to F2 over 30 frames, the job part disabled.
  MenuTextPanel();
  // DestroyMenuTextPanel.
  ~MenuTextPanel() override;
  void JobRun() override;  // MenuTextPanelJobStep
  // State 0 polls the loads (ScenePanelShow) and opens the panel.
  void OnIdleState() override;

  Object2D* sceneObject = nullptr;              // owned
  Scene2DResource* sceneObjectExtra = nullptr;  // owned: the scene's object table
  int32_t heapIndex = 44;
  int32_t drawKey = -1;
  int32_t spareWord = 0;
  float layout[7];
  ParamTable fadeParams;
  std::atomic<uint32_t> fading{0};   // the hold flag
  std::atomic<uint32_t> visible{0};  // the show flag
  uint32_t started = 0;
  std::atomic<uint32_t> ready{0};
  uint32_t word = 0;
  float layoutFloat;  // the current value: its constant is F0
  float startValue;
  char lines[match_data::kPanelLines][match_data::kPanelLineBytes] = {};
  uint32_t linesFilled = 0;  // FillPanelTextLines runs (the change step)
};

MenuTextPanel* ConstructMenuTextPanel(void* memory);
MenuTextPanel* DeleteMenuTextPanel(MenuTextPanel* panel, uint32_t flags);
void ScenePanelBuild(MenuTextPanel* panel);
void MenuTextPanelJobStep(MenuTextPanel* panel);
// 1 when the record store's pending-change word is set or the layout float
// differs from F0 (`IsMenuTextPanelReady`).
int32_t IsMenuTextPanelReady(const MenuTextPanel* panel);
// Ready once the manager list is not empty and the table and the 2D
// object's resource are loaded: the 2D object built, the job part enabled.
void ScenePanelShow(MenuTextPanel* panel);
void FillPanelTextLines(MenuTextPanel* panel);
void UpdatePanelFade(MenuTextPanel* panel);
void DrawPanelScene(MenuTextPanel* panel);
void ShowPanelText(MenuTextPanel* panel);
