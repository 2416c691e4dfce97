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
