// GDSound: the operations that take a handle and go to the object and voice it names.
#include <algorithm>

#include "sound/GDSound.h"

// Turns a handle into a call on one sound object. Object splits the handle into an object and a
// voice; an empty entry makes an operation do nothing and a query return a default. Voice
// operations go through ToVoice, which calls the member pointer virtually, so a stream runs its
// own override. Args comes from the member's signature and Given from the caller's values, deduced
// separately so that differing types convert instead of failing to compile. Operations that test
// Refused first are dropped while it holds; the others reach the object regardless.
template <class... Args, class... Given>
void GDSound::ToVoice(uint32_t handle, void (GMediaObject::*operation)(int32_t, Args...), Given... args) {
  int32_t voice = 0;
  if (GMediaObject* o = Object(handle, &voice)) (o->*operation)(voice, args...);
}

// Guarded: refused while muted or before Init.
void GDSound::Play(uint32_t h) {
  if (!Refused()) ToVoice(h, &GMediaObject::Play);
}
// For a stream, value is a byte offset into the PCM, rounded down to a whole block: with 4-byte
// blocks, 1003 becomes 1000.
void GDSound::PlayLoop(uint32_t h, int32_t value) {
  if (!Refused()) ToVoice(h, &GMediaObject::PlayLoop, value);
}
void GDSound::Stop(uint32_t h) {
  if (!Refused()) ToVoice(h, &GMediaObject::Stop);
}
void GDSound::PlayLoopFrom(uint32_t h, int32_t milliseconds) {
  if (!Refused()) ToVoice(h, &GMediaObject::PlayLoopFrom, milliseconds);
}
// A stream takes its present volume as the target and starts from silence, so set the volume
// before this call. It ignores the call while another fade runs.
void GDSound::FadeIn(uint32_t h, int32_t seconds) {
  if (!Refused()) ToVoice(h, &GMediaObject::FadeIn, seconds);
}
void GDSound::FadeIn(uint32_t h) { FadeIn(h, 3); }

// Not guarded.
void GDSound::FadeOut(uint32_t h, int32_t seconds) { ToVoice(h, &GMediaObject::FadeOut, seconds); }
// Out-of-range values are pulled to the nearest limit, so 0 becomes 100 hertz.
void GDSound::SetFrequency(uint32_t h, int32_t hertz) {
  ToVoice(h, &GMediaObject::SetFrequency, std::clamp(hertz, 100, 100000));
}
// The delta passes through unclamped; the range in SetFrequency is not applied to the sum here.
void GDSound::AddFrequency(uint32_t h, int32_t delta) { ToVoice(h, &GMediaObject::AddFrequency, delta); }
void GDSound::SetPan(uint32_t h, int32_t pan) {
  ToVoice(h, &GMediaObject::SetPan, std::clamp(pan, platform::kPanLeft, platform::kPanRight));
}
void GDSound::AddPan(uint32_t h, int32_t delta) { ToVoice(h, &GMediaObject::AddPan, delta); }
void GDSound::PanLeft(uint32_t h) { SetPan(h, platform::kPanLeft); }
void GDSound::PanRight(uint32_t h) { SetPan(h, platform::kPanRight); }
// Attenuation cannot be positive: 500 becomes 0 (full) and -12000 becomes -10000 (silence).
void GDSound::SetVolume(uint32_t h, int32_t volume) {
  ToVoice(h, &GMediaObject::SetVolume, std::clamp(volume, platform::kVolumeSilent, platform::kVolumeFull));
}
void GDSound::AddVolume(uint32_t h, int32_t delta) { ToVoice(h, &GMediaObject::AddVolume, delta); }
void GDSound::ClearEffects(uint32_t h) { ToVoice(h, &GMediaObject::ClearEffects); }
void GDSound::Echo(uint32_t h, const platform::EchoParameters* p) { ToVoice(h, &GMediaObject::Echo, p); }
void GDSound::Chorus(uint32_t h, const platform::ChorusParameters* p) { ToVoice(h, &GMediaObject::Chorus, p); }
void GDSound::Compressor(uint32_t h, const platform::CompressorParameters* p) {
  ToVoice(h, &GMediaObject::Compressor, p);
}
void GDSound::Distortion(uint32_t h, const platform::DistortionParameters* p) {
  ToVoice(h, &GMediaObject::Distortion, p);
}
void GDSound::Flanger(uint32_t h, const platform::FlangerParameters* p) { ToVoice(h, &GMediaObject::Flanger, p); }
void GDSound::Gargle(uint32_t h, const platform::GargleParameters* p) { ToVoice(h, &GMediaObject::Gargle, p); }
void GDSound::ParamEq(uint32_t h, const platform::ParamEqParameters* p) { ToVoice(h, &GMediaObject::ParamEq, p); }
void GDSound::I3DL2Reverb(uint32_t h, int32_t preset, const platform::I3DL2ReverbParameters* p) {
  ToVoice(h, &GMediaObject::I3DL2Reverb, preset, p);
}
void GDSound::Set3DPosition(uint32_t h, const float position[3], const float velocity[3]) {
  ToVoice(h, &GMediaObject::Set3DPosition, position, velocity);
}

