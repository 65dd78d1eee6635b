#include <benchmark/benchmark.h>

#include "random/dice.h"

// About 3.5 ns on the development machine.
static void BM_Randu(benchmark::State &state)
{
    RC4RandomSetSeed(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(RANDU(1000));
}
BENCHMARK(BM_Randu);

// About 10 ns on the development machine.
static void BM_Throwdice3d6(benchmark::State &state)
{
    RC4RandomSetSeed(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(throwdice(3, 6, 2));
}
BENCHMARK(BM_Throwdice3d6);
