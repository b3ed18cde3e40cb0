/*
 * Formats a parsed model as text: the atlas first, then each part with its frames, then each
 * variable with the bindings it drives and their keys. Parts, frames and keys are reached through
 * indices stored in the model.
 */
#include "MotionInfo.h"

#include <sstream>

namespace motiontool {

// Those indices are used without a range check, so the model must be consistent, as one accepted
// by ParseMotion is expected to be. fileBytes is only printed.
std::string DescribeMotion(const emote::MotionModel& m, size_t fileBytes) {
  std::ostringstream out;
  out << "motion file, version 1, " << fileBytes << " bytes\n";
  out << "atlas " << m.atlasWidth << " x " << m.atlasHeight << "\n";
  out << m.parts.size() << " parts (" << m.frames.size() << " frames):\n";
  for (size_t i = 0; i < m.parts.size(); ++i) {
    const emote::Part& p = m.parts[i];
    out << "  " << i << " " << p.name << ": parent "
        << (p.parent < 0 ? std::string("-") : m.parts[static_cast<size_t>(p.parent)].name) << ", pivot " << p.pivotX
        << "," << p.pivotY << ", at " << p.x << "," << p.y << ", order " << p.drawOrder << ", opacity " << p.opacity
        << ", frames";
    // A part's frames are a contiguous run: firstFrame 3 with frameCount 2 lists frames 3 and 4.
    for (uint32_t f = p.firstFrame; f < p.firstFrame + p.frameCount; ++f) {
      const emote::Frame& r = m.frames[f];
      out << " " << r.width << "x" << r.height << "@" << r.x << "," << r.y;
    }
    out << "\n";
  }
  out << m.variables.size() << " variables:\n";
  for (size_t v = 0; v < m.variables.size(); ++v) {
    out << "  " << m.variables[v].name << " (initial " << m.variables[v].initial;
    if (m.variables[v].cycle > 0) out << ", cycle " << m.variables[v].cycle;
    out << ")\n";
    // Bindings are stored in one list for the whole model, so it is scanned once per variable to
    // group them.
    for (const emote::Binding& b : m.bindings) {
      if (b.variable != v) continue;
      out << "    " << emote::kPropertyNames[static_cast<size_t>(b.property)] << " of " << m.parts[b.part].name << ":";
      for (uint32_t k = b.firstKey; k < b.firstKey + b.keyCount; ++k)
        out << " " << m.keys[k].input << ":" << m.keys[k].output;
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace motiontool
