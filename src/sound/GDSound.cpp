// GDSound: Init and Release, the object table, loading, the voice pack and the listener.
#include "sound/GDSound.h"

#include <algorithm>

#include "base/GResult.h"
#include "platform/host.h"
#include "sound/GMediaObjectStream.h"
#include "sound/pack_access.h"

namespace {

// The highest index is then 65535, and index << 16 still fits the 32-bit handle.
constexpr int32_t kMostEntries = 65536;  // handles have 16 bits of object index

void ShowMessage(const char* text) { platform::MessageBox(text, "MESSAGE", platform::MB_OK); }

}  // namespace

GDSound::GDSound() = default;

GDSound::~GDSound() { GDSound::Release(); }

// A call after a successful Init changes nothing, not even the window or the 3D flag. The unnamed
// argument, the cooperative level, is ignored.
int32_t GDSound::Init(platform::HWND window, const char* packPath, int32_t is3D, int32_t tableSize,
                      int32_t, int32_t channels, int32_t samplesPerSecond, int32_t bits) {
  if (initialised_ == 1) return kOk;
  is3D_ = is3D;
  // Values are clamped before they are narrowed: 65537 channels would otherwise wrap round to 1,
  // and a negative rate would become a huge one.
  window_ = window;
  // The output format (the primary buffer's). A missing device is reported without a message.
  const platform::PcmFormat format{uint16_t(std::clamp(channels, 0, 255)),
                                   uint32_t(std::max(samplesPerSecond, 0)),
                                   uint16_t(std::clamp(bits, 0, 64))};
  // A mixer that is already open keeps its own format. When opening fails, the format's validity
  // decides between the message with kFail and the silent kNoDriver.
  if (!platform::soundMixer.IsOpen() && !platform::soundMixer.Open(format)) {
    if (!format.IsValid()) {
      ShowMessage("PRIMARY BUFFER CREATE FAILED!");
      return kFail;
    }
    return kNoDriver;
  }
  device_ = &platform::soundMixer;
  if (tableSize <= 0 || tableSize > kMostEntries) {
    ShowMessage("MEMORY GET FAILED");
    return kFail;
  }
  tableSize_ = tableSize;
  table_.clear();
  table_.resize(size_t(tableSize));
  // Init goes on whether or not the pack opens. The path is kept because ReadPackEntry reads the
  // entry's bytes through it.
  if (packPath && packPath[0]) pack_.OpenPack(packPath);
  packPath_.Assign(packPath ? packPath : "");
  if (is3D_ == 1 && CreateListener() != 1) {
    ShowMessage("DS 3D LISTENER FALSE");
    return kFail;
  }
  // Set last, so that after any earlier return with an error Refused() stays true.
  initialised_ = 1;
  return kOk;
}

// The objects go before the device closes, since their buffers were made on it. With a table size
// of 0, ObjectAt gives null for every index, and Init can run again. The mute flag is kept.
void GDSound::Release() {
  FreeAll();
  table_.clear();
  tableSize_ = 0;
  hasListener_ = false;
  if (device_) device_->Close();
  device_ = nullptr;
  initialised_ = 0;
}

// The flag must be set before SetListener, which does nothing without it.
int32_t GDSound::CreateListener() {
  if (!device_) return 0;
  listener_ = Sound3DListener{};
  hasListener_ = true;
  SetListener(listener_);
  CommitListener();
  return 1;
}

// A table of 40 entries has room for three such objects, at 37, 38 and 39; one of 37 or fewer has
// room for none.
int32_t GDSound::FindFreeIndex() const {
  for (int32_t i = kFirstDynamicIndex; i < tableSize_; ++i)
    if (!table_[size_t(i)]) return i;
  return -1;
}

// Handle 0x00250002 gives index 37 and voice 2. Either output may be null.
void GDSound::SplitHandle(uint32_t handle, int32_t* index, int32_t* voice) {
  if (index) *index = int32_t(handle / 65536);
  if (voice) *voice = int32_t(handle & 0xFFFF);
}

GMediaObject* GDSound::ObjectAt(int32_t index) const {
  return index >= 0 && index < tableSize_ ? table_[size_t(index)].get() : nullptr;
}

// The voice is written even when the result is null, and it is not checked against the object's
// voice count.
GMediaObject* GDSound::Object(uint32_t handle, int32_t* voice) const {
  int32_t index = 0;
  SplitHandle(handle, &index, voice);
  return ObjectAt(index);
}

// The table owns the object; `made` is a borrowed pointer that lasts until the entry is freed, and
// it is left untouched when the result is -1. Objects are handed the addresses of this device's
// pack and path.
template <class T>
int32_t GDSound::Place(T*& made) {
  const int32_t index = FindFreeIndex();
  if (index < 0) return -1;
  auto object = std::make_unique<T>();
  object->Setup(&pack_, &packPath_, is3D_, window_);
  made = object.get();
  table_[size_t(index)] = std::move(object);
  return index;
}

