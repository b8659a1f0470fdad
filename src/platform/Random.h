// The program's random source for drawing secret codes; tests install a fixed one.
#pragma once

class RandomSource;

namespace platform {

RandomSource& ProgramRandom();

// nullptr restores the clock-seeded source.
void SetRandomForTest(RandomSource* source);

} // namespace platform
