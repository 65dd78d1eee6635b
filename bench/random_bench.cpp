/*
 * Times single calls of RANDU(1000) and throwdice(3, 6, 2), each benchmark seeding the generator
 * with 12345 before its loop.
 */
#include <benchmark/benchmark.h>

#include "random/dice.h"

static void BM_Randu(benchmark::State &state)
{
    RC4RandomSetSeed(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(RANDU(1000));
}
BENCHMARK(BM_Randu);

static void BM_Throwdice3d6(benchmark::State &state)
{
    RC4RandomSetSeed(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(throwdice(3, 6, 2));
}
BENCHMARK(BM_Throwdice3d6);
