// The diagram laid out in pixels, and written as SVG and as JSON.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "live/controls.h"
#include "live/diagram.h"

namespace relcam {

namespace {

// Sizes in pixels: text rows step down by LineHeight, and the margins leave room left of the plot
// for the ct ticks' metres and below it for the x ticks' metres and the x axis's name.
constexpr double FontSize = 11, TitleSize = 13, Gap = 4, LineHeight = 14;
constexpr double MarginLeft = 58, MarginRight = 14, MarginBottom = 38;
constexpr double ThinLine = 1, ThickLine = 2.5, DotRadius = 3.5, MarkRadius = 2;
// BandOpacity is the fill opacity of a word's band; SampleWidth is the length of the line sample
// in front of each legend entry.
constexpr double BandOpacity = 0.22, SampleWidth = 22;

// The inks array holds one colour per DiagramInk, so any ink short of Count indexes it directly.
const Rgb& InkOf(const Diagram& d, DiagramInk ink) {
    return d.inks[static_cast<std::size_t>(ink)];
}

// About how wide a text is drawn: most letters of a sans-serif font take 0.6 of its size.
double TextWidth(std::string_view text, double size) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point
    // counts once: "−3" is four bytes but two characters, 2 × 0.6 × 11 = 13.2 px.
    double characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80;  // UTF-8 code points
    }
    return characters * 0.6 * size;
}

// %.10g drops trailing zeros and the point (1500 gives "1500", 0.25 gives "0.25"); a leading ASCII
// minus is then swapped for the typographic minus sign.
std::string TickText(double metres) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", metres);
    std::string text = buffer;
    if (text[0] == '-') {
        text.replace(0, 1, "−");
    }
    return text;
}

}  // namespace

