/*
 * Shows the bands of a layout one below another in a scene measured in millimetres, and turns
 * mouse and key input into signals that ask for a change. showDocument rebuilds the scene from the
 * document, with each item holding a copy of its object. A drag shifts or stretches the items on
 * screen only; on release the total delta goes out in a signal, and this code never writes to the
 * document. Selection and current band survive a rebuild only as the caller passes them in.
 */
#include "platform/report/designer/DesignCanvas.h"

#include "platform/report/designer/BandNames.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace report::designer {

namespace {

constexpr double captionHeight = 5; // millimetres above each band for its name
constexpr double bandGap = 1;
constexpr double handleSize = 1.5; // the corner that resizes

QRectF objectRect(const LayoutObject& o) {
    // The ends of a line may come in either order: from (30, 5) to (10, 5) the rectangle starts at
    // (10, 5), 20 wide and 0 high.
    if (o.kind == ObjectKind::Line)
        return QRectF(QPointF(o.x, o.y), QPointF(o.x2, o.y2)).normalized();
    return {o.x, o.y, o.width, o.height};
}

int alignmentOf(const LayoutObject& o) {
    const int h = o.align == HAlign::Left     ? Qt::AlignLeft
                  : o.align == HAlign::Center ? Qt::AlignHCenter
                                              : Qt::AlignRight;
    const int v = o.valign == VAlign::Top      ? Qt::AlignTop
                  : o.valign == VAlign::Middle ? Qt::AlignVCenter
                                               : Qt::AlignBottom;
    return h | v | (o.wrap ? Qt::TextWordWrap : 0);
}

QPen thinPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 0, style);
    // A cosmetic pen stays one pixel wide at any zoom.
    pen.setCosmetic(true);
    return pen;
}

// A band's area: white, with the grid.
class BandItem : public QGraphicsRectItem {
public:
    BandItem(const QRectF& rect, double grid) : QGraphicsRectItem(rect), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF area = rect();
        painter->fillRect(area, Qt::white);
        const double step = m_grid * painter->worldTransform().m11() >= 4 ? m_grid : 5 * m_grid;
        painter->setPen(thinPen(QColor(225, 225, 235)));
        for (double x = step; x < area.width(); x += step)
            painter->drawLine(QPointF(area.left() + x, area.top()), QPointF(area.left() + x, area.bottom()));
        for (double y = step; y < area.height(); y += step)
            painter->drawLine(QPointF(area.left(), area.top() + y), QPointF(area.right(), area.top() + y));
        painter->setPen(thinPen(QColor(120, 120, 160)));
        painter->drawRect(area);
    }

private:
    double m_grid;
};

} // namespace

// An object of a band at its place, drawn as the designer shows it: texts with their expressions
// as written, lines, rectangles, and a box with its name for pictures and barcodes.
class ObjectItem : public QGraphicsItem {
public:
    ObjectItem(const ObjectRef& ref, const LayoutObject& object) : m_ref(ref), m_object(object) {
        // Selectable but not movable, since DesignCanvas does the dragging itself in order to snap
        // it to the grid.
        setFlag(ItemIsSelectable);
        // This is the place within the band; showDocument adds the band's own offset.
        setPos(objectRect(object).topLeft());
    }

    const ObjectRef& ref() const { return m_ref; }
    // The object's corner in its band, as the layout has it.
    QPointF corner() const { return objectRect(m_object).topLeft(); }
    // In the item's own coordinates, with the corner at (0, 0) and the stretch of a running resize
    // added to the size.
    QRectF area() const {
        return QRectF(QPointF(), objectRect(m_object).size() + QSizeF(m_stretch.x(), m_stretch.y()));
    }
    void setStretch(QPointF stretch) {
        // The bounding rectangle depends on the stretch, so the scene must be told before it
        // changes; otherwise it would keep using the old area and leave traces on screen.
        prepareGeometryChange();
        m_stretch = stretch;
    }
    bool onHandle(const QPointF& scenePoint) const {
        const QPointF p = mapFromScene(scenePoint);
        const QRectF a = area();
        // The handle shrinks with small objects: a horizontal line, 0 mm high, gets 0.5 mm, which
        // leaves the rest of it for moving.
        const double size = std::min({handleSize, a.width() / 2 + 0.5, a.height() / 2 + 0.5});
        // Tests only the inner sides of the corner, as the caller has already found this item
        // under the point.
        return p.x() >= a.right() - size && p.y() >= a.bottom() - size;
    }

