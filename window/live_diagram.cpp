/*
 * Paints a laid-out diagram drawing with QPainter and hosts it in a widget that rebuilds the
 * diagram only when needed. PaintDiagram fills the whole drawing white, draws the paths and dots
 * clipped to the plot rectangle, then draws the frame paths and the texts without a clip.
 * LiveDiagram::Changed only marks the diagram stale and schedules a paint. paintEvent goes through
 * Shown, which calls source once per stale period, so several Changed calls before a paint cost
 * one rebuild.
 */
#include "window/live_diagram.h"

#include <QPainter>
#include <QPainterPath>

namespace relcam {

namespace {

QColor ColourOf(const Rgb& ink) {
    return QColor(ink.r, ink.g, ink.b);
}

// Reads the flat list as x,y pairs: {1,2,3,4,5} gives (1,2) and (3,4), and a trailing odd value is
// dropped.
QPolygonF PolygonOf(const std::vector<double>& points) {
    QPolygonF polygon;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        polygon << QPointF(points[i], points[i + 1]);
    }
    return polygon;
}

void PaintPath(QPainter& painter, const DrawnPath& path) {
    const QPolygonF polygon = PolygonOf(path.points);
    // A positive fill makes the path a translucent band whose alpha is the fill (0.3 gives 30%
    // opacity); antialiasing is switched back on before returning because PaintDiagram relies on
    // it for everything else.
    if (path.fill > 0) {
        QColor colour = ColourOf(path.ink);
        colour.setAlphaF(static_cast<float>(path.fill));
        // The bands are light fills under the lines: their edges need no smoothing.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(polygon);
        painter.setRenderHint(QPainter::Antialiasing, true);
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
    // This inner save holds the clip only for the plot's paths and dots; its restore lets the
    // frame and the texts reach the margins.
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
    // One font per size and weight; each text placed by its anchor, measured by the painter.
    QFont font = painter.font();
    // Starting at size zero forces the first text to set its font; later texts change it only when
    // their size or weight differs from the text before.
    double fontSize = 0;
    bool fontBold = false;
    for (const DrawnText& t : g.texts) {
        if (t.size != fontSize || t.bold != fontBold) {
            fontSize = t.size;
            fontBold = t.bold;
            font.setPixelSize(static_cast<int>(t.size));
            font.setBold(t.bold);
            painter.setFont(font);
        }
        painter.setPen(ColourOf(t.ink));
        const QString text = QString::fromStdString(t.text);
        constexpr double Wide = 2000;  // room for any label on either side of its anchor
        const Qt::Alignment along = t.anchor == TextAnchor::Start    ? Qt::AlignLeft
                                    : t.anchor == TextAnchor::Middle ? Qt::AlignHCenter
                                                                     : Qt::AlignRight;
        // The box is Wide pixels long and placed so that its left edge, centre or right edge lies
        // on the anchor; for Middle it runs from -1000 to 1000, so AlignBottom with the matching
        // horizontal alignment lands the text there.
        const double left = t.anchor == TextAnchor::Start    ? 0
                            : t.anchor == TextAnchor::Middle ? -Wide / 2
                                                             : -Wide;
        // The baseline at the point: the text's box ends its descent below it.
        const double descent = painter.fontMetrics().descent();
        const QRectF box(left, -2 * t.size, Wide, 2 * t.size + descent);
        if (t.vertical) {
            painter.save();
            painter.translate(t.x, t.y);
            painter.rotate(-90);
            painter.drawText(box, along | Qt::AlignBottom, text);
            painter.restore();
        } else {
            painter.drawText(box.translated(t.x, t.y), along | Qt::AlignBottom, text);
        }
    }
    painter.restore();
}

LiveDiagram::LiveDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("diagram-view"));
    setMinimumSize(320, 320);
}

void LiveDiagram::Changed() {
    stale_ = true;
    update();
}

// Const but caching, it writes the mutable diagram_ and stale_; without a source it returns
// whatever diagram_ last held.
const Diagram& LiveDiagram::Shown() const {
    if (stale_ && source) {
        diagram_ = source();
        stale_ = false;
    }
    return diagram_;
}

void LiveDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!source) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    PaintDiagram(painter, DrawDiagram(Shown(), width(), height()));
}

}  // namespace relcam
