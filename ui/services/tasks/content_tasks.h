// The simple content tasks: open every content item (adding an entry per
// opened item), close every item (optionally keeping those an entry uses),
// close one item. Each is begun, then stepped once a frame until done.
#pragma once

#include <cstdint>

#include "ui/services/tasks/system_task.h"

class ContentOpenAllTask final : public SystemTask {
 public:
  int32_t Poll() override { return done; }
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t itemCounter = 0;
  int32_t done = 0;
  int32_t state = 0;
};

class ContentCloseAllTask final : public SystemTask {
 public:
  int32_t Poll() override { return done; }
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t skipInUse = 0;  // 1: items a hub entry uses stay open
  int32_t itemCounter = 0;
  int32_t done = 0;
  int32_t state = 0;
};

class ContentCloseOneTask final : public SystemTask {
 public:
  int32_t Poll() override { return done; }
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t itemIndex = -1;  // -1: no item
  int32_t done = 0;
  int32_t state = 0;
};
