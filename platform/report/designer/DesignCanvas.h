#pragma once

#include "platform/report/designer/LayoutDocument.h"

#include <QGraphicsView>

#include <optional>
#include <vector>

namespace report::designer {

class ObjectItem;

// The page of the layout drawn at its size in millimetres (scene units are millimetres): its
// bands one under the other with their names above them and the grid inside, and every object
// at its place. The mouse selects (a click, Ctrl+click, a frame drawn over empty ground), moves
// and resizes (the corner at the bottom right) the objects selected, snapping to the grid; the
// arrow keys move them one grid step (with Shift they resize). What the user does is asked of
// the window through the signals; the canvas shows what the window gives it.
class DesignCanvas : public QGraphicsView {
    Q_OBJECT

public:
    explicit DesignCanvas(QWidget* parent = nullptr);

    void showDocument(const LayoutDocument& document, const std::vector<ObjectRef>& selection,
                      std::optional<BandRef> current);
    std::vector<ObjectRef> selection() const;
    void setSelection(const std::vector<ObjectRef>& selection);
    std::optional<BandRef> currentBand() const { return m_current; }

    double grid() const { return m_grid; }
    void setGrid(double millimetres);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Where a band's area begins on the scene, and the bands' areas from top to bottom (the
    // vertical ruler measures each band from its top).
    QPointF bandOrigin(const BandRef& band) const;
    struct Span {
        double top;
        double height;
    };
    std::vector<Span> spans() const;

    static constexpr double pixelsPerMillimetre = 4;

Q_SIGNALS:
    void moveAsked(QPointF millimetres);
    void resizeAsked(QPointF millimetres);
    void deleteAsked();
    void selectionEdited();
    void viewMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Drag { None, Move, Resize };

    ObjectItem* objectAt(const QPoint& viewPoint) const;
    std::vector<ObjectItem*> selectedItems() const;
    std::optional<BandRef> bandAt(const QPointF& scenePoint) const;
    QPointF snapped(QPointF delta) const;
    void dragTo(const QPointF& scenePoint);
    void applyZoom();

    struct BandPlace {
        BandRef band;
        QRectF area;
    };

    QGraphicsScene* m_scene;
    std::vector<BandPlace> m_bands;
    std::optional<BandRef> m_current;
    double m_grid = 1;
    double m_zoom = 1;
    Drag m_drag = Drag::None;
    ObjectItem* m_pressed = nullptr;
    QPointF m_pressPoint;
    QPointF m_delta;
};

} // namespace report::designer
