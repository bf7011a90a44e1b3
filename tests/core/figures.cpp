// Prints the figures of the three calculators for a fixed stream of
// pseudo-random inputs, one line per input: the inputs, then every caption
// the calculation produced, or the exception that stopped it. A build for
// another CPU or compiler must print the very same bytes.
//
// The inputs come from our own generator and our own mapping to ranges, since
// the standard distributions differ between standard libraries.

#include "layout.h"
#include "numeric.h"
#include "paper_price.h"
#include "preview.h"
#include "spine.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace tolvane;

namespace {

constexpr int kSpineLines = 35000;
constexpr int kPaperLines = 35000;
constexpr int kLayoutLines = 30000;

// The preview panel of the window.
constexpr int kPanelWidth = 277;
constexpr int kPanelHeight = 281;

// splitmix64: small, and the same sequence on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : FState(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from lo to hi, both included.
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    bool percent(int p) { return between(1, 100) <= p; }

    // A whole number from one of the ranges, each chosen with its weight in
    // percent.
    struct Range {
        int weight;
        std::int64_t lo;
        std::int64_t hi;
    };
    template <std::size_t N> std::int64_t weighted(const Range (&ranges)[N]) {
        std::int64_t kind = between(0, 99);
        for (const Range& r : ranges) {
            if (kind < r.weight)
                return between(r.lo, r.hi);
            kind -= r.weight;
        }
        return between(ranges[N - 1].lo, ranges[N - 1].hi);
    }

    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[between(0, std::int64_t(N) - 1)];
    }

  private:
    std::uint64_t FState;
};

// Where the typical values of one input field lie.
struct Typical {
    std::int64_t lo;
    std::int64_t hi;
};

std::string digits(Random& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + rng.between(0, 9));
    return s;
}

// Each draw is a statement of its own: the operands of one expression may be
// evaluated in any order, and another compiler may choose another.
std::string decimal(Random& rng, const Typical& t, char sep) {
    const std::string whole = std::to_string(rng.between(0, t.hi));
    const int places = int(rng.between(1, 4));
    return whole + sep + digits(rng, places);
}

std::string plain(Random& rng, const Typical& t, char sep) {
    if (rng.percent(50))
        return std::to_string(rng.between(t.lo, t.hi));
    return decimal(rng, t, sep);
}

const char* exponentSign(Random& rng) {
    if (rng.percent(50))
        return "-";
    return rng.percent(20) ? "+" : "";
}

std::string withSeparator(std::string s, char sep) {
    for (char& c : s)
        if (c == '.')
            c = sep;
    return s;
}

// The text typed into a number field: mostly ordinary numbers, and a share of
// every kind of text that reaches a rounding edge, a fault or the error box.
std::string numberText(Random& rng, const Typical& t, char sep) {
    // Decimals that their doubles hold above or below their value.
    static const char* const kNear[] = {"0.07", "1.1",  "5.4",   "0.1",   "0.2",   "0.3",
                                        "0.29", "1.21", "8.2",   "2.675", "1.005", "0.135",
                                        "0.01", "1.12", "1.125", "12.5",  "0.5",   "99.995",
                                        "0.06", "3.3",  "6.15",  "0.015", "4.35",  "1234.5678"};
    // Exponents at the edges of the double and the extended range.
    static const int kExtreme[] = {300,  307,  308,  309,  310,  320,  323,  324,  330,
                                   400,  499,  999,  4900, 4930, 4931, 4932, 4933, 4940,
                                   4950, 4951, 4952, 4960, 4965, 5000, 9999};
    static const char* const kNotNumbers[] = {
        "abc", "1..2",  "1.2.3", "e5",  "1e",    "1e+",     "--1", "+-1", "1 2", "0x10", "inf",
        "NAN", "1e5.5", "12a",   "a12", "1,000", "1.000,5", ".",   ",",   "-",   "+",    " ",
        "\t1", "1\t",   "１２",  "1e-", "1E+-2", "١٢",      "12%", "$5",  "5元"};
    const int kind = int(rng.between(0, 99));
    if (kind < 30)
        return std::to_string(rng.between(t.lo, t.hi));
    if (kind < 48)
        return decimal(rng, t, sep);
    if (kind < 56)
        return withSeparator(rng.pick(kNear), sep);
    if (kind < 64) {
        const std::string mantissa = plain(rng, t, sep);
        const char* e = rng.percent(50) ? "e" : "E";
        const char* sign = exponentSign(rng);
        return mantissa + e + sign + std::to_string(rng.between(0, 30));
    }
    if (kind < 71) {
        const std::string mantissa = plain(rng, Typical{1, 9}, sep);
        const char* sign = exponentSign(rng);
        return mantissa + "e" + sign + std::to_string(rng.pick(kExtreme));
    }
    if (kind < 77)
        return "-" + plain(rng, t, sep);
    if (kind < 81) {
        static const char* const kZeros[] = {"0",     "0.0",  "-0",      "0e10", "000",
                                             "0.000", "-0.0", "0e-4000", "+0"};
        return withSeparator(rng.pick(kZeros), sep);
    }
    if (kind < 87) {
        std::string s = rng.pick(kNotNumbers);
        // A text pasted with a NUL byte in it.
        if (rng.percent(10))
            s = std::to_string(rng.between(t.lo, t.hi)) + std::string(1, '\0') + "5";
        return s;
    }
    if (kind < 91) {
        // More digits than a 64-bit whole number holds.
        const std::string lead = std::to_string(rng.between(1, 9));
        const int more = int(rng.between(18, 40));
        std::string s = lead + digits(rng, more);
        if (rng.percent(50))
            s.insert(std::size_t(rng.between(1, std::int64_t(s.size()) - 1)), 1, sep);
        return s;
    }
    if (kind < 95) {
        // Spaces are allowed around the number.
        std::string s = plain(rng, t, sep);
        return rng.percent(50) ? " " + s : s + "  ";
    }
    if (kind < 98) {
        // Digits on one side of the separator only.
        const std::string whole = rng.percent(50) ? "5" : "";
        return whole + sep + (whole.empty() ? "5" : "");
    }
    // A separator other than the one in force.
    const std::string whole = std::to_string(rng.between(t.lo, t.hi));
    return whole + (sep == '.' ? ',' : '.') + digits(rng, 2);
}