    // The margin gives flat lines an area that can be clicked, because the default shape of an
    // item is this rectangle.
    QRectF boundingRect() const override { return area().adjusted(-0.5, -0.5, 0.5, 0.5); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF a = area();
        switch (m_object.kind) {
        case ObjectKind::Text:
            paintText(painter, a);
            break;
        case ObjectKind::Line: {
            // Both ends are drawn relative to the corner of the normalised rectangle. The stretch
            // is added to the second end, which need not be the lower right one.
            const QRectF whole = objectRect(m_object);
            // At least 0.1 mm, because Qt draws a pen of width 0 as a hairline that ignores the
            // zoom.
            painter->setPen(QPen(Qt::black, std::max(m_object.lineWidth, 0.1)));
            painter->drawLine(QPointF(m_object.x, m_object.y) - whole.topLeft(),
                              QPointF(m_object.x2, m_object.y2) - whole.topLeft() + m_stretch);
            break;
        }
        case ObjectKind::Rect:
            if (!m_object.fill.isEmpty())
                painter->fillRect(a, QColor(m_object.fill));
            painter->setPen(QPen(Qt::black, std::max(m_object.lineWidth, 0.1)));
            painter->drawRect(a);
            break;
        case ObjectKind::Picture:
        case ObjectKind::Barcode:
            paintBox(painter, a);
            break;
        }
        if (isSelected()) {
            painter->setPen(thinPen(QColor(30, 90, 220), Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(a);
            painter->fillRect(QRectF(a.bottomRight() - QPointF(handleSize, handleSize), a.bottomRight()),
                              QColor(30, 90, 220));
        }
    }

private:
    void label(QPainter* painter, const QRectF& a, const QString& text, const FontSpec& spec, int flags) {
        // Text is drawn in hundredths of a millimetre, so that the font has its size in points.
        constexpr double unit = 100;
        // Saved and restored so that the scale does not reach the frame, which the callers draw
        // afterwards in millimetres.
        painter->save();
        painter->scale(1 / unit, 1 / unit);
        QFont font(spec.family);
        // A point is 25.4 / 72 mm, so 10 points are 3.53 mm, or 353 units. Qt refuses a pixel size
        // of 0, hence the minimum of 1.
        font.setPixelSize(std::max(1, int(std::lround(spec.size * 25.4 / 72 * unit))));
        font.setBold(spec.bold);
        font.setItalic(spec.italic);
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(QRectF(a.topLeft() * unit, a.size() * unit), flags, text);
        painter->restore();
    }

    void paintText(QPainter* painter, const QRectF& a) {
        if (!m_object.fill.isEmpty())
            painter->fillRect(a, QColor(m_object.fill));
        label(painter, a, m_object.text, m_object.font, alignmentOf(m_object));
        painter->setPen(m_object.frame ? QPen(Qt::black, std::max(m_object.lineWidth, 0.1))
                                       : thinPen(QColor(200, 200, 200), Qt::DotLine));
        painter->drawRect(a);
    }

    void paintBox(QPainter* painter, const QRectF& a) {
        painter->fillRect(a, QColor(240, 240, 232));
        painter->setPen(thinPen(Qt::darkGray));
        painter->drawRect(a);
        const bool picture = m_object.kind == ObjectKind::Picture;
        const QString what = picture ? QStringLiteral("Imagen") : QStringLiteral("Código de barras");
        // A picture bound to a field shows the field; the file is named only when there is none.
        const QString source = picture ? (m_object.field.isEmpty() ? m_object.file : m_object.field) : m_object.value;
        FontSpec small;
        small.size = 6;
        label(painter, a, what + QLatin1Char('\n') + source, small, Qt::AlignCenter | Qt::TextWordWrap);
    }

    ObjectRef m_ref;
    LayoutObject m_object;
    QPointF m_stretch;
};

DesignCanvas::DesignCanvas(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this)) {
    setObjectName(QStringLiteral("lienzoDiseno"));
    setScene(m_scene);
    setBackgroundBrush(QColor(160, 160, 170));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::RubberBandDrag);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    // Rubber-band and Ctrl selections reach the listeners this way. Code that changes several
    // items blocks the scene's signals and emits selectionEdited once itself.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DesignCanvas::selectionEdited);
    applyZoom();
}

