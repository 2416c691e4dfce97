/*
 * Plays cues out of sound and wave banks against a clock counted in frames, mixes them into the
 * installed sink and reports their ends. The public objects are thin handles; what stands behind
 * them sits in XactEngineState, looked up by handle address under EngineGuard. Play adds a cue
 * that starts at the next frame to mix, Stop and Pause record times on it, and DoWork turns those
 * times into sound and ends. Ends wait in a pending list until DoWork matches them with
 * registrations and calls back after releasing the locks.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xtime.h"
#include "sdk/audio/audio_sink.h"
#include "sdk/audio/audio_trace.h"
#include "sdk/audio/bank_formats.h"
#include "sdk/audio/xact3.h"

namespace xaudio {

namespace {

// Upper bound of one SubmitFrames call, and so of mixBuffer.
constexpr uint32_t kMixChunkFrames = 1024;
// Must stay above kCueVolumeVariable (7), which Play and MixCue use as an index without a check.
constexpr uint32_t kVariableCount = 16;

// An in-memory bank is made prepared. A streaming bank starts with neither flag set and gets one
// of them, for good, when DoWork reads its file; file, offset and workLeft serve that step alone.
struct WaveBankState {
  IXACT3WaveBank* bank = nullptr;
  bool prepared = false;
  bool failed = false;
  uint32_t workLeft = 0;
  HANDLE file = nullptr;
  uint32_t offset = 0;
  // Shared with the cues that play them, so a cue's samples outlive the bank.
  std::vector<std::shared_ptr<const WaveImage>> waves;
};

struct SoundBankState {
  IXACT3SoundBank* bank = nullptr;
  std::vector<CueImage> cues;
};

// Times are engine frames. pausedAt, releaseStart and endAt have a meaning only while their flag
// is set. An ended cue stays listed until it or its sound bank is destroyed.
struct CueState {
  IXACT3Cue* cue = nullptr;
  IXACT3SoundBank* soundBank = nullptr;
  IXACT3WaveBank* waveBank = nullptr;
  std::shared_ptr<const WaveImage> wave;
  bool loop = false;
  uint64_t releaseFrames = 0;
  uint64_t start = 0;  // engine time of the wave's first frame
  bool paused = false;
  uint64_t pausedAt = 0;
  bool releasing = false;
  uint64_t releaseStart = 0;
  bool ended = false;
  uint64_t endAt = 0;
  float variables[kVariableCount] = {};
};

struct Registration {
  XACT_NOTIFICATION_DESCRIPTION description;
};

// An end that was noticed but not yet delivered; `at` is in engine frames and becomes milliseconds
// on delivery.
struct PendingReport {
  IXACT3Cue* cue;
  IXACT3SoundBank* soundBank;
  uint16_t cueIndex;
  uint64_t at;
};

// Engines stay listed while they live, so none is lost however the game
// leaves them.
std::mutex gEngineListLock;
// Callers hold gEngineListLock for as long as they use the reference.
std::vector<IXACT3Engine*>& Engines() {
  static auto* engines = new std::vector<IXACT3Engine*>();  // never destroyed
  return *engines;
}

uint64_t ConsoleClockTicks() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return uint64_t(counter.QuadPart);
}

uint64_t ConsoleClockFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // At least 1, since Now divides by it.
  return frequency.QuadPart > 0 ? uint64_t(frequency.QuadPart) : 1;
}

std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", p);
  return text;
}

}  // namespace

// The members take no lock themselves: the caller holds an EngineGuard, which also keeps the sink
// passed to them in place.
struct XactEngineState {
  std::recursive_mutex lock;
  bool initialized = false;
  bool shutDown = false;
  XACT_NOTIFICATION_CALLBACK callback = nullptr;
  uint64_t clockStartTicks = 0;
  uint64_t clockFrequency = 1;
  // Also the engine time of the next frame to mix: it is set to lastNow when a sink appears, not
  // to zero.
  uint64_t submitted = 0;  // frames mixed into the sink so far
  uint64_t lastNow = 0;
  bool sinkSeen = false;
  uint64_t sinkBase = 0;  // engine time when mixing into a sink began
  std::vector<std::unique_ptr<WaveBankState>> waveBanks;
  std::vector<std::unique_ptr<SoundBankState>> soundBanks;
  std::vector<std::unique_ptr<CueState>> cues;
  std::vector<Registration> registrations;
  std::vector<PendingReport> pending;
  std::vector<float> mixBuffer;

  // The played time: the sink's played frames, or the console clock.
  uint64_t Now(AudioSink* sink) {
    uint64_t now;
    if (sink != nullptr) {
      // A sink seen after a stretch without one picks up at the time reached so far, so playing
      // cues do not jump.
      if (!sinkSeen) {
        sinkSeen = true;
        sinkBase = lastNow;
        submitted = lastNow;
      }
      // Played time is what was submitted less what still waits: 7200 submitted with 2400 queued
      // gives 4800. The cap stops a large queue count from taking time behind sinkBase or wrapping
      // the subtraction.
      const uint64_t queued = std::min<uint64_t>(sink->QueuedFrames(), submitted - sinkBase);
      now = submitted - queued;
    } else {
      sinkSeen = false;
      const uint64_t ticks = ConsoleClockTicks() - clockStartTicks;
      // The product needs 128 bits: with a 1 GHz counter and a kMixRate of 48000 it would pass 64
      // bits in under five days.
      now = uint64_t((unsigned __int128)ticks * kMixRate / clockFrequency);
    }
    // Time must not run backwards when the source changes between sink and console clock; it
    // stands still until the new source has caught up.
    lastNow = std::max(lastNow, now);
    return lastNow;
  }
  // Where a change made now starts to be heard: the next frame to mix.
  uint64_t Cursor(AudioSink* sink) {
    const uint64_t now = Now(sink);
    // Frames already handed to the sink cannot be altered, so with a sink a change takes effect at
    // submitted, ahead of the played time.
    return sink != nullptr ? std::max(now, submitted) : now;
  }

  // The handle is compared, not dereferenced, so RegisterNotification can test a cue pointer it
  // was merely given.
  CueState* FindCue(const IXACT3Cue* cue) {
    for (auto& c : cues)
      if (c->cue == cue) return c.get();
    return nullptr;
  }
  WaveBankState* FindWaveBank(const IXACT3WaveBank* bank) {
    for (auto& w : waveBanks)
      if (w->bank == bank) return w.get();
    return nullptr;
  }
  SoundBankState* FindSoundBank(const IXACT3SoundBank* bank) {
    for (auto& s : soundBanks)
      if (s->bank == bank) return s.get();
    return nullptr;
  }
  // The newest prepared bank of the kind.
  WaveBankState* WaveBankOfKind(bool streaming) {
    // Creation appends, so walking backwards meets the newest bank first. The prepared flag is
    // left for Play to test.
    for (auto it = waveBanks.rbegin(); it != waveBanks.rend(); ++it)
      if (((*it)->bank->streaming != 0) == streaming) return it->get();
    return nullptr;
  }

  // Repeated ends are ignored, so a cue stopped after its wave ran out is queued once and keeps
  // its first end time. After ShutDown no report is queued, as DoWork would not deliver it.
  void End(CueState& c, uint64_t at) {
    if (c.ended) return;
    c.ended = true;
    c.endAt = at;
    if (!shutDown) pending.push_back(PendingReport{c.cue, c.soundBank, c.cue->cueIndex, at});
  }

  // Removes the records naming the cue along with it: the allocator may give the same address to a
  // later cue, which a leftover report or registration would then match.
  void DropCue(IXACT3Cue* cue) {
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [cue](const PendingReport& p) { return p.cue == cue; }),
                  pending.end());
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [cue](const Registration& r) { return r.description.pCue == cue; }),
                        registrations.end());
    for (auto it = cues.begin(); it != cues.end(); ++it) {
      if ((*it)->cue == cue) {
        cues.erase(it);
        break;
      }
    }
    delete cue;
  }

  // Wave length in mix frames, rounded up to agree with the index in MixCue. With a kMixRate of
  // 48000, one frame at 44100 Hz gives (48000 + 44099) / 44100 = 2: mix frames 0 and 1 read wave
  // frame 0, and frame 2 is past the end. ParseWaveBank has refused a sample rate of 0.
  uint64_t LengthFrames(const CueState& c) const {
    const uint64_t frames = c.wave->FrameCount();
    return (frames * kMixRate + c.wave->sampleRate - 1) / c.wave->sampleRate;
  }

  // Compares with the played time, not the mixed time, so a wave that runs out or fades out ends
  // here once the sink has played it. Paused cues are passed over; Pause shifts their times when
  // they resume.
  void AdvanceCues(uint64_t now) {
    for (auto& owned : cues) {
      CueState& c = *owned;
      if (c.ended || c.paused) continue;
      // A looping cue has no end of its own; a finished fade, an immediate stop or the loss of its
      // wave bank ends it.
      if (!c.loop) {
        const uint64_t end = c.start + LengthFrames(c);
        if (now >= end) {
          End(c, end);
          continue;
        }
      }
      if (c.releasing && now >= c.releaseStart + c.releaseFrames) End(c, c.releaseStart + c.releaseFrames);
    }
  }

  // Each DoWork takes one step per waiting bank: with workLeft at 3 the first two calls count down
  // and the third reads the file. A failure is final, so a bad file is not read again.
  void PrepareStreamingBanks() {
    for (auto& owned : waveBanks) {
      WaveBankState& w = *owned;
      if (w.bank->streaming == 0 || w.prepared || w.failed) continue;
      if (w.workLeft > 1) {
        --w.workLeft;
        continue;
      }
      w.workLeft = 0;
      // The header and the waves are read in one go: the banks are small.
      const DWORD size = GetFileSize(w.file, nullptr);
      // The size is compared with the offset before the subtraction below, which would otherwise
      // wrap.
      if (size == INVALID_FILE_SIZE || size < w.offset ||
          SetFilePointer(w.file, LONG(w.offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        w.failed = true;
        continue;
      }
      std::vector<uint8_t> bytes(size - w.offset);
      DWORD read = 0;
      // A short read counts as a failure. With no bytes left after the offset the read is skipped
      // and the parser refuses the empty view.
      if (!bytes.empty() && (ReadFile(w.file, bytes.data(), DWORD(bytes.size()), &read, nullptr) == FALSE ||
                             read != bytes.size())) {
        w.failed = true;
        continue;
      }
      std::optional<std::vector<WaveImage>> waves = ParseWaveBank(ByteView(bytes));
      if (!waves) {
        w.failed = true;  // a damaged file never becomes prepared
        continue;
      }
      for (WaveImage& wave : *waves) w.waves.push_back(std::make_shared<const WaveImage>(std::move(wave)));
      w.prepared = true;
    }
  }

  // Tops the sink up to `ahead` frames past the played time: 2400 missing frames go out as 1024,
  // 1024 and 352. Silence is submitted as well when no cue sounds, because Now derives the clock
  // from submitted frames and would stand still without them.
  void Mix(AudioSink* sink, uint64_t now) {
    uint64_t ahead = sink->TargetQueuedFrames();
    if (ahead == 0) ahead = kDefaultMixAheadFrames;
    const uint64_t target = now + ahead;
    while (submitted < target) {
      const uint32_t frames = uint32_t(std::min<uint64_t>(target - submitted, kMixChunkFrames));
      // Zeroed for every chunk, since MixCue adds to what is there.
      mixBuffer.assign(size_t(frames) * kMixChannels, 0.0f);
      for (auto& owned : cues) MixCue(*owned, submitted, frames);
      sink->SubmitFrames(mixBuffer.data(), frames);
      submitted += frames;
    }
  }

  // Adds the cue's part of the frames from `first` on. Time only grows within the loop, so the
  // first frame past an end, a pause or a finished fade returns; a frame before the start is
  // skipped instead, as later ones may still sound.
  void MixCue(const CueState& c, uint64_t first, uint32_t frames) {
    const WaveImage& wave = *c.wave;
    const uint64_t waveFrames = wave.FrameCount();
    if (waveFrames == 0) return;
    const float level = std::clamp(c.variables[kCueVolumeVariable] / kCueVolumeFullScale, 0.0f, 1.0f);
    for (uint32_t i = 0; i < frames; ++i) {
      const uint64_t t = first + i;
      if (c.ended && t >= c.endAt) return;
      if (c.paused && t >= c.pausedAt) return;
      if (t < c.start) continue;
      // Takes the wave frame at or before t without interpolation: at a kMixRate of 48000 a 24000
      // Hz wave has each frame used twice, so 5 mix frames after the start it reads frame 2.
      uint64_t index = (t - c.start) * wave.sampleRate / kMixRate;
      if (index >= waveFrames) {
        if (!c.loop) return;
        index %= waveFrames;
      }
      float gain = level;
      if (c.releasing && t >= c.releaseStart) {
        // Keeps the division below from a zero divisor; Stop ends a cue without release time
        // outright.
        if (c.releaseFrames == 0) return;
        // The fade is linear: 6000 frames into a release of 24000 leaves 0.75 of the level.
        const float left = 1.0f - float(t - c.releaseStart) / float(c.releaseFrames);
        if (left <= 0.0f) return;
        gain *= left;
      }
      // Scales 16-bit samples to the range from -1.0 to just under 1.0; a mono sample goes to both
      // sides.
      const float l = float(wave.samples[size_t(index) * wave.channels]) / 32768.0f;
      const float r = wave.channels == 2 ? float(wave.samples[size_t(index) * 2 + 1]) / 32768.0f : l;
      mixBuffer[size_t(i) * 2] += l * gain;
      mixBuffer[size_t(i) * 2 + 1] += r * gain;
    }
  }

  static bool Matches(const XACT_NOTIFICATION_DESCRIPTION& d, const PendingReport& p) {
    if (d.type != kNotifyCueStop) return false;
    // A named cue decides alone; the description's bank and index are then not looked at.
    if (d.pCue != nullptr) return d.pCue == p.cue;
    if (d.pSoundBank != nullptr && d.pSoundBank != p.soundBank) return false;
    return d.cueIndex == 0xFFFF || d.cueIndex == p.cueIndex;
  }
};

namespace {

// The sink's lock, then the engine's: the order every entry point keeps.
struct EngineGuard {
  explicit EngineGuard(XactEngineState* s) : sink(AudioSinkLock()), engine(s->lock) {}
  // Members are constructed in the order declared here, whatever the initialiser list says, so
  // swapping these two fields would swap the lock order. SetAudioSink takes the first lock too, so
  // the sink cannot be replaced by another thread while a guard lives.
  std::lock_guard<std::recursive_mutex> sink;
  std::lock_guard<std::recursive_mutex> engine;
};

// The flags are left out, so a persistent registration is found even when the description given
// does not repeat its flag.
bool SameDescription(const XACT_NOTIFICATION_DESCRIPTION& a, const XACT_NOTIFICATION_DESCRIPTION& b) {
  return a.type == b.type && a.pSoundBank == b.pSoundBank && a.pWaveBank == b.pWaveBank && a.pCue == b.pCue &&
         a.pWave == b.pWave && a.cueIndex == b.cueIndex && a.waveIndex == b.waveIndex &&
         a.pvContext == b.pvContext;
}

// Frees a shut-down engine once its last bank is gone.
void ReleaseEngineIfDone(IXACT3Engine* engine) {
  // Callers close their own EngineGuard first, because the mutex it holds is destroyed below. The
  // guard here is scoped for the same reason.
  XactEngineState* s = engine->state;
  {
    EngineGuard guard(s);
    if (!s->shutDown || !s->waveBanks.empty() || !s->soundBanks.empty()) return;
  }
  {
    std::lock_guard<std::mutex> guard(gEngineListLock);
    Engines().erase(std::remove(Engines().begin(), Engines().end(), engine), Engines().end());
  }
  // No cue is left at this point: each belongs to a sound bank, whose Destroy dropped it.
  delete s;
  delete engine;
}

// The record of a bank made from memory: the call, the buffer's size, the
// flags and the allocation attributes.
void RecordBankFromMemory(const char* call, uint32_t size, uint32_t flags, uint32_t allocationAttributes) {
  RecordAudioCall(std::string(call) + " size=" + std::to_string(size) + " flags=" + std::to_string(flags) +
                  " alloc=" + std::to_string(allocationAttributes));
}

// What a bank's creation answers before it makes anything, under the
// engine's lock: kOk where it goes on.
HRESULT BankCreationRefusal(const XactEngineState* state, AudioCall call) {
  // Tested first, so a call refused after shutdown does not use up an armed failure.
  if (state->shutDown) return kInvalidCall;
  if (TakeAudioFailure(call)) return kFail;
  return kOk;
}

}  // namespace

HRESULT XACT3CreateEngine(uint32_t flags, IXACT3Engine** out) {
  RecordAudioCall("XACT3CreateEngine flags=" + std::to_string(flags));
  if (out == nullptr) return kInvalidArg;
  *out = nullptr;
  if (TakeAudioFailure(AudioCall::XACT3CreateEngine)) return kFail;
  auto* engine = new IXACT3Engine();
  engine->state = new XactEngineState();
  engine->state->clockFrequency = ConsoleClockFrequency();
  // Engine time without a sink counts from this tick.
  engine->state->clockStartTicks = ConsoleClockTicks();
  {
    std::lock_guard<std::mutex> guard(gEngineListLock);
    Engines().push_back(engine);
  }
  *out = engine;
  return kOk;
}

HRESULT IXACT3Engine::Initialize(const XACT_RUNTIME_PARAMETERS* parameters) {
  RecordAudioCall(std::string("Initialize settings=") +
                  std::to_string(parameters != nullptr ? parameters->globalSettingsBufferSize : 0) +
                  " lookAhead=" + std::to_string(parameters != nullptr ? parameters->lookAheadTime : 0));
  EngineGuard guard(state);
  if (state->initialized || state->shutDown) return kInvalidCall;
  if (TakeAudioFailure(AudioCall::Initialize)) return kFail;
  if (parameters != nullptr && parameters->pGlobalSettingsBuffer != nullptr &&
      !ParseGlobalSettings(ByteView(static_cast<const uint8_t*>(parameters->pGlobalSettingsBuffer),
                                    parameters->globalSettingsBufferSize))) {
    // `initialized` is still unset here, so Initialize can be called again after bad settings.
    return kFail;
  }
  state->initialized = true;
  state->callback = parameters != nullptr ? parameters->fnNotificationCallback : nullptr;
  return kOk;
}

HRESULT IXACT3Engine::ShutDown() {
  RecordAudioCall("ShutDown");
  {
    EngineGuard guard(state);
    if (state->shutDown) return kOk;
    state->shutDown = true;
    state->initialized = false;
    state->pending.clear();
    state->registrations.clear();
  }
  // With no bank left this deletes the engine, and the handle must not be used after the return.
  // Otherwise the engine lives until its last bank is destroyed, and a repeated ShutDown answers
  // kOk.
  ReleaseEngineIfDone(this);
  return kOk;
}

HRESULT IXACT3Engine::DoWork() {
  RecordAudioCall("DoWork");
  // Filled under the locks and called after them, so a callback can call the engine without this
  // thread still holding either lock.
  std::vector<std::pair<XACT_NOTIFICATION_CALLBACK, XACT_NOTIFICATION>> deliveries;
  {
    EngineGuard guard(state);
    if (state->shutDown) return kOk;
    // Banks come first, so a streaming bank can be prepared even without a sink. Cues are advanced
    // before mixing so that Mix sees the ends just found.
    state->PrepareStreamingBanks();
    AudioSink* sink = GetAudioSink();
    const uint64_t now = state->Now(sink);
    state->AdvanceCues(now);
    if (sink != nullptr) state->Mix(sink, now);
    for (const PendingReport& report : state->pending) {
      auto& regs = state->registrations;
      // Erasing moves the next registration into place i, so i advances only where nothing was
      // erased. A registration without the persist flag is used up by its first match: if two cues
      // end before one DoWork, it gets the one queued first.
      for (size_t i = 0; i < regs.size();) {
        if (!XactEngineState::Matches(regs[i].description, report)) {
          ++i;
          continue;
        }
        XACT_NOTIFICATION n{};
        n.type = kNotifyCueStop;
        // At a kMixRate of 48000, 96000 frames give 2000 ms.
        n.timeStamp = int32_t(report.at * 1000 / kMixRate);
        n.pvContext = regs[i].description.pvContext;
        n.pCue = report.cue;
        n.cueIndex = report.cueIndex;
        n.pSoundBank = report.soundBank;
        if (state->callback != nullptr) deliveries.emplace_back(state->callback, n);
        if ((regs[i].description.flags & kNotifyFlagPersist) == 0) {
          regs.erase(regs.begin() + ptrdiff_t(i));
        } else {
          ++i;
        }
      }
    }
    // Reports that matched no registration are dropped too; a later registration does not receive
    // them.
    state->pending.clear();
  }
  for (auto& [callback, notification] : deliveries) callback(&notification);
  return kOk;
}

HRESULT IXACT3Engine::CreateSoundBank(const void* buffer, uint32_t size, uint32_t flags,
                                      uint32_t allocationAttributes, IXACT3SoundBank** bank) {
  RecordBankFromMemory("CreateSoundBank", size, flags, allocationAttributes);
  if (bank == nullptr) return kInvalidArg;
  EngineGuard guard(state);
  if (HRESULT refused = BankCreationRefusal(state, AudioCall::CreateSoundBank); refused != kOk)
    return refused;
  // The parser copies the entries, so the buffer is not needed after the call. A null buffer fails
  // like a malformed one.
  std::optional<std::vector<CueImage>> cues =
      buffer != nullptr ? ParseSoundBank(ByteView(static_cast<const uint8_t*>(buffer), size)) : std::nullopt;
  if (!cues) return kFail;
  auto made = std::make_unique<SoundBankState>();
  made->bank = new IXACT3SoundBank();
  made->bank->engine = this;
  made->cues = std::move(*cues);
  *bank = made->bank;
  // The handle is given out before this move, which leaves `made` empty.
  state->soundBanks.push_back(std::move(made));
  return kOk;
}

HRESULT IXACT3Engine::CreateInMemoryWaveBank(const void* buffer, uint32_t size, uint32_t flags,
                                             uint32_t allocationAttributes, IXACT3WaveBank** bank) {
  RecordBankFromMemory("CreateInMemoryWaveBank", size, flags, allocationAttributes);
  if (bank == nullptr) return kInvalidArg;
  EngineGuard guard(state);
  if (HRESULT refused = BankCreationRefusal(state, AudioCall::CreateInMemoryWaveBank); refused != kOk)
    return refused;
  std::optional<std::vector<WaveImage>> waves =
      buffer != nullptr ? ParseWaveBank(ByteView(static_cast<const uint8_t*>(buffer), size)) : std::nullopt;
  if (!waves) return kFail;
  auto made = std::make_unique<WaveBankState>();
  made->bank = new IXACT3WaveBank();
  made->bank->engine = this;
  made->prepared = true;
  // Samples were copied out of the caller's buffer by the parser; here their vectors are moved,
  // not copied again.
  for (WaveImage& wave : *waves) made->waves.push_back(std::make_shared<const WaveImage>(std::move(wave)));
  *bank = made->bank;
  state->waveBanks.push_back(std::move(made));
  return kOk;
}

HRESULT IXACT3Engine::CreateStreamingWaveBank(const XACT_STREAMING_PARAMETERS* parameters,
                                              IXACT3WaveBank** bank) {
  RecordAudioCall(
      "CreateStreamingWaveBank offset=" + std::to_string(parameters != nullptr ? parameters->offset : 0) +
      " packet=" + std::to_string(parameters != nullptr ? parameters->packetSize : 0));
  if (bank == nullptr || parameters == nullptr || parameters->file == nullptr ||
      parameters->file == INVALID_HANDLE_VALUE) {
    return kInvalidArg;
  }
  EngineGuard guard(state);
  if (HRESULT refused = BankCreationRefusal(state, AudioCall::CreateStreamingWaveBank); refused != kOk)
    return refused;
  auto made = std::make_unique<WaveBankState>();
  made->bank = new IXACT3WaveBank();
  made->bank->engine = this;
  made->bank->streaming = 1;
  // The file is read in a later DoWork, so the caller must keep the handle open until then. The
  // engine does not close it.
  made->file = parameters->file;
  made->offset = parameters->offset;
  made->workLeft = std::max<uint32_t>(StreamingPrepareWork(), 1);
  *bank = made->bank;
  state->waveBanks.push_back(std::move(made));
  return kOk;
}

HRESULT IXACT3Engine::RegisterNotification(const XACT_NOTIFICATION_DESCRIPTION* description) {
  RecordAudioCall("RegisterNotification type=" +
                  std::to_string(description != nullptr ? description->type : 0));
  if (description == nullptr || description->type != kNotifyCueStop) return kInvalidArg;
  EngineGuard guard(state);
  if (state->shutDown) return kInvalidCall;
  if (description->pCue != nullptr && state->FindCue(description->pCue) == nullptr) return kInvalidArg;
  // Duplicates are kept: the same description registered twice gets two deliveries per end, and
  // one UnRegisterNotification removes both.
  state->registrations.push_back(Registration{*description});
  return kOk;
}

HRESULT IXACT3Engine::UnRegisterNotification(const XACT_NOTIFICATION_DESCRIPTION* description) {
  RecordAudioCall("UnRegisterNotification type=" +
                  std::to_string(description != nullptr ? description->type : 0));
  if (description == nullptr) return kInvalidArg;
  EngineGuard guard(state);
  auto& regs = state->registrations;
  regs.erase(std::remove_if(regs.begin(), regs.end(),
                            [description](const Registration& r) {
                              return SameDescription(r.description, *description);
                            }),
             regs.end());
  return kOk;
}

uint64_t IXACT3Engine::ClockFrames() {
  EngineGuard guard(state);
  return state->Now(GetAudioSink());
}

// Ended cues count until they are destroyed.
uint32_t IXACT3Engine::LiveCueCount() {
  EngineGuard guard(state);
  return uint32_t(state->cues.size());
}

// flags and timeOffset are recorded but do not change how the cue plays. A caller that passes no
// place for the handle leaves the cue to be freed with the sound bank.
HRESULT IXACT3SoundBank::Play(uint16_t cueIndex, uint32_t flags, int32_t timeOffset, IXACT3Cue** cue) {
  RecordAudioCall("Play cue=" + std::to_string(cueIndex) + " flags=" + std::to_string(flags) +
                  " offset=" + std::to_string(timeOffset));
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  // Cleared ahead of the checks, so a refused Play leaves null rather than an old handle.
  if (cue != nullptr) *cue = nullptr;
  if (s->shutDown) return kInvalidCall;
  if (TakeAudioFailure(AudioCall::Play)) return kFail;
  SoundBankState* bank = s->FindSoundBank(this);
  if (bank == nullptr || cueIndex >= bank->cues.size()) return kInvalidArg;
  const CueImage& image = bank->cues[cueIndex];
  WaveBankState* waves = s->WaveBankOfKind(image.waveBank == kCueBankStreaming);
  // The sound bank was parsed without knowledge of the wave bank, so the wave index is checked
  // here.
  if (waves == nullptr || !waves->prepared || image.waveIndex >= waves->waves.size()) return kFail;
  auto made = std::make_unique<CueState>();
  made->cue = new IXACT3Cue();
  made->cue->engine = engine;
  made->cue->soundBank = this;
  made->cue->cueIndex = cueIndex;
  made->soundBank = this;
  made->waveBank = waves->bank;
  made->wave = waves->waves[image.waveIndex];
  made->loop = (image.flags & kCueFlagLoop) != 0;
  // At a kMixRate of 48000, 250 ms give 12000 frames.
  made->releaseFrames = uint64_t(image.releaseMs) * kMixRate / 1000;
  made->start = s->Cursor(GetAudioSink());
  made->variables[kCueVolumeVariable] = kCueVolumeFullScale;
  if (cue != nullptr) *cue = made->cue;
  s->cues.push_back(std::move(made));
  return kOk;
}

HRESULT IXACT3SoundBank::Destroy() {
  RecordAudioCall("SoundBank::Destroy");
  IXACT3Engine* owner = engine;
  {
    XactEngineState* s = owner->state;
    EngineGuard guard(s);
    // Collected first, because DropCue erases from the list this loop walks.
    std::vector<IXACT3Cue*> own;
    for (auto& c : s->cues)
      if (c->soundBank == this) own.push_back(c->cue);
    for (IXACT3Cue* c : own) s->DropCue(c);
    auto& banks = s->soundBanks;
    banks.erase(std::remove_if(banks.begin(), banks.end(), [this](const auto& b) { return b->bank == this; }),
                banks.end());
  }
  // `owner` was saved above because the engine field goes with this object.
  delete this;
  ReleaseEngineIfDone(owner);
  return kOk;
}

// A bank still waiting and one whose file was bad both read as 0.
HRESULT IXACT3WaveBank::GetState(uint32_t* result) {
  RecordAudioCall("WaveBank::GetState");
  if (result == nullptr) return kInvalidArg;
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  WaveBankState* bank = s->FindWaveBank(this);
  *result = bank != nullptr && bank->prepared ? kWaveBankPrepared : 0;
  return kOk;
}

HRESULT IXACT3WaveBank::Destroy() {
  RecordAudioCall("WaveBank::Destroy");
  IXACT3Engine* owner = engine;
  {
    XactEngineState* s = owner->state;
    EngineGuard guard(s);
    // The cues are ended rather than dropped, so their handles stay valid and the next DoWork
    // reports them. Sound already in the sink still plays out.
    const uint64_t at = s->Cursor(GetAudioSink());
    for (auto& c : s->cues)
      if (c->waveBank == this) s->End(*c, at);
    auto& banks = s->waveBanks;
    banks.erase(std::remove_if(banks.begin(), banks.end(), [this](const auto& b) { return b->bank == this; }),
                banks.end());
  }
  delete this;
  ReleaseEngineIfDone(owner);
  return kOk;
}

HRESULT IXACT3Cue::Stop(uint32_t flags) {
  RecordAudioCall("Cue::Stop " + Hex(this) + " flags=" + std::to_string(flags));
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  CueState* c = s->FindCue(this);
  if (c == nullptr) return kInvalidArg;
  const uint64_t at = s->Cursor(GetAudioSink());
  // Without a release time there is nothing to fade, so both kinds of stop end the cue here. An
  // immediate stop also cuts short a fade under way, while a second release stop leaves the first
  // fade's start as it is.
  if ((flags & kStopImmediate) != 0 || c->releaseFrames == 0) {
    s->End(*c, at);
  } else if (!c->releasing && !c->ended) {
    c->releasing = true;
    c->releaseStart = at;
  }
  return kOk;
}

HRESULT IXACT3Cue::Pause(int32_t pause) {
  RecordAudioCall("Cue::Pause " + Hex(this) + " " + std::to_string(pause));
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  CueState* c = s->FindCue(this);
  if (c == nullptr) return kInvalidArg;
  const uint64_t at = s->Cursor(GetAudioSink());
  if (pause != 0 && !c->paused) {
    c->paused = true;
    c->pausedAt = at;
  } else if (pause == 0 && c->paused) {
    c->paused = false;
    // Moving the start by the pause's length keeps the place in the wave: started at 1000, paused
    // at 5000 and resumed at 9000, the start becomes 5000 and the next frame is again 4000 into
    // the cue. A fade begun before the pause resumes at the same gain likewise.
    const uint64_t held = at > c->pausedAt ? at - c->pausedAt : 0;
    c->start += held;
    if (c->releasing) c->releaseStart += held;
  }
  return kOk;
}

HRESULT IXACT3Cue::SetVariable(uint32_t index, float value) {
  RecordAudioCall("Cue::SetVariable " + Hex(this) + " " + std::to_string(index) + "=" +
                  std::to_string(value));
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  CueState* c = s->FindCue(this);
  // Checks the index against the array's size; other variables than the volume are stored
  // unclamped and have no effect on the mix.
  if (c == nullptr || index >= kVariableCount) return kInvalidArg;
  // A volume that is not a number mixes as silence, not as noise.
  if (index == kCueVolumeVariable)
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kCueVolumeFullScale);
  c->variables[index] = value;
  return kOk;
}

// Gives the stored value, so a volume set to 130 reads back as 100. An unknown cue or index gives
// 0.
float IXACT3Cue::GetVariable(uint32_t index) const {
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  CueState* c = s->FindCue(this);
  return c != nullptr && index < kVariableCount ? c->variables[index] : 0.0f;
}

HRESULT IXACT3Cue::Destroy() {
  RecordAudioCall("Cue::Destroy " + Hex(this));
  XactEngineState* s = engine->state;
  EngineGuard guard(s);
  if (s->FindCue(this) == nullptr) return kInvalidArg;
  // The guard refers to the engine's state, not to the cue, so it can still unlock after this.
  s->DropCue(this);  // frees this
  return kOk;
}

}  // namespace xaudio
