/*
 * Walks content items through the manager's begin and poll calls, moving at most one state per
 * Update. State 1 starts an operation, 2 waits until its poll returns zero, and 3 sets done, which
 * Poll reports. Begin must come first, since an update in state 0 does nothing.
 */
#include "ui/services/tasks/content_tasks.h"

#include "ui/services/system_services.h"
#include "ui/services/system_task_manager.h"
#include "ui/services/tasks/hub_content.h"

int32_t ContentOpenAllTask::Begin() {
  itemCounter = 0;
  done = 0;
  state = 1;
  return 1;
}

void ContentOpenAllTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case 1:
      // With no content, item 0 is never asked for.
      if (manager->GetContentCount() == 0) {
        state = 3;
        break;
      }
      manager->BeginOpenContent(itemCounter);
      state = 2;
      break;
    case 2:
      if (manager->PollOpenContent() != 0) break;
      if (manager->IsContentOpen() != 0) {
        HubAddEntry(hub, itemCounter);
      } else {
        // An item that did not open gets no entry, and the walk goes on.
        HubSetRejectedFlag(hub, 1);
      }
      ++itemCounter;
      // With two items, counter 1 leads back to state 1 and counter 2 to state 3.
      state = static_cast<uint32_t>(itemCounter) == manager->GetContentCount() ? 3 : 1;
      break;
    case 3:
      done = 1;
      state = 0;
      break;
    default:
      break;
  }
}

int32_t ContentCloseAllTask::Begin() {
  itemCounter = 0;
  done = 0;
  state = 1;
  return 1;
}

void ContentCloseAllTask::Update(SystemServiceHub* hub, SystemTaskManager* manager) {
  switch (state) {
    case 1:
      if (itemCounter < static_cast<int32_t>(manager->GetContentCount())) {
        // A kept item costs one update; the state stays 1 for the next item.
        if (skipInUse == 1 && HubHasEntryWithId(hub, itemCounter) != 0) {
          ++itemCounter;
          break;
        }
        manager->BeginCloseContent(itemCounter);
        state = 2;
      } else {
        state = 3;
      }
      break;
    case 2:
      if (manager->PollCloseContent() != 0) break;
      ++itemCounter;
      state = 1;
      break;
    case 3:
      done = 1;
      state = 0;
      break;
    default:
      break;
  }
}

int32_t ContentCloseOneTask::Begin() {
  done = 0;
  state = 1;
  return 1;
}

void ContentCloseOneTask::Update(SystemServiceHub*, SystemTaskManager* manager) {
  switch (state) {
    case 1:
      // A negative index closes nothing but still reaches done, one update later.
      if (itemIndex < 0) {
        state = 3;
        break;
      }
      manager->BeginCloseContent(itemIndex);
      state = 2;
      break;
    case 2:
      if (manager->PollCloseContent() == 0) state = 3;
      break;
    case 3:
      done = 1;
      state = 0;
      break;
    default:
      break;
  }
}
