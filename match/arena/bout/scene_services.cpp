/*
 * Keeps the scene service objects in globals and, on each refresh, turns the statics' scene id
 * into a stage request. The holder comes first and its construction makes A, B and C. A refresh
 * replaces the stage task, looks up the stage's file, and only when that is found asks for the
 * stage and, depending on the game mode, readies B's sub-object set. Destruction takes the
 * sub-object set, then the three services, then the holder.
 */
#include "match/arena/bout/scene_services.h"

#include <cstdio>
#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/game_root.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/stage_builder.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"

SceneServices* SceneServicesInstance = nullptr;
SceneServiceA* SceneServiceAInstance = nullptr;
SceneServiceB* SceneServiceBInstance = nullptr;
SceneServiceC* SceneServiceCInstance = nullptr;
SceneSubObjectSet* gSceneSubObjectSet = nullptr;

void CreateSceneServiceA() { SceneServiceAInstance = NewHeapObject<SceneServiceA>(); }
void CreateSceneServiceB() { SceneServiceBInstance = NewHeapObject<SceneServiceB>(); }
void CreateSceneServiceC() { SceneServiceCInstance = NewHeapObject<SceneServiceC>(); }

SceneServices* ConstructSceneServices(SceneServices* services) {
  if (services == nullptr) return nullptr;
  services->lastSceneId = -1;
  CreateSceneServiceA();
  CreateSceneServiceB();
  CreateSceneServiceC();
  return services;
}

void CreateSubObjects4c(SceneServiceB* source, int32_t mode) {
  if (source == nullptr) return;
  // Counted before the set is looked at, so calls that find a set already made, or fail to
  // allocate one, count too.
  ++source->created;
  if (gSceneSubObjectSet == nullptr) {
    // Heap 0: the set outlives the screens that ask for it, whose heaps are
    // rebuilt between sequences.
    ScopedThreadHeap onHeapZero(0);
    gSceneSubObjectSet = NewHeapObject<SceneSubObjectSet>();
  }
  if (gSceneSubObjectSet == nullptr) {
    EngineLog().warn("scene services: no room for the scene sub-object set");
    return;
  }
  // Reached for a new set and a kept one alike: a later call changes the mode of the existing set
  // instead of making another.
  gSceneSubObjectSet->mode = mode;
  gSceneSubObjectSet->ready = 1;
}

uint32_t SceneSubObjectsReady() { return gSceneSubObjectSet != nullptr ? gSceneSubObjectSet->ready : 0; }

void DestroySceneSubObjects() { DeleteHeapObjectAndClear(gSceneSubObjectSet); }

void DestroySceneServiceObjects(SceneServices*) {
  // The sub-object set is B's: it goes first.
  DestroySceneSubObjects();
  DeleteHeapObjectAndClear(SceneServiceAInstance);
  DeleteHeapObjectAndClear(SceneServiceBInstance);
  DeleteHeapObjectAndClear(SceneServiceCInstance);
}

void CreateSceneServices() {
  CreateHeapSingleton(SceneServicesInstance,
                      [](void* memory) { return ConstructSceneServices(new (memory) SceneServices()); });
}

void DestroySceneServices() {
  // The holder stands for the whole group: without it nothing is deleted, so a second call does
  // nothing.
  if (SceneServicesInstance == nullptr) return;
  DestroySceneServiceObjects(SceneServicesInstance);
  DeleteHeapObject(SceneServicesInstance, 1);
  SceneServicesInstance = nullptr;
}

int32_t SceneServiceALoad(SceneServiceA* a, int32_t id) {
  // Ids 0 to 9999 go on to the lookup; -1 or 10000 is answered 0 with no lookup and no log line.
  if (a == nullptr || id < 0 || id >= 10000) return 0;
  // The scene id is the stage code: its data is the stage's file.
  char name[64];
  FormatStageFileName(name, sizeof name, id);
  int32_t found = 0;
  if (gSceneFileLookup != nullptr) {
    found = gSceneFileLookup(name) != 0 ? 1 : 0;
  } else {
    FileLocation location{};
    found = LookupFileByName(name, &location) != 0 ? 1 : 0;
  }
  if (found == 0)
    EngineLog().error("scene services: stage {} has no file \"{}\"; the stage stays as it is", id, name);
  return found;
}

void SceneServicesRefresh(SceneServices* services) {
  if (services == nullptr) return;
  // A refresh before DestroySceneStfl would lose the earlier task: it goes
  // first.
  DestroyTaskSTFL();
  CreateTaskSTFL();
  const int32_t id = GetGameStatics()->S32(GameStaticsLayout::kSceneId);
  EngineLog().debug(LOGLINE_SCENE_ASKS_STAGE({}), id);
  // The stage task has been replaced by now even if the file is missing; lastSceneId keeps its old
  // value, so a failed first refresh still leaves the next one as the first.
  if (SceneServiceALoad(SceneServiceAInstance, id) == 0) return;
  // The id stays -1 until a refresh gets through outside modes 2 and 6, so repeated refreshes in
  // those modes before that each count both releases again.
  if (services->lastSceneId == -1 && SceneServiceBInstance != nullptr) {
    ++SceneServiceBInstance->released[0];
    ++SceneServiceBInstance->released[1];
  }
  // The check is the director's stage request: a stage other than the one
  // loaded is released and this one loaded.
  if (gSceneProfileRecordCheck != nullptr) {
    gSceneProfileRecordCheck(id);
  } else {
    ProfileRecordCheck(gSceneLoadDirector, id, 0, 0, 0, 0, 0, 0);
  }
  if (GameModeWord != 2 && GameModeWord != 6) {
    CreateSubObjects4c(SceneServiceBInstance, 0);
    services->lastSceneId = id;
  }
}

void DestroySceneStfl() { ReleaseStflTask(); }
