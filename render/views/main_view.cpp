/*
 * Creates and destroys the main view held in gMainView, which owns a small heap part and starts
 * with three identity matrices.
 */
#include "render/views/main_view.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"

MainView* gMainView = nullptr;

MainView::MainView(uint32_t mode) : part(NewHeapObject<MainViewPart>(MainViewPart{mode})) {
  for (Matrix4& m : matrices) MatrixIdentity(&m);
}

MainView::~MainView() {
  DeleteHeapObject(part, 1);
  part = nullptr;
}

// Leaves gMainView alone; CreateMainView is what makes a view current.
MainView* ConstructMainView(void* memory, uint32_t mode) { return new (memory) MainView(mode); }

void CreateMainView(uint32_t mode) {
  CreateHeapSingleton(gMainView, [mode](void* memory) { return ConstructMainView(memory, mode); });
}

void DestroyMainViewSingleton() { DestroyHeapSingleton(gMainView, &DeleteHeapObject<MainView>); }
