// The program's random source for drawing secret codes; tests install a fixed one.
#pragma once

#include "core/platform/Seam.h"

class RandomSource;

namespace platform {

RandomSource& ProgramRandom();

// The source in use; the real one is seeded from the clock.
Seam<RandomSource*>& RandomSeam();

} // namespace platform
