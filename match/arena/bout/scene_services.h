// The scene services holder: made once at boot and deleted at shutdown,
// held in SceneServicesInstance. Its construction makes the arena's three
// scene service objects (A, B, C), each published in its own global; the
// refresh (run by the bout's set-up before it makes the introduction) makes
// the stage's 'STFL' task and loads the data the statics' scene id names; DestroySceneStfl deletes that task
// again. The services do what the match asks of them: A looks the scene's
// file up by name; B counts its sub-object releases and creations.
#pragma once

#include <cstdint>

struct SceneServiceA {};
struct SceneServiceB {
  uint32_t released[2] = {};  // ReleaseSceneSubObject(B, 0) and (B, 1) calls
  uint32_t created = 0;       // CreateSubObjects4c(B, 0) calls
};
struct SceneServiceC {};

// The scene sub-object set that B makes (`CreateSubObjects4c`), kept in
// gSceneSubObjectSet: its ready word is non-zero once its sub-objects
// exist. The sub-objects themselves are the arena's; none are made here,
// so the set is ready when it is made. `mode` is the creation's argument.
struct SceneSubObjectSet {
  uint32_t ready = 0;
  int32_t mode = 0;
};
extern SceneSubObjectSet* gSceneSubObjectSet;
// From the source B: the set made on heap 0 when there is none
// (kept when there is), its mode the argument, ready; the call counted in
// B's `created`. Nothing without a source; a failed allocation leaves no
// set (logged).
void CreateSubObjects4c(SceneServiceB* source, int32_t mode);
// The set's ready word; 0 without a set.
uint32_t SceneSubObjectsReady();
// The set deleted and its global cleared (with B, and at shutdown).
void DestroySceneSubObjects();

struct SceneServices {
  int32_t lastSceneId = -1;  // the id of the last completed refresh
};

extern SceneServices* SceneServicesInstance;
extern SceneServiceA* SceneServiceAInstance;
extern SceneServiceB* SceneServiceBInstance;
extern SceneServiceC* SceneServiceCInstance;

// The profile record check of the boot-created subsystems (its result is
// not used); null: the scene load director's stage request
// (ProfileRecordCheck), a test may answer instead.
inline void (*gSceneProfileRecordCheck)(int32_t sceneId) = nullptr;

// Last scene id -1, then A, B and C in that order.
SceneServices* ConstructSceneServices(SceneServices* services);
void CreateSceneServiceA();
void CreateSceneServiceB();
void CreateSceneServiceC();
// A, B, C in that order: each held one deleted and its global cleared.
void DestroySceneServiceObjects(SceneServices* services);
// The boot's pair: the holder on the current heap, constructed and
// published (null when the allocation fails); the shutdown's deletes the
// objects, frees the holder and clears the global.
void CreateSceneServices();
void DestroySceneServices();

// How service A looks a file up: null is the file system's
// LookupFileByName (a test may answer instead).
inline int32_t (*gSceneFileLookup)(const char* name) = nullptr;
// 0 outside 0..9999; else whether the scene's file (the stage file of that
// stage code, FormatStageFileName) is known to the file system; a scene
// without its file is logged as an error.
int32_t SceneServiceALoad(SceneServiceA* a, int32_t id);
// The refresh: the 'STFL' task made (one held before is deleted first);
// with the scene's data found, B's two sub-objects released on the first
// refresh (last id -1), the profile check, and outside game modes 2 and 6
// B's sub-objects created and the id kept.
void SceneServicesRefresh(SceneServices* services);
// On heap 10: the 'STFL' task deleted when it exists; the thread's heap is
// put back in every case.
void DestroySceneStfl();
