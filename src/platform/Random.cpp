// Program-wide random source.
#include "platform/Random.h"

#include "platform/RandomSource.h"

namespace platform {
namespace {
RandomSource* g_override = nullptr;
}

RandomSource& ProgramRandom()
{
    static ClockSeededRandom clockSeeded;
    if (g_override)
        return *g_override;
    return clockSeeded;
}

void SetRandomForTest(RandomSource* source)
{
    g_override = source;
}

} // namespace platform
