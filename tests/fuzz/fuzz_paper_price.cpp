// Any sizes and texts: the paper-price calculation returns or raises one of
// the program's exceptions, and hands over only non-empty captions.
#include "fuzz_input.h"
#include "numeric.h"
#include "paper_price.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    fuzz::FuzzInput input(data, size);
    SetDecimalSeparator('.');
    PaperPriceInputs in;
    in.Length = input.takeI32();
    in.Width = input.takeI32();
    in.Grammage = input.takeText();
    in.TonnePrice = input.takeText();
    in.ReamPrice = input.takeText();
    try {
        CalculatePaperPrice(in, [](PaperLabel, const std::string& caption) {
            if (caption.empty())
                std::abort();
        });
    } catch (const EConvertError&) {
    } catch (const EMathError&) {
    }
    return 0;
}
