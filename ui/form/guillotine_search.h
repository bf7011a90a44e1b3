#pragma once

// The guillotine search of the layout page: a search of a few milliseconds
// is done at once, a longer one on a worker thread and given by a signal,
// and then, always there, what a millimetre less would gain. Each new
// question stops the one before.

#include "guillotine.h"
#include "layout.h"
#include "layout_gain.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tolvane {

class GuillotineSearch : public QObject {
    Q_OBJECT
  public:
    explicit GuillotineSearch(QObject* parent = nullptr);
    // Stops the search under way and waits for the worker.
    ~GuillotineSearch() override;

    // How long a search runs before the page says it is still searching.
    static constexpr std::chrono::milliseconds Quiet{500};

    // Asks about the sizes of `in`; the answer of any earlier question is
    // never given. Returns the layout when its search is short; otherwise
    // it comes by `layoutFound`. The gains always come later, by
    // `gainsFound`.
    std::optional<GuillotineLayout> ask(const LayoutInputs& in);
    // Forgets the question asked, without a new one.
    void cancel();
    // True from a question until its gains are given.
    bool busy() const { return FCurrent != nullptr; }
    // How many layouts the worker has posted to the typing thread, given
    // or not: a test can wait for one to lie in the queue without timing.
    std::uint64_t layoutsPosted() const { return FPosted.load(); }

  Q_SIGNALS:
    void layoutFound(const tolvane::GuillotineLayout& layout);
    void gainsFound(const std::vector<tolvane::LayoutGain>& gains);
    // The layout is still not found after `Quiet`.
    void stillSearching();

  public:
    struct Job;

  private:
    void serve();
    void deliverLayout(const std::shared_ptr<Job>& job);
    void deliverGains(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> FCurrent; // typing thread only
    QTimer FQuiet;

    // Shared with the worker, under FLock.
    std::mutex FLock;
    std::condition_variable FWake;
    std::shared_ptr<Job> FWaiting;
    bool FQuit = false;
    std::atomic<std::uint64_t> FPosted{0};
    std::thread FWorker; // started by the first question
};

} // namespace tolvane
