// The render settings object's per-thread words that the stage drawing
// saves and restores: the draw word (published by the spot map job, handed
// to every stage object draw, read by the stage display and cleared around
// the ropes) and the state word.
#pragma once

#include <cstdint>

#include "render/scene/render_view_state.h"

namespace render_settings_detail {
inline thread_local uint32_t tStateWord = 0;
inline thread_local uint32_t tWordB = 0;
inline thread_local float tFloatA = 0.0f;
inline thread_local float tFloatB = 0.0f;
}  // namespace render_settings_detail

// The calling thread's draw word: `wordC` of its view record in
// gRenderViewState, so every reader on that thread sees what the spot map
// job published. Without the view state it reads 0 and a store is lost.
inline uint32_t ThreadRenderWordAB() {
  RenderViewState* state = gRenderViewState.load();
  return state != nullptr ? GetThreadViewWordC(state) : 0;
}
inline void ThreadRenderWordAA(uint32_t value) {
  if (RenderViewState* state = gRenderViewState.load()) SetThreadViewWordC(state, value);
}
// The calling thread's state word: a word of the thread's own.
inline uint32_t ThreadRenderWordA() { return render_settings_detail::tStateWord; }
inline void StoreThreadRenderWordA(uint32_t value) { render_settings_detail::tStateWord = value; }
// The calling thread's word B (the build state of the actor drawing) and its
// floats A and B (the actor drawing's shading values): words of the thread's
// own that a drawing saves, sets and restores.
inline uint32_t ThreadRenderWordB() { return render_settings_detail::tWordB; }
inline void StoreThreadRenderWordB(uint32_t value) { render_settings_detail::tWordB = value; }
inline float GetThreadRenderFloatA() { return render_settings_detail::tFloatA; }
inline float GetThreadRenderFloatB() { return render_settings_detail::tFloatB; }
inline void SetThreadRenderFloatA(float value) { render_settings_detail::tFloatA = value; }
inline void StoreThreadRenderFloatB(float value) { render_settings_detail::tFloatB = value; }

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

namespace render_settings_detail {
inline thread_local HandleRef tRenderRef{0, nullptr};
inline thread_local Vector4 tVectors[3] = {};
}  // namespace render_settings_detail

// The calling thread's resource reference and three shader vectors (the
// animated stage texture hands them to the renderer each frame).
inline void SetThreadRenderRef(const HandleRef& ref) { render_settings_detail::tRenderRef = ref; }
inline HandleRef ThreadRenderRef() { return render_settings_detail::tRenderRef; }
inline void SetThreadRenderVector(int i, const Vector4& v) { render_settings_detail::tVectors[i] = v; }
inline Vector4 ThreadRenderVector(int i) { return render_settings_detail::tVectors[i]; }