// Queries: the stated default for an empty entry.
int32_t GDSound::IsPlaying(uint32_t h) {
  int32_t voice = 0;
  GMediaObject* o = Object(h, &voice);
  return o ? o->IsPlaying(voice) : 0;
}

// The default is silence because 0 would mean full volume.
int32_t GDSound::GetVolume(uint32_t h) {
  int32_t voice = 0;
  GMediaObject* o = Object(h, &voice);
  return o ? o->GetVolume(voice) : platform::kVolumeSilent;
}

// Length belongs to the object as a whole, so the handle's voice is not asked for.
int32_t GDSound::GetLength(uint32_t h) {
  GMediaObject* o = Object(h, nullptr);
  return o ? o->GetLength() : 0;
}

uint32_t GDSound::GetDataSize(uint32_t h) {
  GMediaObject* o = Object(h, nullptr);
  return o ? o->GetDataSize() : 0;
}

int32_t GDSound::GetPosition(uint32_t h) {
  GMediaObject* o = Object(h, nullptr);
  return o ? o->GetPosition() : 0;
}

int32_t GDSound::GetFadeState(uint32_t h) {
  GMediaObject* o = Object(h, nullptr);
  return o ? o->GetFadeState() : 0;
}

float GDSound::GetSampleValue(uint32_t h, uint32_t byteOffset) {
  GMediaObject* o = Object(h, nullptr);
  return o ? o->GetSampleValue(byteOffset) : 0.0f;
}

// Stream operations (objects in memory ignore them).
void GDSound::SetNext(uint32_t h, const char* name, int32_t volume, int32_t loop) {
  if (GMediaObject* o = Object(h, nullptr); o && !Refused()) o->SetNext(name, volume, loop);
}

void GDSound::Update(uint32_t h) {
  if (GMediaObject* o = Object(h, nullptr); o && !Refused()) o->Update();
}

// A stream takes milliseconds, rounds down to a whole block and ignores a position past its end.
void GDSound::Seek(uint32_t h, int32_t value) {
  if (GMediaObject* o = Object(h, nullptr)) o->Seek(value);
}

// Unlike Stop, this leaves a stream's timer running and its queued file untouched.
void GDSound::StopStreamBuffer(uint32_t h) {
  if (GMediaObject* o = Object(h, nullptr)) o->StopStreamBuffer();
}

// A stream ignores value and resumes its ring without refilling it first.
void GDSound::PlayStreamBuffer(uint32_t h, int32_t value) {
  if (GMediaObject* o = Object(h, nullptr)) o->PlayStreamBuffer(value);
}
