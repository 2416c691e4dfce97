// Before a frame's calls go to OpenGL: which of its draws, clears and
// resolves draw what nothing reads, so that the replay leaves them out.
// What a call draws is read when a later call samples, resolves, shows or
// draws on that picture before the frame replaces it whole; every picture
// is read after the frame (the next frame, or the window, may read it).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/xenos/guest_renderer.h"
#include "runtime/host/gpu/xenos/guest_renderer_parts.h"

namespace zorn::gpu {

namespace {

bool Holds(const std::vector<PictureUse*>& set, const PictureUse* u) {
  return std::find(set.begin(), set.end(), u) != set.end();
}

}  // namespace

bool GuestRenderer::Replay::PlanDraw(PictureEvent* e) {
  Target t = CurrentTarget();
  // As PrepareDraw: a draw that neither tests depth nor uses stencil goes
  // without the depth target.
  if (!st.rs(g::kZEnable) && !st.rs(g::kStencilEnable)) {
    t.depth = 0;
    t.depthUse = nullptr;
  }
  if (!DrawShows(t)) return false;
  e->Writes(t.colourUse);
  e->Writes(t.depthUse);
  // A draw reads what it draws on (blending, depth tests, what it leaves).
  e->Reads(t.colourUse);
  e->Reads(t.depthUse);
  const uint32_t units = CurrentProgram().units;
  for (uint32_t s = 0; s < g::kSamplersDrawn; ++s)
    if (units & (1u << s))
      if (Resource* tex = Find(st.d.textures[s])) e->Reads(&tex->use);
  return true;
}

bool GuestRenderer::Replay::PlanClear(const GuestCall& call, const uint8_t* data, PictureEvent* e) {
  const Target t = CurrentTarget();
  bool colour = false, depth = false, part = false;
  if (call.op == GuestOp::Clear) {
    const uint32_t flags = uint32_t(call.Arg(2));
    colour = (flags & g::kClearAllTargets) != 0;
    depth = (flags & (g::kClearDepth | g::kClearStencil)) && t.depth;
    part = call.Arg(0) >= 1 && data && call.dataSize >= 16;
    // Depth alone or stencil alone leaves the other: not a whole replacement.
    const bool both = (flags & g::kClearDepth) && (flags & g::kClearStencil);
    if (depth) {
      if (part || !both) {
        e->Writes(t.depthUse);
        e->Reads(t.depthUse);
      } else {
        e->Replaces(t.depthUse);
      }
    }
  } else {
    const size_t rects = call.Arg(2) ? size_t(call.Arg(1)) * 16 : 0;
    colour = call.Arg(3) != 0 && data && call.dataSize >= rects + 16;
    depth = t.depth != 0;
    if (depth) e->Replaces(t.depthUse);
  }
  if (colour) {
    if (part) {
      e->Writes(t.colourUse);
      e->Reads(t.colourUse);
    } else {
      e->Replaces(t.colourUse);
    }
  }
  return colour || depth;
}

bool GuestRenderer::Replay::PlanResolve(const GuestCall& call, const uint8_t* data, PictureEvent* e) {
  // As Resolve: the whole picture into a texture of its size replaces it.
  ResolveArgs a;
  if (!ReadResolve(call, data, &a)) return false;
  e->Reads(a.depth ? a.t.depthUse : a.t.colourUse);
  if (a.whole) {
    e->Replaces(&a.dest->use);
  } else {
    e->Writes(&a.dest->use);
    e->Reads(&a.dest->use);
  }
  return true;
}

void GuestRenderer::Replay::PlanUnreadCalls() {
  unread.assign(frame.calls.size(), 0);
  // The calls' state is followed on a copy, the constants left unsent.
  const State start = st;
  planning = true;
  std::vector<PictureEvent>& events = m.planEvents;
  events.clear();
  for (size_t i = 0; i < frame.calls.size(); ++i) {
    const GuestCall& call = frame.calls[i];
    const uint8_t* data = frame.CallData(call);
    PictureEvent e;
    bool counts = false;
    switch (call.op) {
      case GuestOp::Clear:
      case GuestOp::BeginTiling:
        counts = PlanClear(call, data, &e);
        break;
      case GuestOp::EndVertices:
      case GuestOp::DrawIndexedPrimitive:
        counts = PlanDraw(&e);
        break;
      case GuestOp::Resolve:
      case GuestOp::EndTiling:
        counts = PlanResolve(call, data, &e);
        break;
      case GuestOp::Present: {
        e.Reads(CurrentTarget().colourUse);
        counts = true;
        break;
      }
      case GuestOp::Swap: {
        Resource* front = Find(call.Arg(0));
        if (front) e.Reads(&front->use);
        counts = true;
        break;
      }
      default:
        SetState(call, data);
        break;
    }
    if (!counts) continue;
    e.shows = call.op == GuestOp::Present || call.op == GuestOp::Swap;
    e.call = i;
    events.push_back(e);
  }
  planning = false;
  st = start;
  // From the last call back: the pictures whose present contents nothing
  // reads later (all are read after the frame).
  std::vector<PictureUse*>& unreadPictures = m.unreadPictures;
  unreadPictures.clear();
  for (size_t k = events.size(); k-- > 0;) {
    const PictureEvent& e = events[k];
    bool needed = e.shows;
    for (uint32_t i = 0; i < e.writeCount && !needed; ++i) needed = !Holds(unreadPictures, e.writes[i]);
    for (uint32_t i = 0; i < e.replaceCount && !needed; ++i) needed = !Holds(unreadPictures, e.replaces[i]);
    if (!needed) {
      unread[e.call] = 1;
      continue;
    }
    for (uint32_t i = 0; i < e.replaceCount; ++i)
      if (!Holds(unreadPictures, e.replaces[i])) unreadPictures.push_back(e.replaces[i]);
    for (uint32_t i = 0; i < e.readCount; ++i) std::erase(unreadPictures, e.reads[i]);
  }
}

}  // namespace zorn::gpu
