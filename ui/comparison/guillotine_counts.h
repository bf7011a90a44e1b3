#pragma once

// The guillotine counts of the sheet comparison: a count found in about a
// millisecond is found at once, a longer one on a worker thread, so that
// typing never waits for a large sheet of small pieces. `found` says that a
// count the comparison asked for is known; asking again then gives it.

#include "guillotine.h"

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tolvane {

class GuillotineCounts : public QObject {
    Q_OBJECT
  public:
    // Usable length and width, the bled piece's longer and shorter side.
    using Sizes = std::array<std::int32_t, 4>;

    explicit GuillotineCounts(QObject* parent = nullptr);
    // Stops the search under way and waits for the worker.
    ~GuillotineCounts() override;

    // The count of `sizes`, and whether it is proven, when known or quickly
    // found; otherwise none, and the sizes are remembered for the next
    // `search`.
    std::optional<FoundGuillotineCount> count(const Sizes& sizes);
    // Searches, one after the other, the sizes asked for since the last
    // call and not known; a search under way for sizes not among them stops.
    void search();
    // True while a search is waiting or under way, or its `found` is still
    // on its way.
    bool searching() const;

  Q_SIGNALS:
    void found();

  private:
    void serve();

    std::vector<Sizes> FAsked; // typing thread only

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::map<Sizes, FoundGuillotineCount> FKnown;
    std::vector<Sizes> FQueue;
    std::optional<Sizes> FRunning;
    int FUntold = 0; // counts found whose `found` is not yet emitted
    std::atomic<bool> FStop{false};
    bool FQuit = false;
    std::thread FWorker; // started by the first search
};

} // namespace tolvane