// The legend is worked out first because its row count sets where the plot begins; then the plot,
// title and notes, bands, lines, labels, dots, legend and border follow in that order.
DiagramDrawing DrawDiagram(const Diagram& d, int width, int height) {
    DiagramDrawing out;
    out.width = width;
    out.height = height;
    const Rgb black = InkOf(d, DiagramInk::Black);

    // The legend's lines, each text once, in one column or, where there is room, two.
    std::vector<const DiagramLine*> legend;
    // A line joins the legend only if its label is non-empty and no earlier entry has the same
    // text, so the first such line's ink, thickness and dash stand for all lines sharing that
    // label.
    for (const DiagramLine& line : d.lines) {
        const bool known = std::any_of(legend.begin(), legend.end(), [&](const DiagramLine* l) {
            return l->label == line.label;
        });
        if (!line.label.empty() && !known) {
            legend.push_back(&line);
        }
    }
    // Two legend columns from 560 px wide, otherwise one.
    const std::size_t columns = width >= 560 ? 2 : 1;
    const double columnWidth = (width - 2 * Gap) / static_cast<double>(columns);
    // The legend starts under the title and the notes; the last note's baseline lies exactly at
    // legendTop.
    const double legendTop = Gap + TitleSize + LineHeight * static_cast<double>(d.notes.size());
    // Rounds up: 5 entries in 2 columns take 3 rows.
    const std::size_t legendRows = (legend.size() + columns - 1) / columns;

    // The plot: the room left by the texts, the window in it at one scale, centred across.
    const double top = legendTop + LineHeight * static_cast<double>(legendRows) + 2 * Gap;
    // Clamped to 10 px so a tiny view still gives a positive scale.
    const double roomWidth = std::max(10.0, width - MarginLeft - MarginRight);
    const double roomHeight = std::max(10.0, height - top - MarginBottom);
    const double spanX = d.right - d.left, spanCt = d.top - d.bottom;
    // One scale across and up keeps light at 45 degrees: room 500 × 300 px for a window 100 m × 50
    // m gives min(5, 6) = 5 px/m and a plot of 500 × 250 px.
    const double scale = std::min(roomWidth / spanX, roomHeight / spanCt);
    out.plotWidth = spanX * scale;
    out.plotHeight = spanCt * scale;
    // Only the horizontal slack is split evenly; vertical slack stays under the plot.
    out.plotLeft = MarginLeft + (roomWidth - out.plotWidth) / 2;
    out.plotTop = top;  // under the legend; room to spare stays below
    const auto X = [&](double x) { return out.plotLeft + (x - d.left) * scale; };
    // ct grows upwards but pixel y grows downwards, so Y measures down from the window's top.
    const auto Y = [&](double ct) { return out.plotTop + (d.top - ct) * scale; };

    // The title's baseline sits one title size below the top gap, and each note's baseline is one
    // LineHeight below the one before.
    out.texts.push_back({Gap, Gap + TitleSize, d.title, black, TitleSize, true});
    for (std::size_t i = 0; i < d.notes.size(); ++i) {
        out.texts.push_back({Gap, Gap + TitleSize + LineHeight * static_cast<double>(i + 1),
                             d.notes[i], black, FontSize});
    }

    // Bands go into paths before the lines so the lines are drawn over them; the non-zero fill
    // makes each band a filled polygon with no stroke.
    for (const DiagramBand& band : d.bands) {
        DrawnPath path{{}, InkOf(d, band.ink), 0, false, BandOpacity};
        for (const DiagramPoint& p : band.outline) {
            path.points.insert(path.points.end(), {X(p.x), Y(p.ct)});
        }
        out.paths.push_back(std::move(path));
    }
    for (const DiagramLine& line : d.lines) {
        DrawnPath path{{}, InkOf(d, line.ink), line.thick ? ThickLine : ThinLine, line.dashed};
        for (const DiagramPoint& p : line.points) {
            path.points.insert(path.points.end(), {X(p.x), Y(p.ct)});
        }
        out.paths.push_back(std::move(path));
    }
    // The events' labels beside them, none over another: the probe's first, then the light's.
    std::vector<std::array<double, 4>> taken;  // left, top, right, bottom
    // A label's baseline sits Gap above the dot, or FontSize + Gap below it when below is set. The
    // box spans from FontSize above the baseline to 2 px under it, starting or ending Gap beside
    // the dot. A label whose box overlaps any box already placed is dropped, so labels placed
    // earlier win.
    const auto label = [&](const DiagramDot& dot) {
        const double x = X(dot.at.x), y = Y(dot.at.ct) + (dot.below ? FontSize + Gap : -Gap);
        const double width = TextWidth(dot.label, FontSize);
        const bool right = dot.side == LabelSide::Right;
        const std::array<double, 4> box{right ? x + Gap : x - Gap - width, y - FontSize,
                                        right ? x + Gap + width : x - Gap, y + 2};
        for (const auto& other : taken) {
            // Strict comparisons: boxes that only touch along an edge both stay.
            if (box[0] < other[2] && other[0] < box[2] && box[1] < other[3] && other[1] < box[3]) {
                return;
            }
        }
        taken.push_back(box);
        out.texts.push_back({right ? x + Gap : x - Gap, y, dot.label, InkOf(d, dot.ink), FontSize,
                             false, right ? TextAnchor::Start : TextAnchor::End});
    };
    // This order gives the probe's labels first claim, then the events', then the scale marks';
    // labels of dots with any other role are never drawn.
    for (const DiagramRole role :
         {DiagramRole::Probe, DiagramRole::Event, DiagramRole::Calibration}) {
        for (const DiagramDot& dot : d.dots) {
            if (dot.role == role && !dot.label.empty()) {
                label(dot);
            }
        }
    }
    // Every dot is drawn whether or not its label found room; scale marks get the smaller radius.
    for (const DiagramDot& dot : d.dots) {
        out.dots.push_back(
            {X(dot.at.x), Y(dot.at.ct), dot.small ? MarkRadius : DotRadius, InkOf(d, dot.ink)});
    }

    // The legend: what each line is, once, in columns under the notes.
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Entries fill each row left to right: the entry's column is i % columns and its row is i
        // / columns.
        const DiagramLine& line = *legend[i];
        const double x = Gap + static_cast<double>(i % columns) * columnWidth;
        // Row 0's baseline is one LineHeight under legendTop, so it sits just below the last note.
        const double y = legendTop + LineHeight * static_cast<double>(i / columns) + LineHeight;
        // The sample goes into frame, outside the plot's clip, and sits about a third of the font
        // size above the baseline so that it lines up with the middle of the letters.
        out.frame.push_back({{x, y - FontSize / 3, x + SampleWidth, y - FontSize / 3},
                             InkOf(d, line.ink),
                             line.thick ? ThickLine : ThinLine,
                             line.dashed});
        out.texts.push_back({x + SampleWidth + Gap, y, line.label, InkOf(d, line.ink), FontSize});
    }

    // The border with its ticks and their metres, and the axes' names.
    const double left = out.plotLeft, right = left + out.plotWidth;
    const double upper = out.plotTop, lower = upper + out.plotHeight;
    // Five points, the last repeating the first, close the border as a polyline.
    out.frame.push_back(
        {{left, upper, right, upper, right, lower, left, lower, left, upper}, black, ThinLine});
    // Each x tick is a 4 px stroke below the border, with its metres centred under it.
    for (const double t : d.xTicks) {
        out.frame.push_back({{X(t), lower, X(t), lower + 4}, black, ThinLine});
        out.texts.push_back(
            {X(t), lower + 6 + FontSize, TickText(t), black, FontSize, false, TextAnchor::Middle});
    }
    // Each ct tick is a 4 px stroke left of the border; its metres end 6 px further left and are
    // shifted down a third of the font size so they centre on the tick.
    for (const double t : d.ctTicks) {
        out.frame.push_back({{left - 4, Y(t), left, Y(t)}, black, ThinLine});
        out.texts.push_back(
            {left - 6, Y(t) + FontSize / 3, TickText(t), black, FontSize, false, TextAnchor::End});
    }
    // The x axis's name goes under the tick metres; the ct axis's name is centred on the plot's
    // height near the left edge and turned upright.
    out.texts.push_back({(left + right) / 2, lower + 8 + 2 * FontSize, d.xAxis, black, FontSize,
                         false, TextAnchor::Middle});
    out.texts.push_back({Gap + FontSize, (upper + lower) / 2, d.ctAxis, black, FontSize, false,
                         TextAnchor::Middle, true});
    return out;
}

