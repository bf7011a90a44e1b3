#pragma once

// Where the knife positions' labels stand along the drawn sheet's top and
// left edges, in millimetres on the page. Labels that would collide are
// spread apart along the edge, each joined to its knife by a leader that
// bends once; when that is not enough they stand in two rows, alternately,
// the leaders of the outer row passing between the labels of the inner one;
// along the top edge they may also stand turned, reading upwards. The
// leaders never cross each other or a label.

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tolvane {

enum class SheetEdge { Top, Left };

struct EdgeLabelStyle {
    int Rows = 1;         // 1 or 2
    bool Upright = false; // top edge only: the text turned to read upwards
};

struct EdgeLabel {
    double Position = 0; // where the knife meets the edge, along it
    QSizeF Text;         // the text's width and its height as read
};

struct PlacedLabel {
    QRectF Box;       // where the text stands
    QPolygonF Leader; // from the knife's point on the edge to the box
};

struct EdgeLabelPlan {
    bool Complete = false;           // every label placed
    std::vector<PlacedLabel> Labels; // one per label, in order; none unless Complete
};

// Space between a label and the next one in its row, and between a label
// and a leader passing it.
inline constexpr double LabelGap = 0.8;
inline constexpr double LeaderGap = 0.5;
// The leader's straight stub at the edge, and the height of its bend.
inline constexpr double LeaderTick = 1.2;
inline constexpr double LeaderBend = 3.0;

// How far out from the edge labels of this style reach at most.
double edgeLabelDepth(SheetEdge side, const std::vector<EdgeLabel>& labels, EdgeLabelStyle style);

// Places `labels` (ascending by position) along the sheet's top edge, the
// line y = `edge` from x = `from` to `to`, or its left edge, the line
// x = `edge` from y = `from` to `to`. The labels stand outside the sheet,
// each within [from, to] along the edge. Incomplete when they do not fit.
EdgeLabelPlan placeEdgeLabels(SheetEdge side, double edge, double from, double to,
                              const std::vector<EdgeLabel>& labels, EdgeLabelStyle style);

} // namespace tolvane
