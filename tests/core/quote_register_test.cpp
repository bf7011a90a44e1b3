#include "quote_register.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tolvane;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a connection of the test's own, beside the store.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

QuoteRecord Sample(const std::string& number, const std::string& created,
                   const std::string& customer, const std::string& title) {
    QuoteRecord record;
    record.number = number;
    record.created = created;
    record.customer = customer;
    record.contact = "王经理 138-0000-0000";
    record.jobTitle = title;
    record.kind = "sheet";
    record.job = R"({"page":"layout","width":"210","height":"285"})";
    record.lines = "数量\t单价\t金额\n5000\t0.4054\t2027.00\n";
    record.totalFen = 202700;
    record.totalText = "¥2,027.00";
    record.remark = "含税 13%";
    return record;
}

// Cells of CSV text as spreadsheets read them: quoted cells may hold commas,
// doubled quotes and line breaks.
std::vector<std::vector<std::string>> ParseCsv(std::string text) {
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(text.substr(0, 3), mark);
    text.erase(0, 3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            ++i;
        } else {
            EXPECT_TRUE(c != '\r' && c != '\n') << "a line break outside quotes at " << i;
            cell += c;
        }
    }
    EXPECT_TRUE(row.empty() && cell.empty()) << "the last row does not end in CR LF";
    return rows;
}

class QuoteRegisterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("tolvane-register-" + std::to_string(random()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "quotes.sqlite").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::unique_ptr<QuoteRegister> OpenOk(int busyTimeoutMs = 5000) {
        auto opened = QuoteRegister::Open(path_, busyTimeoutMs);
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(QuoteRegisterTest, NumbersRunPerDayOrPerYearAndCarryOnAfterReopening) {
    const QuoteNumberForm day{"BJ", QuoteNumbering::PerDay};
    const QuoteNumberForm year{"BJ", QuoteNumbering::PerYear};
    const QuoteNumberForm other{"Q-", QuoteNumbering::PerDay};
    struct Case {
        QuoteNumberForm form;
        QuoteDate date;
        const char* number;
    };
    const Case cases[] = {
        {day, {2026, 12, 17}, "BJ2026121701"},   {day, {2026, 12, 17}, "BJ2026121702"},
        {day, {2026, 12, 18}, "BJ2026121801"},   {day, {2026, 12, 17}, "BJ2026121703"},
        {other, {2026, 12, 17}, "Q-2026121701"}, {year, {2026, 12, 31}, "BJ20260001"},
        {year, {2026, 1, 1}, "BJ20260002"},      {year, {2027, 1, 1}, "BJ20270001"},
        {day, {2028, 2, 29}, "BJ2028022901"},
    };
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        for (const Case& c : cases) {
            const auto number = store->IssueNumber(c.form, c.date);
            ASSERT_TRUE(number.ok()) << number.error;
            EXPECT_EQ(*number.value, c.number);
        }
        // Past 99 in a day the number grows a digit rather than wrapping.
        std::string last;
        for (int i = 0; i < 97; ++i) {
            last = store->IssueNumber(day, {2026, 12, 18}).value.value_or("");
        }
        EXPECT_EQ(last, "BJ2026121898");
        EXPECT_EQ(store->IssueNumber(day, {2026, 12, 18}).value, "BJ2026121899");
        EXPECT_EQ(store->IssueNumber(day, {2026, 12, 18}).value, "BJ20261218100");

        for (const QuoteDate bad :
             {QuoteDate{2026, 2, 29}, QuoteDate{2026, 13, 1}, QuoteDate{26, 1, 1}}) {
            const auto refused = store->IssueNumber(day, bad);
            EXPECT_FALSE(refused.ok());
            EXPECT_FALSE(refused.error.empty());
        }
        // A number already kept by hand is skipped, not given twice.
        ASSERT_TRUE(store->Save(Sample("BJ2026121704", "2026-12-17 10:00:00", "甲", "乙")).ok());
        EXPECT_EQ(store->IssueNumber(day, {2026, 12, 17}).value, "BJ2026121705");
    }
    auto store = OpenOk();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->IssueNumber(day, {2026, 12, 17}).value, "BJ2026121706");
    EXPECT_EQ(store->IssueNumber(year, {2027, 6, 1}).value, "BJ20270002");
}