void DesignCanvas::showDocument(const LayoutDocument& document, const std::vector<ObjectRef>& selection,
                                std::optional<BandRef> current) {
    // Clearing the scene would otherwise report a selection change in the middle of the rebuild.
    // The canvas's own signals still go out.
    const QSignalBlocker quiet(m_scene);
    // clear() deletes the items, so the pressed one must be forgotten first; a drag in progress is
    // dropped with it.
    m_pressed = nullptr;
    m_drag = Drag::None;
    m_scene->clear();
    m_bands.clear();
    const PageSetup& page = document.layout().page;
    const QSizeF sheet = page.size();
    // The scene's origin is the corner inside the margins, so bands span the printable width and
    // the paper starts at negative coordinates.
    const double width = sheet.width() - page.marginLeft - page.marginRight;
    double y = 0;
    for (const BandRef& ref : document.bands()) {
        const Band& band = document.band(ref);
        auto* caption = m_scene->addSimpleText(bandCaption(document, ref));
        // The caption keeps its size in pixels whatever the zoom.
        caption->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        caption->setPos(0, y + 0.5);
        caption->setZValue(1);
        // The first band's area starts at 5; if it is 20 mm high it ends at 25, and the next
        // caption starts at 26. The 0.5 mm minimum keeps a band of no height visible.
        const QRectF area(0, y + captionHeight, width, std::max(band.height, 0.5));
        auto* bandItem = new BandItem(area, m_grid);
        m_scene->addItem(bandItem);
        for (int i = 0; i < int(band.objects.size()); ++i) {
            auto* item = new ObjectItem({ref, i}, band.objects[std::size_t(i)]);
            item->setParentItem(bandItem);
            // The band item itself sits at (0, 0) and only its rectangle is displaced, so the
            // object's place needs the area's corner added.
            item->setPos(item->pos() + area.topLeft());
            item->setZValue(2);
        }
        m_bands.push_back({ref, area});
        y = area.bottom() + bandGap;
    }
    // The captions and gaps take room too, so the paper grows beyond the sheet when the stacked
    // bands need it.
    const double height = std::max(sheet.height(), y + page.marginTop + page.marginBottom);
    auto* paper = m_scene->addRect(-page.marginLeft, -page.marginTop, sheet.width(), height, thinPen(Qt::black),
                                   QColor(250, 250, 250));
    // Added last, the paper would otherwise cover the bands.
    paper->setZValue(-1);
    m_scene->setSceneRect(paper->rect().adjusted(-5, -5, 5, 5));
    m_current = current;
    // The current band may not exist in the new document; bandOrigin and the listeners should not
    // be given a stale one.
    if (m_current && std::ranges::none_of(m_bands, [&](const BandPlace& p) { return p.band == *m_current; }))
        m_current.reset();
    setSelection(selection);
    Q_EMIT viewMoved();
}

std::vector<ObjectItem*> DesignCanvas::selectedItems() const {
    std::vector<ObjectItem*> items;
    for (QGraphicsItem* item : m_scene->selectedItems())
        if (auto* o = dynamic_cast<ObjectItem*>(item))
            items.push_back(o);
    // The scene returns selected items in no particular order. Sorting by master, kind, band index
    // and object index makes the result independent of the order of clicks.
    const auto key = [](const ObjectItem* item) {
        const ObjectRef& r = item->ref();
        return std::tuple(r.band.master, int(r.band.kind), r.band.index, r.index);
    };
    std::ranges::sort(items, [&](const ObjectItem* a, const ObjectItem* b) { return key(a) < key(b); });
    return items;
}

std::vector<ObjectRef> DesignCanvas::selection() const {
    std::vector<ObjectRef> refs;
    for (const ObjectItem* item : selectedItems())
        refs.push_back(item->ref());
    return refs;
}

void DesignCanvas::setSelection(const std::vector<ObjectRef>& selection) {
    {
        const QSignalBlocker quiet(m_scene);
        for (QGraphicsItem* item : m_scene->items())
            if (auto* o = dynamic_cast<ObjectItem*>(item))
                o->setSelected(std::ranges::find(selection, o->ref()) != selection.end());
    }
    // An empty selection leaves the current band as it was.
    if (!selection.empty())
        m_current = selection.front().band;
    Q_EMIT selectionEdited();
}

void DesignCanvas::setGrid(double millimetres) {
    // The minimum keeps the division in snapped() and the line loops of BandItem away from a step
    // of zero.
    m_grid = std::max(0.1, millimetres);
    m_scene->update();
}

void DesignCanvas::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    applyZoom();
}

void DesignCanvas::applyZoom() {
    const double scale = pixelsPerMillimetre * m_zoom;
    setTransform(QTransform::fromScale(scale, scale));
    Q_EMIT viewMoved();
}

QPointF DesignCanvas::bandOrigin(const BandRef& band) const {
    for (const BandPlace& p : m_bands)
        if (p.band == band)
            return p.area.topLeft();
    // A band that is not shown gives (0, 0).
    return {};
}

std::vector<DesignCanvas::Span> DesignCanvas::spans() const {
    std::vector<Span> list;
    for (const BandPlace& p : m_bands)
        list.push_back({p.area.top(), p.area.height()});
    return list;
}

ObjectItem* DesignCanvas::objectAt(const QPoint& viewPoint) const {
    // The view lists the topmost item first, so of overlapping objects the one in front is taken;
    // captions and band areas are passed over.
    for (QGraphicsItem* item : items(viewPoint))
        if (auto* o = dynamic_cast<ObjectItem*>(item))
            return o;
    return nullptr;
}

