// Motion files from anywhere: the reader must refuse or accept without reading outside the
// bytes, whatever it accepts must pose and write back, and the filter must touch only the
// pixels the header names.
// links: miravell_emote
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "emote/EmoteDriver.h"
#include "emote/MotionModel.h"
#include "emote/PuppetPose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (4u << 20)) return 0;
  std::vector<uint8_t> image(data, data + size);
  emote::MotionModel model;
  bool readable = emote::ParseMotion(image.data(), image.size(), &model, nullptr);
  size_t filtered = 0;
  bool found = emote::EmoteFilterTexture(image.data(), image.size(), [&](uint8_t* pixels, size_t count) {
    if (pixels < image.data() || count > image.size() - size_t(pixels - image.data())) std::abort();
    filtered = count;
  });
  if (readable && (!found || filtered != model.pixels.size())) std::abort();
  if (!readable) return 0;
  // Every variable at a few values, posed.
  std::vector<float> values(model.variables.size());
  std::vector<emote::PartPose> poses;
  for (float v : {-1000.0f, 0.0f, 0.5f, 3.0f, 1e30f}) {
    for (float& value : values) value = v;
    emote::PosePuppet(model, values, &poses);
    for (const emote::PartPose& pose : poses)
      if (pose.frame >= model.frames.size()) std::abort();
  }
  std::vector<uint8_t> again;
  if (!emote::WriteMotion(model, &again, nullptr)) std::abort();
  return 0;
}
