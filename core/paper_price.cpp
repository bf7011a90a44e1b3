#include "paper_price.h"

#include "numeric.h"

namespace tolvane {

namespace {

std::string figure(std::int32_t digits, Extended value) {
    return FloatToStr(RoundUp(digits, storeDouble(value)));
}

} // namespace

void CalculatePaperPrice(const PaperPriceInputs& in,
                         const std::function<void(PaperLabel, const std::string&)>& setCaption) {
    if (!(in.Length > 0) || !(in.Width > 0))
        return;
    const Extended G = StrToFloat(in.Grammage);
    if (!(G > 0))
        return;
    const bool tonneGiven = !in.TonnePrice.empty();
    const bool reamGiven = !in.ReamPrice.empty();
    if (!tonneGiven && !reamGiven)
        return;

    // Each side goes to metres before the product.
    const Extended A =
        checkedMul(checkedDiv(Extended(in.Length), 1000), checkedDiv(Extended(in.Width), 1000));
    const Extended M = checkedMul(checkedDiv(checkedMul(G, A), 1000), 500);
    setCaption(PaperLabel::Label14, "令重：" + figure(2, M) + "  千克/令");
    const Extended N = checkedDiv(1000, M);
    setCaption(PaperLabel::Label15, "令数：" + figure(2, N) + "  令／吨");

    if (tonneGiven) {
        const Extended T = StrToFloat(in.TonnePrice);
        // The ream weight again, in the order the tonne-price figures use.
        const Extended K = checkedMul(G, checkedDiv(A, 2));
        const Extended Q = checkedDiv(checkedMul(T, K), 1000);
        setCaption(PaperLabel::Label17, "令价：" + figure(4, Q) + "  元/令");
        const Extended S = checkedDiv(Q, 500);
        setCaption(PaperLabel::Label18, "张价：" + figure(4, S) + "  元/张");
        setCaption(PaperLabel::Label19, "平方价：" + figure(4, checkedDiv(S, A)) + "  元/平方米");
        setCaption(PaperLabel::Label16, "吨价：" + in.TonnePrice + "  元／吨");
    }

    if (reamGiven) {
        setCaption(PaperLabel::Label17, "令价：" + in.ReamPrice + "  元/令");
        const Extended R = StrToFloat(in.ReamPrice);
        const Extended sheet = checkedDiv(R, 500);
        setCaption(PaperLabel::Label18, "张价：" + figure(4, sheet) + "  元/张");
        setCaption(PaperLabel::Label19,
                   "平方价：" + figure(4, checkedDiv(sheet, A)) + "  元/平方米");
        const Extended tonne = checkedMul(checkedDiv(1000, M), R);
        setCaption(PaperLabel::Label16, "吨价：" + figure(2, tonne) + "  元／吨");
    }
}

} // namespace tolvane