char separator(Random& rng) {
    return rng.percent(10) ? ',' : '.';
}

// Every byte that would break the line or hide in it is written as \xHH.
std::string escaped(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '"') {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string quoted(const std::string& s) {
    return "\"" + escaped(s) + "\"";
}

// The exact bits of a double, so that no conversion to text can hide a
// difference in the last place.
std::string bits(double d) {
    const auto u = std::bit_cast<std::uint64_t>(d);
    static const char kHex[] = "0123456789abcdef";
    std::string out = "0x";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kHex[(u >> shift) & 15];
    return out;
}

// The most derived of the program's exception classes, then its message.
std::string failure(const std::exception& e) {
    const char* name = "std::exception";
    if (dynamic_cast<const EConvertError*>(&e))
        name = "EConvertError";
    else if (dynamic_cast<const EZeroDivide*>(&e))
        name = "EZeroDivide";
    else if (dynamic_cast<const EInvalidOp*>(&e))
        name = "EInvalidOp";
    else if (dynamic_cast<const EOverflow*>(&e))
        name = "EOverflow";
    else if (dynamic_cast<const EMathError*>(&e))
        name = "EMathError";
    else if (dynamic_cast<const Exception*>(&e))
        name = "Exception";
    const auto* own = dynamic_cast<const Exception*>(&e);
    return std::string("! ") + name + ": " + escaped(own ? own->Message() : e.what());
}

class Output {
  public:
    void line(const std::string& s) {
        FBuffer += s;
        FBuffer += '\n';
        if (FBuffer.size() > (1u << 20))
            flush();
    }

    bool flush() {
        const bool ok = std::fwrite(FBuffer.data(), 1, FBuffer.size(), stdout) == FBuffer.size();
        FBuffer.clear();
        FOk = FOk && ok;
        return FOk;
    }

  private:
    std::string FBuffer;
    bool FOk = true;
};

void spineFigures(Output& out) {
    Random rng(0x5350494E45ULL);
    for (int i = 0; i < kSpineLines; ++i) {
        const char sep = separator(rng);
        // An empty field stops the calculation before anything is read.
        const std::string grammage = rng.percent(2) ? "" : numberText(rng, {30, 400}, sep);
        const std::string pages = rng.percent(2) ? "" : numberText(rng, {1, 3000}, sep);
        std::string line =
            std::string("spine [") + sep + "] " + quoted(grammage) + " " + quoted(pages) + ": ";
        SetDecimalSeparator(sep);
        try {
            const auto caption = SpineCaption(grammage, pages);
            line += caption ? escaped(*caption) : "(none)";
        } catch (const std::exception& e) {
            line += failure(e);
        }
        out.line(line);
    }
}

// The labels are declared in the order of their numbers.
std::string labelName(PaperLabel label) {
    return "Label" + std::to_string(14 + static_cast<int>(label));
}

// Sides not above 0 are not reachable from the spin controls, but the
// calculation guards them.
std::int32_t sheetSide(Random& rng) {
    return std::int32_t(rng.weighted({{60, 300, 1300}, {35, 1, 10000}, {5, -5, 0}}));
}

void paperFigures(Output& out) {
    Random rng(0x5041504552ULL);
    for (int i = 0; i < kPaperLines; ++i) {
        const char sep = separator(rng);
        PaperPriceInputs in;
        in.Length = sheetSide(rng);
        in.Width = sheetSide(rng);
        in.Grammage = rng.percent(2) ? "" : numberText(rng, {30, 400}, sep);
        // One price field holds text, as the window leaves it; a few lines
        // have both or neither.
        const int prices = int(rng.between(0, 99));
        if (prices < 47 || prices >= 94)
            in.TonnePrice = numberText(rng, {2000, 30000}, sep);
        if (prices >= 47 && prices < 97)
            in.ReamPrice = numberText(rng, {20, 2000}, sep);
        std::string line = std::string("paper [") + sep + "] " + std::to_string(in.Length) + "x" +
                           std::to_string(in.Width) + " " + quoted(in.Grammage) + " " +
                           quoted(in.TonnePrice) + " " + quoted(in.ReamPrice) + ":";
        SetDecimalSeparator(sep);
        try {
            CalculatePaperPrice(in, [&line](PaperLabel label, const std::string& caption) {
                line += " " + labelName(label) + "=" + escaped(caption) + ";";
            });
        } catch (const std::exception& e) {
            line += " " + failure(e);
        }
        out.line(line);
    }
}

std::int16_t side(std::int64_t v) {
    return static_cast<std::int16_t>(v < 1 ? 1 : (v > 10000 ? 10000 : v));
}

std::int16_t sheetSpin(Random& rng) {
    return side(rng.weighted({{65, 300, 1300}, {25, 1, 10000}, {10, 1, 100}}));
}

// Pieces that fit the sheet a few to some hundred times, and any size.
std::int16_t pieceSpin(Random& rng, std::int16_t sheet) {
    if (rng.percent(60)) {
        const std::int64_t times = rng.between(2, 30);
        return side(sheet / times + rng.between(-5, 5));
    }
    return side(rng.weighted({{60, 1, 600}, {40, 1, 10000}}));
}

std::int16_t bleedSpin(Random& rng) {
    return std::int16_t(rng.weighted({{60, 0, 0}, {25, 1, 10}, {10, 11, 100}, {5, 0, 1000}}));
}

// A gripper allowance. One equal to its sheet side leaves nothing usable, one
// beyond it a negative side; the spin range ends at 1000 all the same.
std::int16_t gripperSpin(Random& rng, std::int16_t sheet) {
    const std::int64_t equal = sheet < 1000 ? sheet : 1000;
    const std::int64_t beyond = sheet < 1000 ? sheet + 1 : 1000;
    return std::int16_t(rng.weighted(
        {{55, 0, 0}, {30, 1, 50}, {5, 0, 1000}, {5, equal, equal}, {5, beyond, 1000}}));
}

std::string describe(const PieceBlock& b) {
    return " block " + b.Digit + " left=" + std::to_string(b.BlockLeft) +
           " rows/q=" + bits(b.RowQuotient) + " cols/q=" + bits(b.ColumnQuotient) +
           " top=" + std::to_string(b.BlockTop) + " area=" + std::to_string(b.AreaWidth) + "x" +
           std::to_string(b.AreaHeight) + " grid=" + std::to_string(b.Rows) + "x" +
           std::to_string(b.Columns) + " cell=" + std::to_string(b.CellWidth) + "x" +
           std::to_string(b.CellHeight) + " pen=" + std::to_string(b.PenWidth) +
           " first=" + std::to_string(b.FirstLeft) + "," + std::to_string(b.FirstTop) + ";";
}

void layoutFigures(Output& out) {
    Random rng(0x4C41594F5554ULL);
    SetDecimalSeparator('.');
    for (int i = 0; i < kLayoutLines; ++i) {
        LayoutInputs in{};
        in.SL = sheetSpin(rng);
        in.SW = sheetSpin(rng);
        in.PA = pieceSpin(rng, in.SL);
        in.PB = pieceSpin(rng, in.SW);
        in.BL = bleedSpin(rng);
        in.GL = gripperSpin(rng, in.SL);
        in.GW = gripperSpin(rng, in.SW);
        std::string line = "layout " + std::to_string(in.SL) + " " + std::to_string(in.SW) + " " +
                           std::to_string(in.PA) + " " + std::to_string(in.PB) + " " +
                           std::to_string(in.BL) + " " + std::to_string(in.GL) + " " +
                           std::to_string(in.GW) + ":";
        try {
            line += NeedsConfirmation(in) ? " ask;" : " go;";
            const OutlineGeometry outline = PlaceOutline(kPanelWidth, kPanelHeight, in.SL, in.SW);
            line += " outline=" + std::to_string(outline.Width) + "x" +
                    std::to_string(outline.Height) + ";";
            LayoutWorkingState state;
            const LayoutResult result = CalculateLayout(in, state);
            line += " path=" + result.Path + "; " + escaped(result.Caption) + ";";
            for (const PieceBlock& b : PreviewBlocks(in, state, outline))
                line += describe(b);
        } catch (const std::exception& e) {
            line += " " + failure(e);
        }
        out.line(line);
    }
}

} // namespace

int main() {
#ifdef _WIN32
    // Text mode would write each line ending as CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Output out;
    spineFigures(out);
    paperFigures(out);
    layoutFigures(out);
    if (!out.flush() || std::fflush(stdout) != 0) {
        std::fputs("tolvane_figures: cannot write the figures\n", stderr);
        return 1;
    }
    return 0;
}