TEST_F(QuoteRegisterTest, SavesFindsAndExportsTheQuotesAsGiven) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    QuoteRecord march =
        Sample("BJ2026031501", "2026-03-15 09:30:00", "Acme 印务, 上海", "画册 \"春季\"");
    march.remark = "两行备注\n第二行，含逗号,和引号\"";
    QuoteRecord book =
        Sample("BJ2026121701", "2026-12-17 14:00:00", "北京文化公司", "Annual Report 年报");
    book.kind = "book";
    book.totalFen.reset();
    book.totalText = "3000 本 ¥9,000.00；5000 本 ¥13,500.00";
    QuoteRecord requote = march;
    requote.number = "BJ2026121702";
    requote.created = "2026-12-17 15:00:00";
    requote.requoteOf = march.number;
    requote.totalFen = -5; // the export writes any amount, even a credit
    QuoteRecord odd = Sample("BJ2026121703", "2026-12-17 16:00:00", "100% 纸业_公司", "名片");
    for (const QuoteRecord& record : {march, book, requote, odd}) {
        const auto saved = store->Save(record);
        ASSERT_TRUE(saved.ok()) << saved.error;
    }

    auto numbers = [&](const QuoteSearch& search) {
        std::vector<std::string> found;
        const auto result = store->Find(search);
        EXPECT_TRUE(result.ok()) << result.error;
        for (const QuoteRecord& record : result.value.value_or(std::vector<QuoteRecord>{})) {
            found.push_back(record.number);
        }
        return found;
    };
    using Numbers = std::vector<std::string>;
    EXPECT_EQ(numbers({}), (Numbers{odd.number, requote.number, book.number, march.number}));
    EXPECT_EQ(numbers({"acme", "", ""}), (Numbers{requote.number, march.number}));
    EXPECT_EQ(numbers({"ANNUAL", "", ""}), (Numbers{book.number}));
    EXPECT_EQ(numbers({"文化", "", ""}), (Numbers{book.number}));
    EXPECT_EQ(numbers({"bj20260315", "", ""}), (Numbers{march.number}));
    // The user's % and _ are letters, not wildcards.
    EXPECT_EQ(numbers({"0%", "", ""}), (Numbers{odd.number}));
    EXPECT_EQ(numbers({"业_", "", ""}), (Numbers{odd.number}));
    EXPECT_EQ(numbers({"", "2026-12-17", "2026-12-17"}),
              (Numbers{odd.number, requote.number, book.number}));
    EXPECT_EQ(numbers({"Acme", "", "2026-03-15"}), (Numbers{march.number}));
    EXPECT_EQ(numbers({"", "2026-03-16", "2026-12-16"}), Numbers{});
    EXPECT_FALSE(store->Find({"", "2026/12/17", ""}).ok());

    EXPECT_EQ(store->Get(requote.number).value, requote);
    EXPECT_EQ(store->Get(book.number).value, book);
    EXPECT_FALSE(store->Get("BJ2099010101").ok());

    // Saved again under its number (printed, then saved as PDF): replaced.
    QuoteRecord again = book;
    again.remark = "改了交货期";
    ASSERT_TRUE(store->Save(again).ok());
    EXPECT_EQ(store->Get(book.number).value, again);
    EXPECT_EQ(numbers({}).size(), 4u);

    QuoteRecord broken = march;
    broken.kind = "poster";
    EXPECT_FALSE(store->Save(broken).ok());
    broken = march;
    broken.created = "yesterday";
    EXPECT_FALSE(store->Save(broken).ok());

    const auto csv = store->ExportCsv();
    ASSERT_TRUE(csv.ok()) << csv.error;
    const auto rows = ParseCsv(*csv.value);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], QuoteRegisterCsvHeader());
    const QuoteRecord* order[] = {&odd, &requote, &again, &march};
    const char* totals[] = {"2027.00", "-0.05", "", "2027.00"};
    for (std::size_t i = 0; i < 4; ++i) {
        const QuoteRecord& r = *order[i];
        const std::vector<std::string> expected{
            r.number,  r.created,   r.customer,
            r.contact, r.jobTitle,  r.kind == "book" ? "书刊" : "单张",
            totals[i], r.totalText, r.requoteOf,
            r.remark,  r.lines};
        EXPECT_EQ(rows[i + 1], expected) << "row " << i + 1;
    }
}

