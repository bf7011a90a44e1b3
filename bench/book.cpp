// One recompute of 书刊报价: eight press sheets, each with its 帖 plan and
// the printing of every 帖, the cover on every sheet by the guillotine
// search, and the money, exactly. The core alone, and the window refilling
// its table as a keystroke makes it do.

#include "UntCal.h"
#include "book_plan.h"
#include "book_window.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tolvane;

struct Book {
    const char* Pages;
    const char* Quantity;
};

// A brochure, and the largest book the window reads: 10,000 面, whose
// spine of 540 mm makes the widest cover.
constexpr Book Brochure{"40", "5000"};
constexpr Book Largest{"10000", "100,000,000"};

BookTexts texts(const Book& book) {
    BookTexts t;
    t.TrimWidth = "130";
    t.TrimHeight = "184";
    t.Quantity = book.Quantity;
    t.Pages = book.Pages;
    t.Text = {"双胶纸", "80", "6500", PaperPriceUnit::Tonne};
    t.Cover = {"铜版纸", "250", "7000", PaperPriceUnit::Tonne};
    t.Bleed = "3";
    t.Spoilage = "3";
    t.MakeReady = "100";
    t.Folding = "15";
    t.Gathering = "10";
    t.BindingPerBook = "0.25";
    t.Lamination = "0.6";
    t.LaminationName = "覆哑膜";
    return t;
}

void BM_BookCore(benchmark::State& state, Book book) {
    BookJob job = *ReadBook(texts(book)).Job;
    job.Presses = ExamplePresses();
    const std::vector<PressSheet> sheets = BookSheets();
    for (auto _ : state) {
        const BookEstimate estimate = EstimateBook(job, sheets);
        benchmark::DoNotOptimize(estimate.Plans.data());
    }
    state.counters["sheets"] = double(sheets.size());
}

void BM_BookWindow(benchmark::State& state, Book book) {
    auto form = std::make_unique<TFrmCal>();
    BookWindow* window = bookWindow(form.get());
    window->open();
    window->findChild<QLineEdit*>(QStringLiteral("Pages"))->setText(QString::fromUtf8(book.Pages));
    window->findChild<QLineEdit*>(QStringLiteral("BookQuantity"))
        ->setText(QString::fromUtf8(book.Quantity));
    for (auto _ : state) {
        window->recompute();
        benchmark::DoNotOptimize(window->estimate().has_value());
    }
}

BENCHMARK_CAPTURE(BM_BookCore, Brochure, Brochure)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookCore, Largest, Largest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookWindow, Brochure, Brochure)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookWindow, Largest, Largest)->Unit(benchmark::kMillisecond);

} // namespace
