#pragma once
// The text description the builder reads: one statement a line, words apart by spaces, '#'
// starting a comment.
//
//   part NAME image=FILE[,FILE...] [pivot=X,Y] [at=X,Y] [parent=PART] [order=N] [opacity=F]
//   variable NAME [INITIAL] [cycle=FRAMES]
//   bind VARIABLE PART PROPERTY IN:OUT [IN:OUT...]
//
// A part's images are its frames (PNG files, found beside the description); its pivot is in
// the first image's pixels (default its centre); at places the pivot in the parent's space
// (the parent's pivot is 0,0); a parent must be a part named above; order is the draw order
// (default the part's place in the description). PROPERTY is one of move_x, move_y, rotate,
// scale, opacity, frame; keys are pairs of numbers in rising input order. A variable with a
// cycle runs by itself from 0 to FRAMES and round again, one unit a 60 Hz frame.
#include <string>

#include "emote/MotionModel.h"

namespace motiontool {

// The model a description makes. False with "LINE: reason" (or a reason without line for the
// file as a whole) in error.
bool BuildMotionModel(const std::string& descriptionPath, emote::MotionModel* model, std::string* error);

}  // namespace motiontool
