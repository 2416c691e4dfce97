// The main view: three matrices (identity at construction) and a
// sub-object on the heap that was current when the view was made.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct MainViewPart {
  uint32_t mode;
};

class MainView {
 public:
  explicit MainView(uint32_t mode);
  virtual ~MainView();
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  Matrix4 matrices[3];
  MainViewPart* part;  // null when its allocation failed
};

// Null while absent.
extern MainView* gMainView;

// Constructs the view in `memory` with the creator's argument.
MainView* ConstructMainView(void* memory, uint32_t mode);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateMainView(uint32_t mode);
// Shutdown step: delete through the deleting destructor, clear.
void DestroyMainViewSingleton();