std::optional<BandRef> DesignCanvas::bandAt(const QPointF& scenePoint) const {
    // The caption strip counts as part of its band, while the 1 mm gap between bands belongs to
    // none. The horizontal position does not matter.
    for (const BandPlace& p : m_bands)
        if (scenePoint.y() >= p.area.top() - captionHeight && scenePoint.y() <= p.area.bottom())
            return p.band;
    return std::nullopt;
}

QPointF DesignCanvas::snapped(QPointF delta) const {
    // The pressed object's corner lands on the grid; the others keep their distance to it.
    const QPointF corner = m_pressed->corner();
    // `end` is where the dragged corner would land. In a resize area() already includes the last
    // stretch, so m_delta is taken off to get back to the original size. With a 1 mm grid, a
    // corner at 12.3 moved by 4.4 would land at 16.7, goes to 17, and the result is 4.7.
    const QPointF end =
        (m_drag == Drag::Resize ? corner + QPointF(m_pressed->area().width(), m_pressed->area().height()) - m_delta
                                : corner) +
        delta;
    const QPointF onGrid(std::round(end.x() / m_grid) * m_grid, std::round(end.y() / m_grid) * m_grid);
    return delta + onGrid - end;
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    // Other mouse buttons are treated as a press outside objects.
    ObjectItem* item = event->button() == Qt::LeftButton ? objectAt(event->pos()) : nullptr;
    if (!item) {
        const std::optional<BandRef> band = bandAt(mapToScene(event->pos()));
        if (band)
            m_current = band;
        // The base class clears the selection and starts the rubber band where that applies.
        QGraphicsView::mousePressEvent(event);
        // Emitted even if the selection is the same, because the current band may have changed.
        Q_EMIT selectionEdited();
        return;
    }
    // Ctrl only toggles the object; no drag starts, and the scene's own signal reports the change.
    if (event->modifiers() & Qt::ControlModifier) {
        item->setSelected(!item->isSelected());
        return;
    }
    // Pressing an object that is already selected keeps the whole selection, so that several can
    // be dragged together.
    if (!item->isSelected()) {
        const QSignalBlocker quiet(m_scene);
        m_scene->clearSelection();
        item->setSelected(true);
    }
    m_current = item->ref().band;
    // Listeners must not rebuild the scene on this signal, since `item` is still used below.
    Q_EMIT selectionEdited();
    m_pressed = item;
    m_pressPoint = mapToScene(event->pos());
    m_drag = item->onHandle(m_pressPoint) ? Drag::Resize : Drag::Move;
    // snapped() and dragTo() both subtract the previous delta, so it has to start at zero.
    m_delta = {};
}

void DesignCanvas::dragTo(const QPointF& scenePoint) {
    // Measured from the press point and not from the last move, so rounding to the grid does not
    // add up over a drag.
    const QPointF delta = snapped(scenePoint - m_pressPoint);
    for (ObjectItem* item : selectedItems()) {
        if (m_drag == Drag::Move)
            item->setPos(item->pos() - m_delta + delta);
        else
            item->setStretch(delta);
    }
    m_delta = delta;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    dragTo(mapToScene(event->pos()));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    dragTo(mapToScene(event->pos()));
    // The drag state is copied and cleared before the signal goes out, because a listener may call
    // showDocument, which deletes the items.
    const Drag drag = m_drag;
    const QPointF delta = m_delta;
    m_drag = Drag::None;
    m_pressed = nullptr;
    // A zero delta asks for no change.
    if (delta.isNull())
        return;
    if (drag == Drag::Move)
        Q_EMIT moveAsked(delta);
    else
        Q_EMIT resizeAsked(delta);
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-m_grid, 0};
        break;
    case Qt::Key_Right:
        step = {m_grid, 0};
        break;
    case Qt::Key_Up:
        step = {0, -m_grid};
        break;
    case Qt::Key_Down:
        step = {0, m_grid};
        break;
    case Qt::Key_Delete:
        // Sent whether or not something is selected; the receiver has to cope with an empty
        // selection.
        Q_EMIT deleteAsked();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // With nothing selected the arrow keys do nothing, and they do not scroll the view either.
    if (selection().empty())
        return;
    // Shift with an arrow changes the size instead of the place. The step is one grid width
    // without snapping: on a 1 mm grid an object at 12.3 goes to 13.3.
    if (event->modifiers() & Qt::ShiftModifier)
        Q_EMIT resizeAsked(step);
    else
        Q_EMIT moveAsked(step);
}

void DesignCanvas::scrollContentsBy(int dx, int dy) {
    // The base class scrolls first, so that listeners of viewMoved read the new position.
    QGraphicsView::scrollContentsBy(dx, dy);
    Q_EMIT viewMoved();
}

} // namespace report::designer
