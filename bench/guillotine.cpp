// One exact guillotine search over a seeded set of realistic jobs (the
// standard press sheets, pieces of 30 to 400 mm, bleed 0 to 3, a gripper
// or none) and over one of large sheets of small pieces, with the median,
// the 99th percentile and the slowest as counters; the hint's layout for
// the cutter over the realistic jobs; and the slowest in-range job found.

#include "cut_program.h"
#include "guillotine.h"
#include "layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using namespace tolvane;

struct Job {
    std::int32_t L, W, a, b;
};

// The eight common press sheets, pieces of 30 to 400 mm, bleed 0 to 3 and
// a gripper of 10 to 30 mm or none on either side.
std::vector<LayoutInputs> realisticInputs(std::size_t count) {
    static const std::int16_t sheets[][2] = {{1092, 787}, {787, 546}, {546, 393},  {1194, 889},
                                             {889, 597},  {597, 444}, {1000, 700}, {720, 520}};
    std::mt19937 random(2026);
    const auto pick = [&random](int low, int high) {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    std::vector<LayoutInputs> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& sheet = sheets[pick(0, 7)];
        const std::int16_t gripperLength = pick(0, 2) == 0 ? pick(10, 30) : 0;
        const std::int16_t gripperWidth = pick(0, 2) == 0 ? pick(10, 30) : 0;
        const std::int16_t bleed = pick(0, 3);
        const std::int16_t a = pick(30, 400);
        const std::int16_t b = pick(30, 400);
        jobs.push_back(LayoutInputs{sheet[0], sheet[1], a, b, bleed, gripperLength, gripperWidth});
    }
    return jobs;
}

std::vector<Job> realisticJobs(std::size_t count) {
    std::vector<Job> jobs;
    for (const LayoutInputs& in : realisticInputs(count)) {
        jobs.push_back(Job{in.SL - in.GL, in.SW - in.GW, in.PA + 2 * in.BL, in.PB + 2 * in.BL});
    }
    return jobs;
}

// Large sheets of small pieces, the jobs the search once gave up on:
// sheets of 1,500 to 10,000 mm, pieces of 3 to 40 mm with a bleed of 0 to
// 3. Most are cut down to a part under twice the pieces' product and
// strips.
std::vector<Job> largeSheetJobs(std::size_t count) {
    std::mt19937 random(2027);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        const int bleed = pick(0, 3);
        jobs.push_back(Job{pick(1500, 10000), pick(1500, 10000), pick(3, 40) + 2 * bleed,
                           pick(3, 40) + 2 * bleed});
    }
    return jobs;
}

// Runs `one(i)` for each of `count` jobs, timing each; the median, 99th
// percentile and slowest become counters.
template <typename One>
void timeEach(benchmark::State& state, std::size_t count, One one) {
    std::vector<double> times(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(one(i));
            times[i] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["jobs"] = double(count);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
}

void timeJobs(benchmark::State& state, const std::vector<Job>& jobs) {
    timeEach(state, jobs.size(), [&jobs](std::size_t i) {
        const Job& j = jobs[i];
        return BestGuillotineLayout(j.L, j.W, j.a, j.b).Count;
    });
}

// The hint's layout for the cutter: the search, then the programs of up to
// LayoutsWeighed equal layouts planned and weighed, on the realistic jobs
// with their bleed and grippers.
void BM_CuttersChoice_Realistic(benchmark::State& state) {
    const std::vector<LayoutInputs> jobs = realisticInputs(2000);
    timeEach(state, jobs.size(),
             [&jobs](std::size_t i) { return CuttersGuillotineLayout(jobs[i]).Count; });
}

void BM_GuillotineSearch_Realistic(benchmark::State& state) {
    timeJobs(state, realisticJobs(2000));
}

void BM_GuillotineSearch_LargeSheets(benchmark::State& state) {
    timeJobs(state, largeSheetJobs(200));
}

// A slow in-range job: pieces of 197 x 26 on the largest sheet (long thin
// pieces such as 2002 x 3 take longer still, beyond a benchmark's run).
// Their product, 5,122, is just too large for the sheet to be cut down to
// a part and strips, and nearly every length is a sum of piece sides, so
// the whole sheet is searched. One run of minutes.
void BM_GuillotineSearch_Slowest(benchmark::State& state) {
    for (auto _ : state) {
        const GuillotineLayout layout = BestGuillotineLayout(10000, 10000, 197, 26);
        benchmark::DoNotOptimize(layout.Count);
        state.counters["pieces"] = double(layout.Count);
    }
}

BENCHMARK(BM_GuillotineSearch_Realistic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CuttersChoice_Realistic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GuillotineSearch_LargeSheets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GuillotineSearch_Slowest)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
