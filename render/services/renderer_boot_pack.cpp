/*
 * Takes the effect archive out of the boot file and builds the game's effects from it, in two
 * steps. CreateRendererPack extracts the archive's bytes and publishes the pack;
 * BuildRendererResources then passes those bytes to the shader library and counts the effects that
 * came out. The shader library must exist before the second step, which otherwise only logs a
 * warning. The pack owns the extracted bytes until its destructor frees them.
 */
#include "render/services/renderer_boot_pack.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/services/services_data.h"

RendererBootPack* gRendererBootPack = nullptr;

RendererBootPack::~RendererBootPack() {
  if (firstEntry != nullptr) HeapFree(firstEntry, kAllocPlain);
  firstEntry = nullptr;
  // The test matters when a second pack is made while the first still lives: deleting the first
  // must leave the global pointing at the second.
  if (gRendererBootPack == this) gRendererBootPack = nullptr;
}

RendererBootPack* CreateRendererPack(void* memory, const uint8_t* blob, uint32_t size) {
  if (memory == nullptr) return nullptr;
  auto* pack = new (memory) RendererBootPack();
  // An empty blob still gives a published pack, with no first entry and sizes of 0;
  // BuildRendererResources then stops at its own check.
  if (blob != nullptr && size != 0) {
    // The entry is kept as long as the pack: on the pack's heap, not on the
    // last heap, which the front end re-carves.
    const uint32_t packHeap = HeapIndexOfBlock(memory);
    // Memory that lies in no known heap falls back to the thread's current heap. The guard ends
    // with this block, which restores the caller's heap.
    ScopedThreadHeap heap(packHeap != kNoHeapIndex ? packHeap : GetThreadHeap());
    PachHandle handle;
    PachOpen(&handle, blob, size, 0);
    const int32_t first = PachFindEntry(&handle, kRendererPackFirstEntryKey);
    if (first >= 0) {
      pack->firstEntry = PachExtractEntry(&handle, first);
      // The size is noted only after a successful extraction, so a non-zero firstEntrySize implies
      // a non-null firstEntry.
      if (pack->firstEntry != nullptr) pack->firstEntrySize = PachEntryUnpackedSize(&handle, first);
    }
    const int32_t second = PachFindEntry(&handle, kRendererPackSecondEntryKey);
    if (second >= 0) pack->secondEntrySize = PachEntryUnpackedSize(&handle, second);
    PachRelease(&handle);
  }
  gRendererBootPack = pack;
  return pack;
}

void BuildRendererResources(RendererBootPack* pack) {
  if (pack == nullptr) return;
  // Set ahead of the early returns, so it records that this step ran, not that any effect was
  // built. It is not tested here, so a second call goes through the whole build again.
  pack->resourcesBuilt = 1;
  EngineLog().info(LOGLINE_RENDERER_START_UP_PACK "{} bytes of its first entry, {} of its second",
                   pack->firstEntrySize, pack->secondEntrySize);
  // The first entry is the effect archive: the game effects that every
  // material, pass and effect binds by name. Without them nothing draws.
  ShaderLibrary* library = gShaderLibrary.load();
  if (library == nullptr) {
    EngineLog().warn(LOGLINE_RENDERER_START_UP_PACK
                     "there is no shader library to build the game effects into");
    return;
  }
  if (pack->firstEntry == nullptr || pack->firstEntrySize == 0) {
    EngineLog().warn(LOGLINE_RENDERER_START_UP_PACK
                     "no effect archive; nothing the game draws has an effect");
    return;
  }
  auto* archive = static_cast<EffectArchive*>(AllocHeapBlock(uint32_t(sizeof(EffectArchive)), kAllocObject));
  if (archive == nullptr) {
    EngineLog().error(LOGLINE_RENDERER_START_UP_PACK "no memory for the effect archive");
    return;
  }
  EffectArchiveInit(archive, pack->firstEntry, pack->firstEntrySize, 0);
  // No result is taken from this call. What it did is read back below, from whether gEffectArchive
  // still holds this archive and from the library's filled references.
  LoadShaderLibrary(archive);
  // An archive that held no effects is left to its maker.
  if (gEffectArchive.load() == archive) EffectArchiveDelete(archive, 1);
  uint32_t built = 0;
  // Filled references are counted because effectCount includes empty ones: with 3 references of
  // which one has a null object, built is 2. A null array gives 0 and so the warning.
  for (uint32_t i = 0; library->effectRefs != nullptr && i < library->effectCount; ++i)
    if (library->effectRefs[i].object != nullptr) ++built;
  if (built == 0)
    EngineLog().warn(LOGLINE_RENDERER_START_UP_PACK "its effect archive holds no game effect");
  else
    EngineLog().info(LOGLINE_RENDERER_START_UP_PACK "{} game effects built from its effect archive", built);
}

void DestroyRendererPack() {
  if (gRendererBootPack != nullptr) DeleteHeapObject(gRendererBootPack, 1);
  gRendererBootPack = nullptr;
}
