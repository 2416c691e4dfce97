// A notice shown once when the player's services are ready: built, it
// checks the record store's flag, the system services' gate, the profile of
// the active controller and the system task manager; when all allow it, it
// writes its three texts into the display object and is ready, and the
// player may accept it once. Its owner (the nine-item menu, which keeps it
// as its companion) activates it, switches its input and its enable word,
// reads its ready and done words and draws it with an opacity of its own.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/input/named_param_block.h"

class Object2D;

class ReadyNoticePanel : public HmclStateClass, public NamedParamBlock {
 public:
  // ConstructReadyNoticePanel (this).
  ReadyNoticePanel();
  ~ReadyNoticePanel() override;

  // Operation 5 as the owner calls it: active (the frame's EnterActive).
  virtual void Activate();
  // Operation 21 with the owner's opacity: DrawReadyNoticePanel.
  virtual void Draw(float opacity);

  Object2D* displayObject = nullptr;
  uint32_t spareWord = 0;
  int32_t ready = 0;    // the confirmation word: the notice applies
  int32_t visible = 1;  // the enable word
  int32_t done = 0;     // the finish-request word: the notice was accepted
  // Calls of the two owner operations, for the owner's tests.
  uint32_t activations = 0;
  uint32_t draws = 0;
};

// ConstructReadyNoticePanel (memory): the notice in place; null memory
// gives null.
ReadyNoticePanel* ConstructReadyNoticePanel(void* memory);
// DeleteReadyNoticePanel (this, flags).
void DeleteReadyNoticePanel(ReadyNoticePanel* panel, uint32_t flags);
void CheckReadyNotice(ReadyNoticePanel* panel);
uint32_t ReadyNoticeCanAccept(const ReadyNoticePanel* panel);
void ReadyNoticeAccepted(ReadyNoticePanel* panel);
void DrawReadyNoticePanel(ReadyNoticePanel* panel, float value);
