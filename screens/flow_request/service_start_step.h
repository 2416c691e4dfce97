// The start-up step that waits for the services the game needs
// (`ServiceStartStep`): once the renderer has started and ten more updates
// have passed, it starts the disk cache's set-up and waits for it, runs the
// boot service set-up (the file lists, the service overlay, the records
// service, the computer controller's data, the common effect set in effect
// slot 0) and the record host's activity, waits until all of them are ready
// and no file request is pending, and ends with the outcome the launch
// data's kind chooses (0: the first). A step of the boot's table.
#pragma once

#include <atomic>
#include <cstdint>

#include "screens/float_param.h"

inline constexpr HandlerGroup kServiceStartStepGroup = 0;

class ServiceStartStep final : public StateObject {
 public:
  // The renderer's ready word is not waited for here: the first phase polls
  // it, so the game thread never sleeps on a step it runs itself.
  ServiceStartStep();
  ~ServiceStartStep() override = default;
  void OnIdleState() override;  // ServiceStartUpdate

  uint32_t spare = 0;
  int32_t counter = 0;
  // The step's phases (`phase`).
  enum Phase : int32_t {
    kAwaitRenderer = -1,
    kCountUpdates = 0,  // a few updates before the disk cache
    kStartCacheSetup = 1,
    kAwaitCacheSetup = 2,
    kCacheReady = 3,
    kSetUpServices = 4,  // the boot's services and the record host
    kAwaitServices = 7,  // then the launch record says how the step ends
  };
  int32_t phase = kAwaitRenderer;
};

// The disk cache's done word: null until a set-up job was posted.
extern std::atomic<int32_t>* CacheSetupDoneWord;

// The step on the last heap, the caller's heap restored; null when the
// allocation fails.
ServiceStartStep* CreateServiceStartStep();
void ServiceStartUpdate(ServiceStartStep* step);
// The done word made on the calling thread's heap and the set-up job posted
// on it; null in CacheSetupDoneWord when the word cannot be had.
void StartCacheSetupJob();
// On heap 0 (the caller's heap restored): the file lists, the service
// overlay, the records service, the computer controller's data and the
// common effect set loaded into effect slot 0.
void RunBootServiceSetup();
void MakeCmifDataObject();
