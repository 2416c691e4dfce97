// The render settings object's per-thread words that the stage drawing
// saves and restores: the draw word (published by the spot map job, handed
// to every stage object draw) and the state word. Least form: the calling
// thread's two words; each job worker has its own.
#pragma once

#include <cstdint>

namespace render_settings_detail {
inline thread_local uint32_t tDrawWord = 0;
inline thread_local uint32_t tStateWord = 0;
}  // namespace render_settings_detail

// The calling thread's draw word.
inline uint32_t ThreadRenderWordAB() { return render_settings_detail::tDrawWord; }
inline void ThreadRenderWordAA(uint32_t value) { render_settings_detail::tDrawWord = value; }
// The calling thread's state word.
inline uint32_t ThreadRenderWordA() { return render_settings_detail::tStateWord; }
inline void StoreThreadRenderWordA(uint32_t value) { render_settings_detail::tStateWord = value; }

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
inline void SetThreadRenderVector1(const Vector4& v) { render_settings_detail::tVectors[0] = v; }
inline void SetThreadRenderVector2(const Vector4& v) { render_settings_detail::tVectors[1] = v; }
inline void SetThreadRenderVector3(const Vector4& v) { render_settings_detail::tVectors[2] = v; }
inline Vector4 ThreadRenderVector(int i) { return render_settings_detail::tVectors[i]; }