TEST_F(QuoteRegisterTest, ANewerFileIsRefusedAndLeftAsItIs) {
    RawSql(path_, "CREATE TABLE later(x); PRAGMA user_version=2;");
    const std::string before = ReadBytes(path_);
    const auto opened = QuoteRegister::Open(path_);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("较新版本"), std::string::npos) << opened.error;
    EXPECT_TRUE(opened.setAside.empty());
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
}

TEST_F(QuoteRegisterTest, ADamagedFileIsSetAsideWithoutOverwritingAnEarlierCopy) {
    // A file that is not a database, twice within the same second: the second
    // copy must not replace the first.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    std::vector<std::string> asides;
    for (const std::string& bytes : {noise, std::string(noise.rbegin(), noise.rend())}) {
        WriteBytes(path_, bytes);
        const auto opened = QuoteRegister::Open(path_);
        EXPECT_FALSE(opened.store);
        ASSERT_FALSE(opened.setAside.empty()) << opened.error;
        EXPECT_NE(opened.error.find("已损坏"), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find(opened.setAside), std::string::npos);
        EXPECT_EQ(ReadBytes(opened.setAside), bytes);
        EXPECT_FALSE(fs::exists(path_));
        asides.push_back(opened.setAside);
    }
    EXPECT_NE(asides[0], asides[1]);

    // The next start begins an empty register.
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        // A register of some size, so that cutting the file loses pages.
        const std::string job(3000, 'j');
        for (int i = 0; i < 200; ++i) {
            QuoteRecord record = Sample(*store->IssueNumber({}, {2026, 12, 17}).value,
                                        "2026-12-17 10:00:00", "客户" + std::to_string(i), "作业");
            record.job = job;
            ASSERT_TRUE(store->Save(record).ok());
        }
        ASSERT_EQ(store->Find({}).value->size(), 200u);
    }
    const auto size = fs::file_size(path_);
    fs::resize_file(path_, size / 2);
    const auto opened = QuoteRegister::Open(path_);
    EXPECT_FALSE(opened.store);
    EXPECT_FALSE(opened.setAside.empty()) << opened.error;
    EXPECT_EQ(fs::file_size(opened.setAside), size / 2);
}

TEST_F(QuoteRegisterTest, ALockedRegisterIsReportedAndKeepsItsLastState) {
    auto store = OpenOk(100);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->IssueNumber({}, {2026, 12, 17}).value, "BJ2026121701");

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto number = store->IssueNumber({}, {2026, 12, 17});
    EXPECT_FALSE(number.ok());
    EXPECT_NE(number.error.find("另一个程序"), std::string::npos) << number.error;
    const auto saved = store->Save(Sample("BJ2026121701", "2026-12-17 10:00:00", "甲", "乙"));
    EXPECT_FALSE(saved.ok());
    // Readers are not held up by a writer.
    EXPECT_TRUE(store->Find({}).ok());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(store->IssueNumber({}, {2026, 12, 17}).value, "BJ2026121702");
    EXPECT_EQ(store->Find({}).value->size(), 0u);
}

#ifndef _WIN32

// Under an emulator a forked child can hang (qemu-user, once threads have
// run); such a run says so, and these tests are left to the native one.
bool ForkUnavailable() {
    return std::getenv("TOLVANE_NO_FORK") != nullptr;
}

