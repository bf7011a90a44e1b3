#include "quote_register.h"

#include "table_text.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tolvane {

namespace {

namespace fs = std::filesystem;

// The layout of the file this program writes; a file of a higher number
// comes from a later program and is left alone.
constexpr int SchemaVersion = 1;

const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS counters(
  period TEXT PRIMARY KEY,
  last INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS quotes(
  id INTEGER PRIMARY KEY,
  number TEXT NOT NULL UNIQUE,
  created TEXT NOT NULL,
  customer TEXT NOT NULL,
  contact TEXT NOT NULL,
  job_title TEXT NOT NULL,
  kind TEXT NOT NULL,
  job TEXT NOT NULL,
  lines TEXT NOT NULL,
  total_fen INTEGER,
  total_text TEXT NOT NULL,
  remark TEXT NOT NULL,
  requote_of TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS quotes_created ON quotes(created);
)";

const char* const RecordColumns = "number, created, customer, contact, job_title, kind, job, lines, "
                                  "total_fen, total_text, remark, requote_of";

// Paths are UTF-8 on every system; a plain std::string would be read in the
// ANSI code page on Windows.
fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The user's message for a failed call; the last good state stays, since
// each change runs in a transaction that is rolled back on failure.
std::string Failure(int code, sqlite3* db) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "报价记录正被另一个程序写入，请稍后再试。";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "报价记录文件不能写入（只读或无权限），这次的报价没有记入。";
    case SQLITE_FULL:
        return "磁盘已满，这次的报价没有记入报价记录。";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "报价记录文件已损坏，这次的报价没有记入。请重新启动程序，损坏的文件会另存一份。";
    case SQLITE_IOERR:
        return "读写报价记录文件时出错，这次的报价没有记入。";
    default:
        return std::string("报价记录出错：") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Code() const { return code_; }
    sqlite3_stmt* get() const { return stmt_; }

    void Bind(int index, const std::string& text) {
        Keep(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void Bind(int index, std::int64_t value) { Keep(sqlite3_bind_int64(stmt_, index, value)); }
    void BindNull(int index) { Keep(sqlite3_bind_null(stmt_, index)); }

    // SQLITE_ROW, SQLITE_DONE, or the first failure of binding or stepping.
    int Step() {
        if (code_ != SQLITE_OK && code_ != SQLITE_ROW && code_ != SQLITE_DONE) {
            return code_;
        }
        code_ = sqlite3_step(stmt_);
        return code_;
    }

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    void Keep(int code) {
        if (code_ == SQLITE_OK && code != SQLITE_OK) {
            code_ = code;
        }
    }

    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// BEGIN IMMEDIATE takes the write lock up front, so two programs numbering
// at once queue on the busy timeout instead of failing halfway; anything not
// committed is rolled back.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        code_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open_ = code_ == SQLITE_OK;
    }
    ~Transaction() {
        if (open_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int Code() const { return code_; }
    int Commit() {
        const int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // A failed COMMIT may leave the transaction open; the destructor
        // then rolls it back.
        open_ = sqlite3_get_autocommit(db_) == 0;
        return code;
    }

private:
    sqlite3* db_;
    int code_;
    bool open_;
};

// The value of a one-row pragma, with the code of the call.
std::pair<int, std::string> Pragma(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    if (statement.Code() != SQLITE_OK) {
        return {statement.Code(), {}};
    }
    const int code = statement.Step();
    if (code == SQLITE_ROW) {
        return {SQLITE_OK, statement.Text(0)};
    }
    return {code == SQLITE_DONE ? SQLITE_OK : code, {}};
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames a damaged file (and its write-ahead log) to a name not yet taken;
// the empty string where it could not be moved.
std::string SetAside(const std::string& path) {
    const fs::path file = FromUtf8(path);
    const std::string stem = path + ".damaged-" + LocalStamp();
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string base = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const fs::path target = FromUtf8(base);
        if (fs::exists(target, error) || fs::exists(FromUtf8(base + "-wal"), error)) {
            continue;
        }
        fs::rename(file, target, error);
        if (error) {
            return {};
        }
        const fs::path wal = FromUtf8(path + "-wal");
        if (fs::exists(wal, error)) {
            fs::rename(wal, FromUtf8(base + "-wal"), error);
        }
        fs::remove(FromUtf8(path + "-shm"), error);
        return base;
    }
    return {};
}

bool IsDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool IsValidDate(const QuoteDate& date) {
    if (date.year < 1000 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return false;
    }
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int last = date.month == 2 && leap ? 29 : Days[date.month - 1];
    return date.day <= last;
}

std::string Padded(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

// LIKE's own wildcards in the user's text match only themselves.
std::string LikePattern(const std::string& text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

QuoteRecord ReadRecord(const Statement& row) {
    QuoteRecord record;
    record.number = row.Text(0);
    record.created = row.Text(1);
    record.customer = row.Text(2);
    record.contact = row.Text(3);
    record.jobTitle = row.Text(4);
    record.kind = row.Text(5);
    record.job = row.Text(6);
    record.lines = row.Text(7);
    if (!row.IsNull(8)) {
        record.totalFen = row.Int(8);
    }
    record.totalText = row.Text(9);
    record.remark = row.Text(10);
    record.requoteOf = row.Text(11);
    return record;
}

std::string Yuan(std::int64_t fen) {
    const bool negative = fen < 0;
    // The magnitude as unsigned, so the lowest value does not overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    const std::uint64_t cents = magnitude % 100;
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + (cents < 10 ? ".0" : ".") +
           std::to_string(cents);
}

std::string KindName(const std::string& kind) {
    if (kind == "sheet") {
        return "单张";
    }
    if (kind == "book") {
        return "书刊";
    }
    return kind;
}

QuoteRegister::Opened OpenFailure(std::string error) {
    QuoteRegister::Opened opened;
    opened.error = std::move(error);
    return opened;
}

} // namespace

const std::vector<std::string>& QuoteRegisterCsvHeader() {
    static const std::vector<std::string> header{"报价单号", "日期",      "客户",       "联系人",
                                                 "作业名称", "类型",      "合计（元）", "合计",
                                                 "原报价单号", "备注", "报价明细"};
    return header;
}

QuoteRegister::QuoteRegister(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

QuoteRegister::~QuoteRegister() {
    sqlite3_close_v2(db_);
}

QuoteRegister::Opened QuoteRegister::Open(const std::string& path, int busyTimeoutMs) {
    std::error_code ignored;
    const fs::path folder = FromUtf8(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ignored);
    }

    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (code != SQLITE_OK) {
        return OpenFailure("打不开报价记录文件 " + path + "：" + Failure(code, nullptr));
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return OpenFailure("报价记录文件 " + path + " 是只读的，这次不记录报价。");
    }

    // Damage shows on the first read of a file that is not a database, or in
    // the quick check of one whose pages are broken.
    auto damaged = [&]() {
        db.reset();
        Opened opened;
        opened.setAside = SetAside(path);
        opened.error = opened.setAside.empty()
                           ? "报价记录文件 " + path + " 已损坏，也无法移开；这次不记录报价。"
                           : "报价记录文件已损坏，已另存为 " + opened.setAside +
                                 "；这次不记录报价，下次启动时重新开始一份报价记录。";
        return opened;
    };
    const auto [versionCode, versionText] = Pragma(db.get(), "PRAGMA user_version");
    if (IsDamage(versionCode)) {
        return damaged();
    }
    if (versionCode != SQLITE_OK) {
        return OpenFailure(Failure(versionCode, db.get()));
    }
    const int version = std::atoi(versionText.c_str());
    if (version > SchemaVersion) {
        return OpenFailure("报价记录文件 " + path + " 来自较新版本的程序（格式 " + std::to_string(version) +
                           "，本程序为 " + std::to_string(SchemaVersion) +
                           "），没有改动它；这次不记录报价，请用新版本打开。");
    }
    const auto [checkCode, check] = Pragma(db.get(), "PRAGMA quick_check");
    if (IsDamage(checkCode) || (checkCode == SQLITE_OK && check != "ok")) {
        return damaged();
    }
    if (checkCode != SQLITE_OK) {
        return OpenFailure(Failure(checkCode, db.get()));
    }

    // The write-ahead log keeps the last good state through a crash mid-write
    // and lets readers go on while another program writes; a full sync makes
    // each kept quote survive a power cut.
    const auto [walCode, mode] = Pragma(db.get(), "PRAGMA journal_mode=WAL");
    if (walCode != SQLITE_OK) {
        return OpenFailure(Failure(walCode, db.get()));
    }
    if (mode != "wal") {
        return OpenFailure("报价记录文件不能使用预写日志（" + mode + "），这次不记录报价。");
    }
    code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return OpenFailure(Failure(code, db.get()));
    }

    if (version < SchemaVersion) {
        Transaction transaction(db.get());
        if (transaction.Code() != SQLITE_OK) {
            return OpenFailure(Failure(transaction.Code(), db.get()));
        }
        code = sqlite3_exec(db.get(), Schema, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            const std::string setVersion = "PRAGMA user_version=" + std::to_string(SchemaVersion);
            code = sqlite3_exec(db.get(), setVersion.c_str(), nullptr, nullptr, nullptr);
        }
        if (code == SQLITE_OK) {
            code = transaction.Commit();
        }
        if (code != SQLITE_OK) {
            return OpenFailure(Failure(code, db.get()));
        }
    }

    Opened opened;
    opened.store.reset(new QuoteRegister(db.release(), path));
    return opened;
}

RegisterResult<std::string> QuoteRegister::IssueNumber(const QuoteNumberForm& form, const QuoteDate& date) {
    if (!IsValidDate(date)) {
        return {std::nullopt, "报价日期无效。"};
    }
    const bool perDay = form.numbering == QuoteNumbering::PerDay;
    const std::string period = form.prefix + Padded(date.year, 4) +
                               (perDay ? Padded(date.month, 2) + Padded(date.day, 2) : std::string());
    const int width = perDay ? 2 : 4;

    Transaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) {
        return {std::nullopt, Failure(transaction.Code(), db_)};
    }
    std::int64_t last = 0;
    {
        Statement read(db_, "SELECT last FROM counters WHERE period = ?1");
        read.Bind(1, period);
        const int code = read.Step();
        if (code == SQLITE_ROW) {
            last = read.Int(0);
        } else if (code != SQLITE_DONE) {
            return {std::nullopt, Failure(code, db_)};
        }
    }
    // Skip any number already kept, say one of another form that happens to
    // read the same.
    std::string number;
    for (;;) {
        ++last;
        number = period + Padded(last, width);
        Statement taken(db_, "SELECT 1 FROM quotes WHERE number = ?1");
        taken.Bind(1, number);
        const int code = taken.Step();
        if (code == SQLITE_DONE) {
            break;
        }
        if (code != SQLITE_ROW) {
            return {std::nullopt, Failure(code, db_)};
        }
    }
    Statement write(db_, "INSERT INTO counters(period, last) VALUES(?1, ?2) "
                         "ON CONFLICT(period) DO UPDATE SET last = excluded.last");
    write.Bind(1, period);
    write.Bind(2, last);
    int code = write.Step();
    if (code == SQLITE_DONE) {
        code = transaction.Commit();
    }
    if (code != SQLITE_OK) {
        return {std::nullopt, Failure(code, db_)};
    }
    return {number, {}};
}

RegisterResult<std::string> QuoteRegister::Save(const QuoteRecord& record) {
    if (record.number.empty()) {
        return {std::nullopt, "报价没有报价单号，没有记入。"};
    }
    if (record.created.size() < 10 || !IsDay(record.created.substr(0, 10))) {
        return {std::nullopt, "报价的日期无效，没有记入。"};
    }
    if (record.kind != "sheet" && record.kind != "book") {
        return {std::nullopt, "报价的类型无效，没有记入。"};
    }
    Transaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) {
        return {std::nullopt, Failure(transaction.Code(), db_)};
    }
    const std::string sql = std::string("INSERT INTO quotes(") + RecordColumns +
                            ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                            "ON CONFLICT(number) DO UPDATE SET created = excluded.created, "
                            "customer = excluded.customer, contact = excluded.contact, "
                            "job_title = excluded.job_title, kind = excluded.kind, job = excluded.job, "
                            "lines = excluded.lines, total_fen = excluded.total_fen, "
                            "total_text = excluded.total_text, remark = excluded.remark, "
                            "requote_of = excluded.requote_of";
    Statement insert(db_, sql.c_str());
    insert.Bind(1, record.number);
    insert.Bind(2, record.created);
    insert.Bind(3, record.customer);
    insert.Bind(4, record.contact);
    insert.Bind(5, record.jobTitle);
    insert.Bind(6, record.kind);
    insert.Bind(7, record.job);
    insert.Bind(8, record.lines);
    if (record.totalFen) {
        insert.Bind(9, *record.totalFen);
    } else {
        insert.BindNull(9);
    }
    insert.Bind(10, record.totalText);
    insert.Bind(11, record.remark);
    insert.Bind(12, record.requoteOf);
    int code = insert.Step();
    if (code == SQLITE_DONE) {
        code = transaction.Commit();
    }
    if (code != SQLITE_OK) {
        return {std::nullopt, Failure(code, db_)};
    }
    return {record.number, {}};
}

RegisterResult<std::vector<QuoteRecord>> QuoteRegister::Find(const QuoteSearch& search) {
    if ((!search.from.empty() && !IsDay(search.from)) || (!search.to.empty() && !IsDay(search.to))) {
        return {std::nullopt, "日期应写作 YYYY-MM-DD。"};
    }
    // LIKE matches A-Z in either case and every other letter as it is.
    const std::string sql = std::string("SELECT ") + RecordColumns +
                            " FROM quotes WHERE (?1 = '' OR customer LIKE ?2 ESCAPE '\\' OR "
                            "job_title LIKE ?2 ESCAPE '\\' OR number LIKE ?2 ESCAPE '\\') "
                            "AND (?3 = '' OR substr(created, 1, 10) >= ?3) "
                            "AND (?4 = '' OR substr(created, 1, 10) <= ?4) "
                            "ORDER BY created DESC, id DESC";
    Statement query(db_, sql.c_str());
    query.Bind(1, search.text);
    query.Bind(2, LikePattern(search.text));
    query.Bind(3, search.from);
    query.Bind(4, search.to);
    std::vector<QuoteRecord> records;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) {
        records.push_back(ReadRecord(query));
    }
    if (code != SQLITE_DONE) {
        return {std::nullopt, Failure(code, db_)};
    }
    return {std::move(records), {}};
}

RegisterResult<QuoteRecord> QuoteRegister::Get(const std::string& number) {
    const std::string sql = std::string("SELECT ") + RecordColumns + " FROM quotes WHERE number = ?1";
    Statement query(db_, sql.c_str());
    query.Bind(1, number);
    const int code = query.Step();
    if (code == SQLITE_ROW) {
        return {ReadRecord(query), {}};
    }
    if (code == SQLITE_DONE) {
        return {std::nullopt, "报价记录中没有报价单 " + number + "。"};
    }
    return {std::nullopt, Failure(code, db_)};
}

RegisterResult<std::string> QuoteRegister::ExportCsv() {
    auto all = Find({});
    if (!all.ok()) {
        return {std::nullopt, all.error};
    }
    TextTable table{QuoteRegisterCsvHeader()};
    for (const QuoteRecord& record : *all.value) {
        table.push_back({record.number, record.created, record.customer, record.contact, record.jobTitle,
                         KindName(record.kind), record.totalFen ? Yuan(*record.totalFen) : std::string(),
                         record.totalText, record.requoteOf, record.remark, record.lines});
    }
    return {CsvText(table), {}};
}

} // namespace tolvane
