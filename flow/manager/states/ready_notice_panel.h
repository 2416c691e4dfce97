// A notice shown once when the player's services are ready: built, it
// checks the record store's flag, the system services' gate, the profile of
// the active controller and the system task manager; when all allow it, it
// writes its three texts into the display object and is ready, and the
// player may accept it once. Its owner draws it with an opacity of its own.
#pragma once

#include <cstdint>

#include "ui/float_param.h"
#include "ui/named_param_block.h"

class Object2D;

class ReadyNoticePanel final : public StateObject, public NamedParamBlock {
 public:
  // ConstructReadyNoticePanel (this).
  ReadyNoticePanel();
  ~ReadyNoticePanel() override;

  virtual void EnterActive();  // 5
  // 21: DrawReadyNoticePanel.
  virtual void DrawState(float value);

  Object2D* displayObject = nullptr;
  uint32_t spareWord = 0;
  uint32_t ready = 0;
  uint32_t visible = 1;
  uint32_t done = 0;
};
using ItemMenuCompanion = ReadyNoticePanel;

// DeleteReadyNoticePanel (this, flags).
void DeleteReadyNoticePanel(ReadyNoticePanel* panel, uint32_t flags);
void CheckReadyNotice(ReadyNoticePanel* panel);
uint32_t ReadyNoticeCanAccept(const ReadyNoticePanel* panel);
void ReadyNoticeAccepted(ReadyNoticePanel* panel);
void DrawReadyNoticePanel(ReadyNoticePanel* panel, float value);
