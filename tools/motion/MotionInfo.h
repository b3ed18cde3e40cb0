#pragma once
// What a motion file holds, as text for a person: atlas, parts with their frames, pivots and
// parents, variables with the bindings they drive.
#include <string>

#include "emote/MotionModel.h"

namespace motiontool {

std::string DescribeMotion(const emote::MotionModel& model, size_t fileBytes);

}  // namespace motiontool
