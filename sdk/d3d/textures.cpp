/*
 * Numbers each resource, allocates the texel memory of a texture's levels on first use, and
 * reports changes to the guest frame consumer. While a consumer is active, LevelTexels marks the
 * level it hands out and lists its texture; SendWrittenTextureLevels later copies the marked
 * levels into Contents changes and empties the list. The marks and the list share one mutex, and a
 * dying texture leaves the list before the base destructor notes its Release.
 */
#include <algorithm>
#include <atomic>
#include <mutex>

#include "runtime/guest_frame.h"
#include "sdk/d3d/d3d_types.h"

namespace d3d {

namespace {

std::atomic<uint64_t> gNextResourceId{1};

// Textures with levels written since the last present, for the plug-in.
struct WrittenTextures {
  std::mutex mutex;
  std::vector<BaseTexture*> textures;  // guarded by mutex
};

WrittenTextures& Written() {
  static WrittenTextures written;
  return written;
}

}  // namespace

Resource::Resource(ResourceKind kind) : kind_(kind), id_(gNextResourceId.fetch_add(1)) {}

Resource::~Resource() {
  if (!zorn::GuestFrameConsumerActive()) return;
  zorn::GuestResourceChange change;
  change.type = zorn::GuestResourceChange::Type::Release;
  change.id = id_;
  change.kind = zorn::GuestResourceKind(uint32_t(kind_));
  zorn::NoteGuestResourceChange(std::move(change));
}

BaseTexture::~BaseTexture() {
  {
    auto& written = Written();
    std::lock_guard lock(written.mutex);
    if (listedAsWritten_) std::erase(written.textures, this);
  }
  for (TexelLevel& level : texels_)
    if (level.bits != nullptr) XMemFree(level.bits, kTexelMemoryAttributes);
}

uint64_t BaseTexture::LevelBytes(uint32_t level) const {
  const uint64_t slice = LevelSliceBytes(format, width, height, level);
  const uint64_t slices = LevelExtent(depth, level);
  // A product that would overflow becomes UINT64_MAX, so the size check in LevelTexels sees a huge
  // value and not a small wrapped one.
  return slice > UINT64_MAX / slices ? UINT64_MAX : slice * slices;
}

uint8_t* BaseTexture::LevelTexels(uint32_t face, uint32_t level) {
  const uint32_t levelCount = LevelCount();
  if (face >= faces || level >= levelCount) return nullptr;
  const uint64_t bytes = LevelBytes(level);
  if (bytes > kMaxTexelBytes) return nullptr;
  if (texels_.empty()) texels_.resize(size_t(faces) * levelCount);
  // Levels of one face lie together: with 3 levels, face 2 level 1 is index 7, and the send
  // recovers 7 / 3 = 2 and 7 % 3 = 1.
  const size_t index = size_t(face) * levelCount + level;
  TexelLevel& texels = texels_[index];
  if (texels.bits == nullptr) {
    // Zeroed by the allocation; none left means the level has no texels.
    texels.bits = static_cast<uint8_t*>(XMemAlloc(DWORD(bytes), kTexelMemoryAttributes));
    if (texels.bits == nullptr) return nullptr;
    texels.bytes = size_t(bytes);
  }
  if (zorn::GuestFrameConsumerActive()) {
    auto& written = Written();
    std::lock_guard lock(written.mutex);
    if (written_.empty()) written_.resize(texels_.size());
    // Marked before the caller writes. The bytes are copied at the send, so a caller that keeps
    // the pointer past a send must call again for its later writes to be reported.
    written_[index] = true;
    if (!listedAsWritten_) {
      written.textures.push_back(this);
      listedAsWritten_ = true;
    }
  }
  return texels.bits;
}

void SendWrittenTextureLevels() {
  auto& written = Written();
  std::lock_guard lock(written.mutex);
  for (BaseTexture* texture : written.textures) {
    const uint32_t levelCount = texture->LevelCount();
    for (size_t index = 0; index < texture->written_.size(); ++index) {
      if (!texture->written_[index]) continue;
      texture->written_[index] = false;
      zorn::GuestResourceChange change;
      change.type = zorn::GuestResourceChange::Type::Contents;
      change.id = texture->id();
      change.kind = zorn::GuestResourceKind(uint32_t(texture->kind()));
      change.face = uint32_t(index / levelCount);
      change.level = uint32_t(index % levelCount);
      // A mark is set only once the level's allocation has succeeded, so bits is not null here.
      const BaseTexture::TexelLevel& texels = texture->texels_[index];
      change.bytes.assign(texels.bits, texels.bits + texels.bytes);
      zorn::NoteGuestResourceChange(std::move(change));
    }
    texture->listedAsWritten_ = false;
  }
  written.textures.clear();
}

}  // namespace d3d
