#include "window/live_diagram.h"

#include <QPainter>
#include <QPainterPath>

namespace relcam {

namespace {

QColor ColourOf(const Rgb& ink) {
    return QColor(ink.r, ink.g, ink.b);
}

QPolygonF PolygonOf(const std::vector<double>& points) {
    QPolygonF polygon;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        polygon << QPointF(points[i], points[i + 1]);
    }
    return polygon;
}

void PaintPath(QPainter& painter, const DrawnPath& path) {
    const QPolygonF polygon = PolygonOf(path.points);
    if (path.fill > 0) {
        QColor colour = ColourOf(path.ink);
        colour.setAlphaF(static_cast<float>(path.fill));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(polygon);
        return;
    }
    QPen pen(ColourOf(path.ink), path.width);
    if (path.dashed) {
        // The SVG file's 6,4 pixels, in units of the pen's width.
        pen.setDashPattern({6 / path.width, 4 / path.width});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polygon);
}

}  // namespace

void PaintDiagram(QPainter& painter, const DiagramDrawing& g) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, g.width, g.height), Qt::white);
    painter.save();
    painter.setClipRect(QRectF(g.plotLeft, g.plotTop, g.plotWidth, g.plotHeight));
    for (const DrawnPath& path : g.paths) {
        PaintPath(painter, path);
    }
    painter.setPen(Qt::NoPen);
    for (const DrawnDot& dot : g.dots) {
        painter.setBrush(ColourOf(dot.ink));
        painter.drawEllipse(QPointF(dot.x, dot.y), dot.radius, dot.radius);
    }
    painter.restore();
    for (const DrawnPath& path : g.frame) {
        PaintPath(painter, path);
    }
    for (const DrawnText& t : g.texts) {
        QFont font = painter.font();
        font.setPixelSize(static_cast<int>(t.size));
        font.setBold(t.bold);
        painter.setFont(font);
        painter.setPen(ColourOf(t.ink));
        const QString text = QString::fromStdString(t.text);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        const double shift = t.anchor == TextAnchor::Start    ? 0
                             : t.anchor == TextAnchor::Middle ? -width / 2
                                                              : -width;
        painter.save();
        painter.translate(t.x, t.y);
        if (t.vertical) {
            painter.rotate(-90);
        }
        painter.drawText(QPointF(shift, 0), text);
        painter.restore();
    }
    painter.restore();
}

LiveDiagram::LiveDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("diagram-view"));
    setMinimumSize(320, 320);
}

void LiveDiagram::SetDiagram(Diagram diagram) {
    diagram_ = std::move(diagram);
    empty_ = false;
    update();
}

void LiveDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (empty_) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    PaintDiagram(painter, DrawDiagram(diagram_, width(), height()));
}

}  // namespace relcam
