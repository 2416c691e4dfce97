// The four-item menu the front-end sequence shows last: a vertical menu
// over the 2D object of display slot 0 whose accepted item opens its page
// as a child (item 0 and 1 the two text pages, item 2 the third page, item
// 3 the settings page), waits for the page and becomes active again when
// the page ends. Item 3 is hidden while the record store has no profile in
// use and needs a service request while the system services are off. While
// shown the menu holds the game manager in its menu state and points the
// caption at the current item. The owner reads the state, the result word
// and the done word (set when the settings page ended having applied a
// load) and deletes the menu.
//
// Item states: 0 normal, 1 not selectable, 2 needs a service request,
// 3 hidden.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/input/named_param_block.h"

class HmclPanelState;
class Object2D;

class MenuStateObject final : public HmclStateClass, public NamedParamBlock, public ManagerJobPart {
 public:
  // ConstructHmclItemMenu (menu, heap, group, controller, drawEnable,
  // startItem); the heap is not used.
  MenuStateObject(int32_t heap, HandlerGroup group, int32_t controller, int32_t drawEnable,
                  int32_t startItem);
  // DestroyHmclItemMenu: the scene's layer set up again, the page deleted,
  // the layer values put back.
  ~MenuStateObject() override;

  // State 1: ItemMenuFadeInStep; 2: UpdateItemMenu and the cursor; 3:
  // UpdateItemMenu; 4: ItemMenuFadeOutStep.
  void OnOpening() override;
  void OnActive() override;
  void OnClosingConfirmed() override;
  void OnClosingDismissed() override;
  // ItemMenuJobRun.
  void JobRun() override;

  void EnterOpening() override;           // 4: OpenItemMenu
  void EnterClosingConfirmed() override;  // 6: waits for the page, no fade
  void EnterClosingDismissed() override;  // 7: CloseItemMenu
  // 9: closed, or done.
  uint32_t IsFinished() override;
  // 11: the current item.
  virtual int32_t CurrentItem();
  // 21: DrawItemMenu.
  void DrawState() override;
  // The block's handlers: A asks CanActivateMenuItem and then runs
  // ActivateMenuItem; B leaves the menu (EnterClosingDismissed).
  int32_t AcceptsConfirm() override;
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;

  HmclPanelState* page = nullptr;
  Object2D* object2D = nullptr;
  FloatParam fade;
  int32_t servicePending = 0;
  int32_t drawEnable;
  int32_t itemStates[4] = {};
  float savedLayerValues[4] = {};
  int32_t frameEntry = 0;
  uint32_t doneWord = 0;
};

// ConstructHmclItemMenu (memory, heap, group, controller, drawEnable,
// startItem): the menu in place; null memory gives null. DestroyHmclItemMenu
// and the deleting destructor: the menu destroyed, its block freed when bit
// 0 of flags is set (reached alike through the block and the drawing part).
MenuStateObject* ConstructHmclItemMenu(void* memory, int32_t heap, HandlerGroup group, int32_t controller,
                                       int32_t drawEnable, int32_t startItem);
void DeleteHmclItemMenu(MenuStateObject* menu, uint32_t flags);

// The menu's operations.
void OpenItemMenu(MenuStateObject* menu);
void ItemMenuFadeInStep(MenuStateObject* menu);
void ItemMenuFadeOutStep(MenuStateObject* menu);
void CloseItemMenu(MenuStateObject* menu);
void SelectMenuItem(MenuStateObject* menu, int32_t count, int32_t start);
void TargetMenuItem(MenuStateObject* menu, int32_t flag);
void RefreshMenuItems(MenuStateObject* menu);
void MoveMenuCursor(MenuStateObject* menu);
uint32_t CanActivateMenuItem(MenuStateObject* menu);
void ActivateMenuItem(MenuStateObject* menu);
uint32_t RequestItemService(MenuStateObject* menu);
void PollItemService(MenuStateObject* menu);
void UpdateItemMenu(MenuStateObject* menu);
void ItemMenuDisableInput(MenuStateObject* menu);

// The presentation in the scene.
void ApplyItemFlags(MenuStateObject* menu);
void SizeItemElements(MenuStateObject* menu);
void SaveLayerValues(MenuStateObject* menu);
void ColourMenuItems(MenuStateObject* menu);
void HighlightMenuItem(MenuStateObject* menu);
void ResetItemVisuals(MenuStateObject* menu);
void ChooseMenuFrame(MenuStateObject* menu);
void DrawItemMenu(MenuStateObject* menu);
void RestoreLayerValues(MenuStateObject* menu);
