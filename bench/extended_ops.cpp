// One extended operation in software against the same on the x87, side by
// side: each iteration computes a block of independent results.

#include "extended.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using tolvane::Float80;

constexpr std::size_t kBlock = 1024;

// Operands around one, like the program's figures, from a fixed sequence.
std::vector<Float80> operands(std::uint64_t seed) {
    std::vector<Float80> values;
    values.reserve(kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int exponent = Float80::kExponentBias + int(seed >> 60) - 8;
        values.push_back(Float80::fromBits(false, static_cast<std::uint16_t>(exponent),
                                           Float80::kIntegerBit | (seed >> 1)));
    }
    return values;
}

enum class Operation { Add, Multiply, Divide };

template <Operation op, typename T>
T apply(T a, T b) {
    if constexpr (op == Operation::Add)
        return a + b;
    else if constexpr (op == Operation::Multiply)
        return a * b;
    else
        return a / b;
}

template <Operation op, typename T, typename Convert>
void run(benchmark::State& state, Convert convert) {
    const std::vector<Float80> a = operands(1);
    const std::vector<Float80> b = operands(2);
    std::vector<T> x(kBlock), y(kBlock), r(kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) {
        x[i] = convert(a[i]);
        y[i] = convert(b[i]);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i)
            r[i] = apply<op>(x[i], y[i]);
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kBlock));
}

template <Operation op>
void software(benchmark::State& state) {
    run<op, Float80>(state, [](Float80 v) { return v; });
}

#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
template <Operation op>
void hardware(benchmark::State& state) {
    run<op, long double>(state, [](Float80 v) {
        long double h = 0;
        std::memcpy(&h, &v, 10);
        return h;
    });
}
#define TOLVANE_BENCH_X87(name, op) BENCHMARK(hardware<op>)->Name("BM_ExtendedOps/" #name "/x87")
TOLVANE_BENCH_X87(add, Operation::Add);
TOLVANE_BENCH_X87(multiply, Operation::Multiply);
TOLVANE_BENCH_X87(divide, Operation::Divide);
#endif

#define TOLVANE_BENCH_SOFT(name, op) BENCHMARK(software<op>)->Name("BM_ExtendedOps/" #name "/Float80")
TOLVANE_BENCH_SOFT(add, Operation::Add);
TOLVANE_BENCH_SOFT(multiply, Operation::Multiply);
TOLVANE_BENCH_SOFT(divide, Operation::Divide);

} // namespace
