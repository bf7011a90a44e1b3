#include "edge_labels.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tolvane {

namespace {

// Between the bend and the labels.
constexpr double LabelClearance = 0.3;

// A label's size along the edge and out from it.
struct Extent {
    double Thickness;
    double Depth;
};

Extent extentOf(SheetEdge side, const QSizeF& text, EdgeLabelStyle style) {
    if (side == SheetEdge::Top && !style.Upright) {
        return {text.width(), text.height()};
    }
    return {text.height(), text.width()};
}

// Centres as near the wanted ones as the least squares allow, keeping
// neighbours at least `apart` from each other and every label within
// [low, high]: runs of labels pushed together move as one, to the mean of
// where their members want to be.
std::optional<std::vector<double>> spread(const std::vector<double>& wanted,
                                          const std::vector<double>& half,
                                          const std::vector<double>& apart, double low,
                                          double high) {
    const std::size_t n = wanted.size();
    std::vector<double> offset(n, 0);
    for (std::size_t i = 1; i < n; ++i) {
        offset[i] = offset[i - 1] + apart[i - 1];
    }
    if (n == 0) {
        return std::vector<double>();
    }
    if (offset[n - 1] + half[0] + half[n - 1] > high - low + 1e-9) {
        return std::nullopt;
    }
    struct Run {
        std::size_t First;
        std::size_t Last;
        double Sum; // of what each member wants, less its offset in the run
        double Start = 0;
    };
    const auto place = [&](Run& run) {
        const double count = double(run.Last - run.First + 1);
        const double lowest = low + half[run.First];
        const double highest = high - half[run.Last] - (offset[run.Last] - offset[run.First]);
        run.Start = std::clamp(run.Sum / count, lowest, std::max(lowest, highest));
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < n; ++i) {
        Run run{i, i, wanted[i]};
        place(run);
        while (!runs.empty()) {
            const Run& before = runs.back();
            const double end =
                before.Start + offset[before.Last] - offset[before.First] + apart[before.Last];
            if (end <= run.Start + 1e-9) {
                break;
            }
            const double members = double(run.Last - run.First + 1);
            Run joined{before.First, run.Last,
                       before.Sum + run.Sum - members * (offset[run.First] - offset[before.First])};
            runs.pop_back();
            place(joined);
            run = joined;
        }
        runs.push_back(run);
    }
    std::vector<double> centres(n);
    for (const Run& run : runs) {
        for (std::size_t k = run.First; k <= run.Last; ++k) {
            centres[k] = run.Start + offset[k] - offset[run.First];
        }
    }
    return centres;
}

} // namespace

double edgeLabelDepth(SheetEdge side, const std::vector<EdgeLabel>& labels, EdgeLabelStyle style) {
    double deepest = 0;
    for (const EdgeLabel& label : labels) {
        deepest = std::max(deepest, extentOf(side, label.Text, style).Depth);
    }
    return LeaderTick + LeaderBend + LabelClearance + style.Rows * deepest +
           (style.Rows - 1) * LabelGap;
}

EdgeLabelPlan placeEdgeLabels(SheetEdge side, double edge, double from, double to,
                              const std::vector<EdgeLabel>& labels, EdgeLabelStyle style) {
    const std::size_t n = labels.size();
    std::vector<double> wanted(n);
    std::vector<double> half(n);
    std::vector<Extent> extents(n);
    for (std::size_t i = 0; i < n; ++i) {
        extents[i] = extentOf(side, labels[i].Text, style);
        wanted[i] = labels[i].Position;
        half[i] = extents[i].Thickness / 2;
    }
    // In two rows a label's neighbours stand in the other row, and the
    // outer one's leader passes the inner one: half the wider label apart,
    // which leaves labels of one row twice the leader's gap apart.
    static_assert(2 * LeaderGap >= LabelGap);
    std::vector<double> apart(n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        apart[i] = style.Rows > 1 ? std::max(half[i], half[i + 1]) + LeaderGap
                                  : half[i] + half[i + 1] + LabelGap;
    }
    const std::optional<std::vector<double>> centres = spread(wanted, half, apart, from, to);
    EdgeLabelPlan plan;
    if (!centres) {
        return plan;
    }
    double moved = 0;
    for (std::size_t i = 0; i < n; ++i) {
        moved = std::max(moved, std::abs((*centres)[i] - wanted[i]));
    }
    // Labels that all stand at their knives need no bend in their leaders.
    const bool bent = moved > 0.01;
    const std::vector<double>& at = bent ? *centres : wanted;
    const double firstRow = LeaderTick + (bent ? LeaderBend : 0) + LabelClearance;
    double innerDepth = 0;
    for (std::size_t i = 0; i < n; i += std::size_t(std::max(1, style.Rows))) {
        innerDepth = std::max(innerDepth, extents[i].Depth);
    }
    const auto point = [&](double along, double out) {
        return side == SheetEdge::Top ? QPointF(along, edge - out) : QPointF(edge - out, along);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const bool outer = style.Rows > 1 && i % 2 == 1;
        const double start = outer ? firstRow + innerDepth + LabelGap : firstRow;
        const Extent& e = extents[i];
        PlacedLabel label;
        const double low = at[i] - e.Thickness / 2;
        label.Box = side == SheetEdge::Top
                        ? QRectF(low, edge - start - e.Depth, e.Thickness, e.Depth)
                        : QRectF(edge - start - e.Depth, low, e.Depth, e.Thickness);
        label.Leader << point(wanted[i], 0) << point(wanted[i], LeaderTick);
        if (bent) {
            label.Leader << point(at[i], LeaderTick + LeaderBend);
        }
        label.Leader << point(at[i], start);
        plan.Labels.push_back(label);
    }
    plan.Complete = true;
    return plan;
}

} // namespace tolvane
