// The scene job holder and the scene state object in their present form:
// what the front end's fighter draw job and the record screen use of them.
// The holder names the pending scene object (whose ninth word is the cell
// holding its drawable) and whether it is armed; the game thread writes
// both while the job workers read them, so they are atomic words.
#pragma once

#include <atomic>
#include <cstdint>

// A drawable of a scene object: slot 2 draws it, slot 3 brackets the
// drawing (1 before, 0 after).
class SceneDrawable {
 public:
  virtual ~SceneDrawable() = default;
  virtual void Draw() = 0;
  virtual void BracketDraw(uint32_t flag) = 0;
};

struct PendingSceneObject {
  SceneDrawable** drawableCell = nullptr;  // the scene object's ninth word
};

class JobHandler;

struct SceneJobHolder {
  std::atomic<PendingSceneObject*> sceneObject{nullptr};
  // The scene object's drawing job, which the record screen moves to its
  // own group while it is open; null while there is none.
  JobHandler* jobHandler = nullptr;
  std::atomic<uint32_t> armed{0};  // non-zero while the scene object is to be drawn
};

// The render-side scene state; its words 1, 39 and 92 are saved and cleared
// by the record screen while it is open.
struct SceneStateObject {
  uint32_t words[93] = {};
};

// Null while absent.
inline SceneJobHolder* gSceneJobHolder = nullptr;
inline SceneStateObject* gSceneStateObject = nullptr;