namespace {

// A pixel coordinate with one decimal, appended.
void AppendPx(std::string& out, double value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f", value);
    // A negative snprintf result (a failed write) appends nothing.
    out.append(buffer, static_cast<std::size_t>(std::max(0, length)));
}

std::string Px(double value) {
    std::string out;
    AppendPx(out, value);
    return out;
}

std::string Hex(const Rgb& c) {
    char buffer[8];
    // "#rrggbb" is seven characters plus the terminator, which fills the buffer exactly.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

// Escapes the XML specials in text content; other bytes, UTF-8 included, pass through as they are
// into the UTF-8 document.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PathSvg(const DrawnPath& p) {
    std::string points;
    for (std::size_t i = 0; i + 1 < p.points.size(); i += 2) {
        if (i != 0) {
            points += ' ';
        }
        AppendPx(points, p.points[i]);
        points += ',';
        AppendPx(points, p.points[i + 1]);
    }
    if (p.fill > 0) {
        return "<polygon points=\"" + points + "\" fill=\"" + Hex(p.ink) + "\" fill-opacity=\"" +
               Px(p.fill) + "\" stroke=\"none\"/>\n";
    }
    return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + Hex(p.ink) +
           "\" stroke-width=\"" + Px(p.width) + "\"" +
           (p.dashed ? " stroke-dasharray=\"6,4\"" : "") + "/>\n";
}

const char* AnchorName(TextAnchor anchor) {
    // The same names serve as SVG text-anchor values and as the JSON anchor strings.
    return anchor == TextAnchor::Start ? "start" : anchor == TextAnchor::Middle ? "middle" : "end";
}

}  // namespace

