// The lip-sync table reader on hostile bytes: a table is either refused whole or holds only
// finite values, at most the largest count, and its channels play it without reading past it.
// links: miravell_shell
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/LipSync.h"

namespace {

class CountingTarget final : public LipSyncTarget {
 public:
  bool HasPlayer(int32_t) override { return true; }
  void SetFaceTalk(int32_t, float value) override {
    if (!std::isfinite(value)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<float> table;
  if (!ParseLipSyncTable(data, size, &table)) {
    if (!table.empty()) std::abort();
    return 0;
  }
  if (table.empty() || table.size() > kMaxLipSyncValues) std::abort();
  CountingTarget target;
  LipSyncChannels channels;
  channels.SetTarget(&target);
  channels.SetTable(table);
  channels.Open(0, LipSyncChannels::LayerOfChannel(0));
  for (size_t frame = 0; frame <= table.size() && channels.LayerOf(0) >= 0; ++frame) channels.Update(1.0f);
  if (channels.LayerOf(0) >= 0) std::abort();  // the end of the table closes the channel
  return 0;
}
