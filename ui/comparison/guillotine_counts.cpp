#include "guillotine_counts.h"

#include "guillotine.h"

#include <QMetaObject>

#include <algorithm>

namespace tolvane {

namespace {

// Cut steps that take about a millisecond: eleven sheets of searches this
// long still recompute within a frame.
constexpr std::int64_t QuickWork = 1'000'000;

// Enough for every sheet of many jobs; beyond it the oldest are forgotten
// wholesale rather than kept for ever.
constexpr std::size_t MostKnown = 4096;

} // namespace

GuillotineCounts::GuillotineCounts(QObject* parent) : QObject(parent) {}

GuillotineCounts::~GuillotineCounts() {
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FQuit = true;
        FQueue.clear();
        FStop = true;
    }
    FWake.notify_all();
    if (FWorker.joinable()) {
        FWorker.join();
    }
}

std::optional<FoundGuillotineCount> GuillotineCounts::count(const Sizes& sizes) {
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (const auto known = FKnown.find(sizes); known != FKnown.end()) {
            return known->second;
        }
    }
    const auto [length, width, pieceLong, pieceShort] = sizes;
    if (GuillotineCountWork(length, width, pieceLong, pieceShort) <= QuickWork) {
        const FoundGuillotineCount found =
            FindGuillotineCount(length, width, pieceLong, pieceShort);
        const std::lock_guard<std::mutex> lock(FLock);
        if (FKnown.size() >= MostKnown) {
            FKnown.clear();
        }
        FKnown.emplace(sizes, found);
        return found;
    }
    if (std::find(FAsked.begin(), FAsked.end(), sizes) == FAsked.end()) {
        FAsked.push_back(sizes);
    }
    return std::nullopt;
}

void GuillotineCounts::search() {
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FQueue.clear();
        for (const Sizes& sizes : FAsked) {
            if (FKnown.count(sizes) == 0 && sizes != FRunning) {
                FQueue.push_back(sizes);
            }
        }
        if (FRunning && std::find(FAsked.begin(), FAsked.end(), *FRunning) == FAsked.end()) {
            FStop = true;
        }
        if (!FWorker.joinable() && !FQueue.empty()) {
            FWorker = std::thread(&GuillotineCounts::serve, this);
        }
    }
    FAsked.clear();
    FWake.notify_all();
}

bool GuillotineCounts::searching() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FRunning.has_value() || !FQueue.empty() || FUntold > 0;
}

void GuillotineCounts::serve() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FQuit || !FQueue.empty(); });
        if (FQuit) {
            return;
        }
        const Sizes sizes = FQueue.front();
        FQueue.erase(FQueue.begin());
        FRunning = sizes;
        FStop = false;
        lock.unlock();
        const auto [length, width, pieceLong, pieceShort] = sizes;
        const std::optional<FoundGuillotineCount> counted =
            FindGuillotineCount(length, width, pieceLong, pieceShort, FStop);
        lock.lock();
        FRunning.reset();
        if (counted && !FQuit) {
            if (FKnown.size() >= MostKnown) {
                FKnown.clear();
            }
            FKnown.emplace(sizes, *counted);
            // Searching until the comparison has been told, so that no one
            // reads the table between the count and its refill.
            ++FUntold;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    {
                        const std::lock_guard<std::mutex> told(FLock);
                        --FUntold;
                    }
                    Q_EMIT found();
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace tolvane