// After a white background, the bands, lines and dots go inside a group clipped to the plot's
// rectangle. Frame paths and texts follow outside it, unclipped. Later elements paint over earlier
// ones.
std::string DiagramSvg(const DiagramDrawing& g) {
    const std::string w = std::to_string(g.width), h = std::to_string(g.height);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
        "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n"
        "<rect width=\"" +
        w + "\" height=\"" + h +
        "\" fill=\"white\"/>\n"
        "<clipPath id=\"plot\"><rect x=\"" +
        Px(g.plotLeft) + "\" y=\"" + Px(g.plotTop) + "\" width=\"" + Px(g.plotWidth) +
        "\" height=\"" + Px(g.plotHeight) + "\"/></clipPath>\n<g clip-path=\"url(#plot)\">\n";
    for (const DrawnPath& p : g.paths) {
        svg += PathSvg(p);
    }
    for (const DrawnDot& dot : g.dots) {
        svg += "<circle cx=\"" + Px(dot.x) + "\" cy=\"" + Px(dot.y) + "\" r=\"" + Px(dot.radius) +
               "\" fill=\"" + Hex(dot.ink) + "\"/>\n";
    }
    svg += "</g>\n";
    for (const DrawnPath& p : g.frame) {
        svg += PathSvg(p);
    }
    // rotate(-90 x y) turns a vertical text a quarter to the left about its own anchor point.
    for (const DrawnText& t : g.texts) {
        svg += "<text x=\"" + Px(t.x) + "\" y=\"" + Px(t.y) + "\" font-size=\"" + Px(t.size) +
               "\" fill=\"" + Hex(t.ink) + "\" text-anchor=\"" + AnchorName(t.anchor) + "\"" +
               (t.bold ? " font-weight=\"bold\"" : "") +
               (t.vertical ? " transform=\"rotate(-90 " + Px(t.x) + " " + Px(t.y) + ")\"" : "") +
               ">" + Escaped(t.text) + "</text>\n";
    }
    return svg + "</svg>\n";
}

namespace {

// The points stay one flat list x0, y0, x1, y1, ...; a fill of 0 marks a plain line for the
// canvas.
void AppendPathJson(std::string& json, const DrawnPath& p) {
    json += "{\"points\":[";
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        if (i != 0) {
            json += ',';
        }
        AppendPx(json, p.points[i]);
    }
    json += "],\"ink\":\"" + Hex(p.ink) + "\",\"width\":" + Px(p.width) +
            ",\"dashed\":" + (p.dashed ? "true" : "false") + ",\"fill\":" + Px(p.fill) + "}";
}

// The paths as a JSON list's items, comma-separated.
void AppendPathsJson(std::string& json, const std::vector<DrawnPath>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i != 0) {
            json += ',';
        }
        AppendPathJson(json, paths[i]);
    }
}

}  // namespace

// Keys mirror DiagramDrawing; the plot is [left, top, width, height]. Texts are quoted with
// JsonQuoted. The reserve is made after the head is built, so the head is kept and the path and
// text lists can grow without repeated reallocation.
std::string DiagramJson(const DiagramDrawing& g) {
    std::string json = "{\"width\":" + std::to_string(g.width) +
                       ",\"height\":" + std::to_string(g.height) + ",\"plot\":[" + Px(g.plotLeft) +
                       "," + Px(g.plotTop) + "," + Px(g.plotWidth) + "," + Px(g.plotHeight) +
                       "],\"paths\":[";
    json.reserve(64 * 1024);
    AppendPathsJson(json, g.paths);
    json += "],\"dots\":[";
    for (std::size_t i = 0; i < g.dots.size(); ++i) {
        const DrawnDot& dot = g.dots[i];
        json += std::string(i == 0 ? "" : ",") + "{\"x\":" + Px(dot.x) + ",\"y\":" + Px(dot.y) +
                ",\"radius\":" + Px(dot.radius) + ",\"ink\":\"" + Hex(dot.ink) + "\"}";
    }
    json += "],\"frame\":[";
    AppendPathsJson(json, g.frame);
    json += "],\"texts\":[";
    for (std::size_t i = 0; i < g.texts.size(); ++i) {
        const DrawnText& t = g.texts[i];
        json += std::string(i == 0 ? "" : ",") + "{\"x\":" + Px(t.x) + ",\"y\":" + Px(t.y) +
                ",\"text\":" + JsonQuoted(t.text) + ",\"ink\":\"" + Hex(t.ink) +
                "\",\"size\":" + Px(t.size) + ",\"bold\":" + (t.bold ? "true" : "false") +
                ",\"anchor\":\"" + AnchorName(t.anchor) +
                "\",\"vertical\":" + (t.vertical ? "true" : "false") + "}";
    }
    // Closes the texts list and the object.
    return json + "]}";
}

}  // namespace relcam
