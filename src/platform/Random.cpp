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
    return g_override ? *g_override : clockSeeded;
}

void SetRandomForTest(RandomSource* source)
{
    g_override = source;
}

} // namespace platform
