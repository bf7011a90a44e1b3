#include "guillotine_search.h"

#include "cut_program.h"

#include <atomic>

namespace tolvane {

// What one question shares between the typing thread and the worker.
struct GuillotineSearch::Job {
    LayoutInputs Inputs{};
    std::atomic<bool> Stop{false};
    // Written by the worker before it posts the answer, read after it.
    std::optional<GuillotineLayout> Layout;
    std::optional<std::vector<LayoutGain>> Gains;
    // Typing thread only; set before the job is handed over when the
    // layout is found there.
    bool LayoutGiven = false;
};

namespace {

constexpr std::size_t ShownGains = 3;

// Searches of up to this many cuts take a few milliseconds: they are done
// on the typing thread, so a typed job shows its hint with its result.
constexpr std::int64_t WorkWithinAFrame = 2'000'000;

} // namespace

GuillotineSearch::GuillotineSearch(QObject* parent) : QObject(parent) {
    FQuiet.setSingleShot(true);
    FQuiet.setInterval(Quiet);
    connect(&FQuiet, &QTimer::timeout, this, [this] {
        if (FCurrent != nullptr && !FCurrent->LayoutGiven) {
            Q_EMIT stillSearching();
        }
    });
}

GuillotineSearch::~GuillotineSearch() {
    cancel();
    {
        std::lock_guard<std::mutex> hold(FLock);
        FQuit = true;
    }
    FWake.notify_all();
    if (FWorker.joinable()) {
        FWorker.join();
    }
}

void GuillotineSearch::cancel() {
    if (FCurrent != nullptr) {
        FCurrent->Stop = true;
        FCurrent.reset();
    }
    FQuiet.stop();
}

std::optional<GuillotineLayout> GuillotineSearch::ask(const LayoutInputs& in) {
    cancel();
    auto job = std::make_shared<Job>();
    job->Inputs = in;
    FCurrent = job;
    const GuillotineSizes s = GuillotineSizesOf(in);
    if (GuillotineSearchWork(s.L, s.W, s.a, s.b) <= WorkWithinAFrame) {
        job->Layout = CuttersGuillotineLayout(in);
        job->LayoutGiven = true;
    } else {
        FQuiet.start();
    }
    {
        std::lock_guard<std::mutex> hold(FLock);
        FWaiting = job; // a question not yet begun is simply replaced
    }
    FWake.notify_one();
    if (!FWorker.joinable()) {
        FWorker = std::thread([this] { serve(); });
    }
    return job->LayoutGiven ? job->Layout : std::nullopt;
}

// The worker: the newest question's layout, unless the typing thread found
// it, then its gains. Neither search raises anything, and the answers reach
// the typing thread as posted calls, which a destroyed searcher never gets.
void GuillotineSearch::serve() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(FLock);
            FWake.wait(hold, [this] { return FQuit || FWaiting != nullptr; });
            if (FQuit) {
                return;
            }
            job = std::move(FWaiting);
            FWaiting.reset();
        }
        if (!job->Layout) {
            job->Layout = CuttersGuillotineLayout(job->Inputs, job->Stop);
            if (!job->Layout) {
                continue;
            }
            QMetaObject::invokeMethod(
                this, [this, job] { deliverLayout(job); }, Qt::QueuedConnection);
            ++FPosted;
        }
        job->Gains = SmallestGains(job->Inputs, job->Layout->Count, ShownGains, &job->Stop);
        if (job->Gains) {
            QMetaObject::invokeMethod(
                this, [this, job] { deliverGains(job); }, Qt::QueuedConnection);
        }
    }
}

void GuillotineSearch::deliverLayout(const std::shared_ptr<Job>& job) {
    if (job != FCurrent || job->LayoutGiven) {
        return;
    }
    job->LayoutGiven = true;
    FQuiet.stop();
    Q_EMIT layoutFound(*job->Layout);
}

void GuillotineSearch::deliverGains(const std::shared_ptr<Job>& job) {
    if (job != FCurrent || !job->LayoutGiven) {
        return;
    }
    FCurrent.reset();
    Q_EMIT gainsFound(*job->Gains);
}

} // namespace tolvane