// The mask keeps a negative result out of the index half: at index 37, voice 2 gives 0x00250002
// and -1 gives 0x0025FFFF.
uint32_t GDSound::CreateVoice(int32_t index) {
  if (Refused() || index < 0) return 0;
  GMediaObject* object = ObjectAt(index);
  if (!object) return 0;
  return uint32_t(index) << 16 | (uint32_t(object->CreateBuffer(device_)) & 0xFFFF);
}

// Too many voices are refused before an entry is taken. The index says only that an entry was
// taken: the result of Open is not part of it, and the entry stays occupied until it is freed.
int32_t GDSound::LoadSound(const char* name, int32_t voices) {
  if (Refused() || voices > GMediaObject::kMaxVoices) return -1;
  GMediaObject* object = nullptr;
  const int32_t index = Place(object);
  if (index >= 0) object->Open(name, voices);
  return index;
}

int32_t GDSound::OpenStream(const char* name) {
  if (Refused()) return -1;
  GMediaObjectStream* stream = nullptr;
  const int32_t index = Place(stream);
  if (index >= 0) stream->OpenStream(name);
  return index;
}

int32_t GDSound::CreateSilent(int32_t channels, int32_t samplesPerSecond, int32_t bits) {
  if (Refused()) return -1;
  GMediaObject* object = nullptr;
  const int32_t index = Place(object);
  if (index >= 0)
    object->CreateSilent(uint16_t(std::clamp(channels, 0, 255)), uint32_t(std::max(samplesPerSecond, 0)),
                         uint16_t(std::clamp(bits, 0, 64)));
  return index;
}

// An object already in the entry is reused, so it is stopped and released before the new file
// opens. Voice numbers start at 0, which is why the buffer's result is compared with -1 and not
// with 0.
int32_t GDSound::LoadInto(int32_t index, const char* name) {
  if (Refused()) return 1;
  if (index < 0 || index >= tableSize_) return 0;
  auto& entry = table_[size_t(index)];
  if (!entry) {
    entry = std::make_unique<GMediaObject>();
    entry->Setup(&pack_, &packPath_, is3D_, window_);
  }
  entry->Stop(0);
  entry->Release();
  entry->Open(name, 1);
  return entry->CreateBuffer(device_) != -1 ? 1 : 0;
}

// The number belongs in the upper half of the handle: entry 3 is 3 << 16, or 196608, while a bare
// 3 would name entry 0. The voice half is ignored.
int32_t GDSound::LoadFixed(uint32_t handle, const char* name) {
  int32_t index = 0;
  SplitHandle(handle, &index, nullptr);
  return LoadInto(index, name);
}

int32_t GDSound::LoadSystemSound(const char* name) { return LoadInto(kSystemSoundIndex, name); }

// Everything stops on unmuting too, and nothing is started again. This works while muted because
// StopAll does not ask Refused().
void GDSound::SetMute(int32_t flag) {
  mute_ = flag;
  StopAll();
}

// The whole object goes, with all its voices, whichever voice the handle names. It also works
// while muted, and an empty entry is left alone.
void GDSound::Free(uint32_t handle) {
  int32_t index = 0;
  SplitHandle(handle, &index, nullptr);
  if (!ObjectAt(index)) return;
  table_[size_t(index)]->Release();
  table_[size_t(index)].reset();
}

// The table keeps its size, so the entries can be filled again at once.
void GDSound::FreeAll() {
  for (auto& entry : table_) {
    if (!entry) continue;
    entry->Release();
    entry.reset();
  }
}

void GDSound::StopAll() {
  for (auto& entry : table_) {
    if (!entry) continue;
    for (int32_t v = 0; v < entry->GetVoiceCount(); ++v)
      if (entry->IsPlaying(v)) entry->Stop(v);
  }
}

// The pack supplies only the entry's place; the bytes are read from the file at the kept path.
// Muting does not block this.
int32_t GDSound::ReadPackEntry(const char* name, GFileMem& memory) {
  GPackEntry entry;
  if (!FindPackEntry(&pack_, name, entry)) return 0;
  return ReadPackRange(packPath_.GetText(), entry, memory) ? 1 : 0;
}

void GDSound::GetListener(Sound3DListener* out) {
  if (!out) return;
  *out = listener_;
  // The record's size is one 4-byte integer and 15 floats, 4 + 60 = 64, set here whatever the copy
  // held.
  out->size = 64;
}

void GDSound::SetListener(const Sound3DListener& listener) {
  if (!hasListener_) return;
  listener_ = listener;
  listener_.size = 64;
}

void GDSound::SetListenerPosition(float x, float y, float z) {
  if (!hasListener_) return;
  listener_.position[0] = x, listener_.position[1] = y, listener_.position[2] = z;
}

// Up is reset to the y axis on each call, so a tilt set through SetListener is lost. The front
// vector is stored as given, without normalising.
void GDSound::SetListenerOrientation(float x, float y, float z) {
  if (!hasListener_) return;
  listener_.orientFront[0] = x, listener_.orientFront[1] = y, listener_.orientFront[2] = z;
  listener_.orientTop[0] = 0, listener_.orientTop[1] = 1, listener_.orientTop[2] = 0;
}
