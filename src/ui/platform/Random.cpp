// Program-wide random source.
#include "ui/platform/Random.h"

#include "core/platform/RandomSource.h"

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
