// Program-wide random source.
#include "platform/Random.h"

#include "platform/RandomSource.h"

namespace platform {

Seam<RandomSource*>& RandomSeam()
{
    static ClockSeededRandom clockSeeded;
    static Seam<RandomSource*> seam(&clockSeeded);
    return seam;
}

RandomSource& ProgramRandom()
{
    return *RandomSeam().get();
}

} // namespace platform