// Runs `body` in a child process and answers its exit status (0 for a pass).
template <typename Body> pid_t Spawn(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(QuoteRegisterTest, AReadOnlyFileIsReportedAndLeftAsItIs) {
    if (ForkUnavailable()) {
        GTEST_SKIP() << "no fork in this run";
    }
    OpenOk().reset();
    const std::string before = ReadBytes(path_);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes any file, so the child opens it as nobody where it runs as root.
    const pid_t child = Spawn([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 2;
        }
        const auto opened = QuoteRegister::Open(path_);
        return !opened.store && opened.error.find("只读") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(Wait(child), 0);
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(QuoteRegisterTest, TwoProgramsNumberingAtOnceNeverShareANumber) {
    if (ForkUnavailable()) {
        GTEST_SKIP() << "no fork in this run";
    }
    OpenOk().reset();
    constexpr int Each = 200;
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const std::string out = (dir_ / ("numbers-" + std::to_string(c))).string();
        children.push_back(Spawn([&, out] {
            auto opened = QuoteRegister::Open(path_);
            if (!opened.store) {
                return 1;
            }
            std::ofstream file(out);
            for (int i = 0; i < Each; ++i) {
                const auto number =
                    opened.store->IssueNumber({"BJ", QuoteNumbering::PerYear}, {2026, 12, 17});
                if (!number.ok()) {
                    return 1;
                }
                file << *number.value << '\n';
            }
            return 0;
        }));
    }
    for (const pid_t child : children) {
        EXPECT_EQ(Wait(child), 0);
    }
    std::set<std::string> numbers;
    for (int c = 0; c < 2; ++c) {
        std::ifstream file(dir_ / ("numbers-" + std::to_string(c)));
        std::string previous;
        int count = 0;
        for (std::string line; std::getline(file, line); ++count) {
            EXPECT_GT(line, previous) << "each program's numbers rise";
            previous = line;
            numbers.insert(line);
        }
        EXPECT_EQ(count, Each);
    }
    EXPECT_EQ(numbers.size(), 2u * Each);
    EXPECT_EQ(*numbers.begin(), "BJ20260001");
    EXPECT_EQ(*numbers.rbegin(), "BJ20260400");
}

TEST_F(QuoteRegisterTest, AProgramKilledWhileSavingLosesNothingAlreadySaved) {
    if (ForkUnavailable()) {
        GTEST_SKIP() << "no fork in this run";
    }
    OpenOk().reset();
    // Each quote's job is large and made from its number, so a half-written
    // one would show.
    auto jobOf = [](const std::string& number) {
        std::string job;
        while (job.size() < 400000) {
            job += number + ";";
        }
        return job;
    };
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = Spawn([&] {
        close(pipeEnds[0]);
        auto opened = QuoteRegister::Open(path_);
        if (!opened.store) {
            return 1;
        }
        for (;;) {
            const auto number = opened.store->IssueNumber({}, {2026, 12, 17});
            if (!number.ok()) {
                return 1;
            }
            QuoteRecord record = Sample(*number.value, "2026-12-17 10:00:00", "客户", "作业");
            record.job = jobOf(*number.value);
            if (!opened.store->Save(record).ok()) {
                return 1;
            }
            const std::string line = *number.value + "\n";
            if (write(pipeEnds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                return 1;
            }
        }
    });
    close(pipeEnds[1]);
    std::vector<std::string> saved;
    std::string pending;
    char buffer[256];
    while (saved.size() < 12) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0) << "the child stopped early";
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;
             pending.erase(0, end + 1)) {
            saved.push_back(pending.substr(0, end));
        }
    }
    kill(child, SIGKILL);
    EXPECT_EQ(Wait(child), 128 + SIGKILL);
    close(pipeEnds[0]);

    auto store = OpenOk();
    ASSERT_TRUE(store);
    for (const std::string& number : saved) {
        const auto record = store->Get(number);
        ASSERT_TRUE(record.ok()) << number << ": " << record.error;
    }
    const auto all = store->Find({});
    ASSERT_TRUE(all.ok());
    EXPECT_GE(all.value->size(), saved.size());
    std::set<std::string> kept;
    for (const QuoteRecord& record : *all.value) {
        EXPECT_EQ(record.job, jobOf(record.number)) << record.number << " is half-written";
        kept.insert(record.number);
    }
    const auto next = store->IssueNumber({}, {2026, 12, 17});
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(kept.count(*next.value), 0u);
}

#endif

} // namespace
