// The slides a projector casts in turn with ] and [: the shipped stained glass first, the
// user's slide after it, then the images of the data folder's slides/ in name order. A slide is
// loaded when it is cast, not at start, so the cycle costs neither start-up time nor texture
// memory for the slides nobody casts, and a frame without a slide key costs what it did.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <string>
#include <vector>

// The record a projector holds of its slides: the texture it casts is the caller's.
struct SlideCycle {
    std::vector<std::string> paths;  // stained.bmp, the user's slide (if any), the folder's
    std::size_t current = 0;         // the slide on the projector
    std::string userSlide;           // the user's slide among the paths; empty for none
};

// The cycle of the data folder: stained.bmp, then `userSlide` unless it is empty, then the
// files of slides/ whose names end in an image extension, in byte order of their names. Without
// that folder the first one or two alone. The current slide is the user's, when there is one.
SlideCycle makeSlideCycle(const std::string& userSlide);

// A slide the user gave (on the command line or by a drop) takes the place after stained.bmp,
// instead of the user's earlier one, and becomes the current slide.
void joinUserSlide(SlideCycle& cycle, const std::string& path);

// Casts the slide `step` places on (1 or -1), wrapping round at either end: loads it, with
// the black frame every projected slide has, into `texture`, and deletes the texture it had.
// A slide that cannot be loaded is reported by one line on standard error, no box, and left
// out of the cycle; the next one in the same direction is tried. False when no other slide
// loads; `texture` and the current slide stay as they were then.
bool castSlide(SlideCycle& cycle, int step, GLuint& texture);

// Casts the slide of the cycle at `path`, by the same rules; false when it is not in the cycle
// or cannot be loaded. The current slide is not loaded again.
bool castSlideAt(SlideCycle& cycle, const std::string& path, GLuint& texture);

// Loads the current slide into `texture` (which holds none yet) by the same rules; when it
// cannot be loaded, the next one that can. False when none loads.
bool castCurrentSlide(SlideCycle& cycle, GLuint& texture);
