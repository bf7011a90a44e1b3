#pragma once

// 报价记录: every quote the shop has given, kept in one SQLite file, with the
// quote numbers it hands out. Nothing here throws: each call answers with
// its value, or with a message in Chinese for the user and the file left as
// it was before the call.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tolvane {

enum class QuoteNumbering {
    PerDay,  // prefix, YYYYMMDD, then two or more digits: BJ2026121701
    PerYear, // prefix, YYYY, then four or more digits: BJ20260001
};

struct QuoteNumberForm {
    std::string prefix = "BJ";
    QuoteNumbering numbering = QuoteNumbering::PerDay;
};

struct QuoteDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// One quote as given. `created` is local time, "YYYY-MM-DD HH:MM:SS"; `kind`
// is "sheet" or "book"; `job` is the job document (JSON text, kept as it
// comes); `lines` the quote's lines, tab-separated, one a line.
struct QuoteRecord {
    std::string number;
    std::string created;
    std::string customer;
    std::string contact;
    std::string jobTitle;
    std::string kind;
    std::string job;
    std::string lines;
    std::optional<std::int64_t> totalFen; // none where the quote has no one total
    std::string totalText;                // the total as the quote shows it, if any
    std::string remark;
    std::string requoteOf; // the number this quote was made again from, or empty

    bool operator==(const QuoteRecord&) const = default;
};

// What the list shows: `text` is found in the customer, the job title or the
// number (letters A-Z in either case); `from` and `to` are days
// ("YYYY-MM-DD"), both included, empty for no bound.
struct QuoteSearch {
    std::string text;
    std::string from;
    std::string to;
};

// A value, or the message that says why there is none.
template <typename T>
struct RegisterResult {
    std::optional<T> value;
    std::string error;

    bool ok() const { return value.has_value(); }
};

class QuoteRegister {
public:
    // What opening gave: the register, or the message why not. Where the file
    // was damaged, it has been renamed to `setAside` (never over an earlier
    // copy) and the next open starts an empty register.
    struct Opened {
        std::unique_ptr<QuoteRegister> store;
        std::string error;
        std::string setAside;
    };

    // Opens the register at `path` (UTF-8), creating it and its folder where
    // absent. A writer holding the file makes each call wait up to
    // `busyTimeoutMs` before giving up.
    static Opened Open(const std::string& path, int busyTimeoutMs = 5000);

    ~QuoteRegister();
    QuoteRegister(const QuoteRegister&) = delete;
    QuoteRegister& operator=(const QuoteRegister&) = delete;

    const std::string& Path() const { return path_; }

    // The next number of `date`'s day or year in `form`; a number once given
    // is never given again, whichever program on the machine asks.
    RegisterResult<std::string> IssueNumber(const QuoteNumberForm& form, const QuoteDate& date);

    // Keeps `record` under its number; a record of that number already kept
    // (the same quote printed, then saved) is replaced. Answers the number.
    RegisterResult<std::string> Save(const QuoteRecord& record);

    // Newest first.
    RegisterResult<std::vector<QuoteRecord>> Find(const QuoteSearch& search);

    // The record of `number`, or an error where there is none.
    RegisterResult<QuoteRecord> Get(const std::string& number);

    // The whole register for a spreadsheet: CSV, UTF-8 with a byte-order mark,
    // one row per quote, newest first.
    RegisterResult<std::string> ExportCsv();

private:
    QuoteRegister(sqlite3* db, std::string path);

    sqlite3* db_;
    std::string path_;
};

// The captions of the exported columns, in order.
const std::vector<std::string>& QuoteRegisterCsvHeader();

} // namespace tolvane
