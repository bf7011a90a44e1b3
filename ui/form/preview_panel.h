#pragma once

// The panel with its two bevels, and the layout preview painted on it: the
// pieces are held as block grids, never as one object per piece.

#include "preview.h"

#include <QWidget>

class QPainter;
class QRect;

#include <cstdint>
#include <vector>

namespace tolvane {

// A container framed by a lowered outer and a raised inner bevel.
class TPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TPanel(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints the piece blocks above everything else in the panel.
class PieceLayer : public QWidget {
    Q_OBJECT
  public:
    explicit PieceLayer(QWidget* panel);

    const std::vector<PieceBlock>& blocks() const { return FBlocks; }
    void setBlocks(std::vector<PieceBlock> blocks);
    void clear();

    // How many cells the last paint drew; bounded by the panel's size.
    std::int64_t lastPaintedCells() const { return FLastPaintedCells; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<PieceBlock> FBlocks;
    std::int64_t FLastPaintedCells = 0;
};

enum class PiecePainting { Fastest, CellByCell };

// Paints the cells of one block that touch `area`, each a white rectangle with
// a blue pen; returns how many cells that was. The fastest way repeats one
// cell picture across the grid, so its cost does not grow with the cells.
std::int64_t paintPieceBlock(QPainter& painter, const PieceBlock& block, const QRect& area,
                             PiecePainting mode = PiecePainting::Fastest);

// The preview panel: a panel whose pieces lie above the outline shape.
class TPreviewPanel : public TPanel {
    Q_OBJECT
  public:
    explicit TPreviewPanel(QWidget* parent);

    PieceLayer* pieces() const { return FPieces; }
    // Brings the piece layer back on top after a control joins the panel.
    void keepPiecesOnTop();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    PieceLayer* FPieces;
};

} // namespace tolvane
