// Records Float80 test vectors computed by the x87 hardware, for the
// cross-built suites to replay: extended_vectors FILE [COUNT]
#include "extended_oracle.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char* argv[]) {
    using namespace tolvane::oracle;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [COUNT]\n", argv[0]);
        return 2;
    }
    if (!hardwareIsX87()) {
        std::fprintf(stderr, "long double is not the x87 format here: nothing to record\n");
        return 1;
    }
    const std::size_t count = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 400000;
    std::ofstream out(argv[1]);
    out << "# operation a b aux result result-bits, computed by the x87\n";
    std::size_t disagreements = 0;
    for (const Vector& input : randomInputs(20261216, count)) {
        const Vector hardware = computeWithHardware(input);
        if (!sameResult(hardware, computeWithFloat80(input)))
            ++disagreements;
        out << toLine(hardware) << '\n';
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("recorded %zu operations in %s (%zu where Float80 differs)\n", count, argv[1],
                disagreements);
    return 0;
}
