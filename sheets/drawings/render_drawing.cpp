// Renders a line drawing once, at build time, to the picture the sheets
// show:  suntab-render-drawing IN.svg OUT.pixels
// The picture has the drawing's own pixel size (its viewBox) on white, and
// is stored as the pixels a sheet paints (sheets/drawingpixels.h), so a sheet
// neither parses the source nor decodes or converts an image while it opens.
//
// The drawings are hard-edged line art: every pixel is one of the colours
// the source names, with no smoothing. An SVG renderer smooths every edge,
// so this reads the small part of SVG the drawings use and paints it itself
// with smoothing off:
//   - elements svg (its viewBox "0 0 W H" is the picture's size), g, rect,
//     line, polyline, polygon, circle and path (commands M L H V C S Q T Z,
//     absolute or relative);
//   - attributes fill, stroke, stroke-width (1 only: every line is one pixel
//     wide), stroke-linecap (butt or square) and stroke-dasharray, set on a
//     shape or inherited from its groups, with SVG's defaults (fill black,
//     no stroke, butt caps).
// Anything else stops the build with a message naming the line, so a source
// never shows other than it is drawn.
//
// How the pixels follow from the coordinates (pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1); its centre is (i + 0.5, j + 0.5)):
//   - A fill paints the pixels whose centres lie inside the shape.
//   - A straight stroke is a one-pixel line: along its longer axis it takes
//     every pixel whose centre lies between its ends, both ends included, and
//     across that axis the pixel the line passes through there. A square cap
//     reaches half a pixel further at each end of an open path. So, with the
//     square caps the sources use, a line from x 46.5 to x 110.5 covers
//     pixels 46 to 110 and ends exactly on them, as an SVG viewer shows it.
//   - A curve (a circle, a fillet, a break line) covers the pixels it passes
//     through, thinned to a line one pixel wide.
//   - Dashes count in pixels along the line; dashed lines have butt caps.
// So a line at a half-pixel coordinate (y 14.5) lies on pixel row 14, and a
// shape both filled and stroked in one colour (the arrowheads) is solid out
// to the pixels of its corners.
#include "sheets/drawingpixels.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QLineF>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

struct Failure
{
    QString message;
};

[[noreturn]] void fail(const QXmlStreamReader &xml, const QString &what)
{
    throw Failure{QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(what)};
}

// The paint of one shape: its own attributes over those of its groups.
struct Style
{
    std::optional<QColor> fill = QColor(Qt::black);
    std::optional<QColor> stroke;
    Qt::PenCapStyle cap = Qt::FlatCap;
    QList<qreal> dashes;
};

QList<qreal> numbers(const QXmlStreamReader &xml, const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(R"([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)"));
    static const QRegularExpression separators(QStringLiteral(R"([\s,]*)"));
    QList<qreal> values;
    qsizetype at = 0;
    while (true) {
        at = separators.match(text, at, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption)
                 .capturedEnd();
        if (at >= text.size())
            return values;
        const auto match = number.match(text, at, QRegularExpression::NormalMatch,
                                            QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            fail(xml, QStringLiteral("not a number: \"%1\"").arg(text.mid(at, 12)));
        values.append(match.captured().toDouble());
        at = match.capturedEnd();
    }
}

qreal number(const QXmlStreamReader &xml, const QString &name)
{
    const QList<qreal> values = numbers(xml, xml.attributes().value(name).toString());
    if (values.size() != 1)
        fail(xml, QStringLiteral("%1 must be one number").arg(name));
    return values.first();
}

std::optional<QColor> paint(const QXmlStreamReader &xml, QStringView text)
{
    if (text == u"none")
        return std::nullopt;
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid() || colour.alpha() != 255)
        fail(xml, QStringLiteral("not an opaque colour: \"%1\"").arg(text));
    return colour;
}

// Applies the style attributes of the element at `xml` to `style`; the
// element's geometry attributes are named in `geometry`.
void applyStyle(const QXmlStreamReader &xml, Style &style, const QSet<QString> &geometry)
{
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        const QString name = attribute.qualifiedName().toString();
        const QStringView value = attribute.value();
        if (geometry.contains(name) || name.startsWith(QLatin1String("xmlns")))
            continue;
        if (name == QLatin1String("fill")) {
            style.fill = paint(xml, value);
        } else if (name == QLatin1String("stroke")) {
            style.stroke = paint(xml, value);
        } else if (name == QLatin1String("stroke-width")) {
            if (numbers(xml, value.toString()) != QList<qreal>{1})
                fail(xml, QStringLiteral("lines are one pixel wide: stroke-width=\"1\""));
        } else if (name == QLatin1String("stroke-linecap")) {
            if (value == u"butt")
                style.cap = Qt::FlatCap;
            else if (value == u"square")
                style.cap = Qt::SquareCap;
            else
                fail(xml, QStringLiteral("stroke-linecap is butt or square"));
        } else if (name == QLatin1String("stroke-dasharray")) {
            style.dashes = value == u"none" ? QList<qreal>{} : numbers(xml, value.toString());
            if (style.dashes.size() % 2)
                style.dashes += style.dashes;
            for (qreal dash : std::as_const(style.dashes))
                if (dash <= 0)
                    fail(xml, QStringLiteral("dashes and gaps are at least a pixel"));
        } else {
            fail(xml, QStringLiteral("attribute \"%1\" is not drawn").arg(name));
        }
    }
    if (!style.dashes.isEmpty() && style.cap != Qt::FlatCap)
        fail(xml, QStringLiteral("dashed lines have butt caps: stroke-linecap=\"butt\""));
}

QPainterPath pointsPath(const QXmlStreamReader &xml, bool closed)
{
    const QList<qreal> v = numbers(xml, xml.attributes().value(QLatin1String("points")).toString());
    if (v.size() < 4 || v.size() % 2)
        fail(xml, QStringLiteral("points must be pairs of numbers"));
    QPainterPath path(QPointF(v[0], v[1]));
    for (qsizetype i = 2; i < v.size(); i += 2)
        path.lineTo(v[i], v[i + 1]);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath pathData(const QXmlStreamReader &xml)
{
    const QString d = xml.attributes().value(QLatin1String("d")).toString();
    static const QRegularExpression pieces(QStringLiteral(R"(([A-Za-z])([^A-Za-z]*))"));
    QPainterPath path;
    QPointF current, start, control; // control: the last curve's second control point
    QChar last;
    qsizetype covered = 0;
    for (const QRegularExpressionMatch &piece : pieces.globalMatch(d)) {
        if (!d.mid(covered, piece.capturedStart() - covered).trimmed().isEmpty())
            fail(xml, QStringLiteral("path data must start with a command"));
        covered = piece.capturedEnd();
        const QChar command = piece.captured(1).at(0);
        const bool relative = command.isLower();
        const char c = command.toUpper().toLatin1();
        const QList<qreal> v = numbers(xml, piece.captured(2));
        const auto point = [&](qsizetype i) {
            return relative ? current + QPointF(v[i], v[i + 1]) : QPointF(v[i], v[i + 1]);
        };
        const auto needs = [&](qsizetype n) {
            if (n == 0 ? !v.isEmpty() : v.isEmpty() || v.size() % n)
                fail(xml, QStringLiteral("path command %1 takes %2 numbers at a time")
                              .arg(command).arg(n));
        };
        const bool curveBefore = QStringLiteral("CcSsQqTt").contains(last);
        switch (c) {
        case 'M':
            needs(2);
            current = start = point(0);
            path.moveTo(current);
            for (qsizetype i = 2; i < v.size(); i += 2)
                path.lineTo(current = point(i));
            break;
        case 'L':
            needs(2);
            for (qsizetype i = 0; i < v.size(); i += 2)
                path.lineTo(current = point(i));
            break;
        case 'H':
            needs(1);
            for (qreal x : v)
                path.lineTo(current = QPointF(relative ? current.x() + x : x, current.y()));
            break;
        case 'V':
            needs(1);
            for (qreal y : v)
                path.lineTo(current = QPointF(current.x(), relative ? current.y() + y : y));
            break;
        case 'C':
            needs(6);
            for (qsizetype i = 0; i < v.size(); i += 6) {
                const QPointF c1 = point(i), c2 = point(i + 2), end = point(i + 4);
                path.cubicTo(c1, c2, end);
                control = c2;
                current = end;
            }
            break;
        case 'S':
            needs(4);
            for (qsizetype i = 0; i < v.size(); i += 4) {
                const QPointF c1 = curveBefore || i ? 2 * current - control : current;
                const QPointF c2 = point(i), end = point(i + 2);
                path.cubicTo(c1, c2, end);
                control = c2;
                current = end;
            }
            break;
        case 'Q':
            needs(4);
            for (qsizetype i = 0; i < v.size(); i += 4) {
                const QPointF c1 = point(i), end = point(i + 2);
                path.quadTo(c1, end);
                control = c1;
                current = end;
            }
            break;
        case 'T':
            needs(2);
            for (qsizetype i = 0; i < v.size(); i += 2) {
                const QPointF c1 = curveBefore || i ? 2 * current - control : current;
                const QPointF end = point(i);
                path.quadTo(c1, end);
                control = c1;
                current = end;
            }
            break;
        case 'Z':
            needs(0);
            path.closeSubpath();
            current = start;
            break;
        default:
            fail(xml, QStringLiteral("path command %1 is not drawn").arg(command));
        }
        last = command;
    }
    if (!d.mid(covered).trimmed().isEmpty() || path.isEmpty())
        fail(xml, QStringLiteral("path data is not drawn"));
    return path;
}

// A shape as the strokes and fills follow it: its subpaths, each a run of
// points; a curve is sampled densely into the run, its samples marked.
struct Run
{
    QList<QPointF> points;
    QList<bool> sampled; // points[i] lies inside a curve, not at a corner
    bool closed = false;
};

QPointF cubicAt(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, qreal t)
{
    const qreal u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

QList<Run> runs(const QPainterPath &path)
{
    QList<Run> result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            result.append(Run{{QPointF(e)}, {false}});
        } else if (e.isLineTo()) {
            result.last().points.append(QPointF(e));
            result.last().sampled.append(false);
        } else if (e.isCurveTo()) {
            const QPointF p0 = result.last().points.last(), p1 = e,
                          p2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
            i += 2;
            // Two curves meet smoothly: one run of samples.
            if (i > 2 && path.elementAt(i - 3).type == QPainterPath::CurveToDataElement)
                result.last().sampled.last() = true;
            // Samples a quarter of a pixel apart at most.
            const qreal reach = QLineF(p0, p1).length() + QLineF(p1, p2).length()
                                + QLineF(p2, p3).length();
            const int steps = std::max(2, int(std::ceil(reach * 4)));
            for (int k = 1; k <= steps; ++k) {
                result.last().points.append(cubicAt(p0, p1, p2, p3, qreal(k) / steps));
                result.last().sampled.append(k < steps);
            }
        }
    }
    for (Run &run : result) {
        // A subpath that ends where it began is closed: no caps.
        run.closed = run.points.size() > 2
                     && QLineF(run.points.first(), run.points.last()).length() < 1e-9;
    }
    return result;
}

// Draws the one-pixel lines of a stroke, as the comment at the top says:
// every pixel in the stroke's colour, none of any shade between.
class Stroke
{
public:
    Stroke(QImage &image, QRgb colour, const Style &style)
        : m_image(image), m_colour(colour), m_dashes(style.dashes),
          m_square(style.cap == Qt::SquareCap)
    {
        for (qreal dash : m_dashes)
            m_period += dash;
    }

    void draw(const Run &run)
    {
        m_travelled = 0;
        const QList<QPointF> &p = run.points;
        for (qsizetype i = 1; i < p.size(); ++i) {
            if (!run.sampled[i - 1] && !run.sampled[i]) {
                const bool first = i == 1 && !run.closed, last = i == p.size() - 1 && !run.closed;
                line(p[i - 1], p[i], first && m_square, last && m_square);
                continue;
            }
            // A curve, from a corner to a corner.
            qsizetype end = i;
            while (run.sampled[end])
                ++end;
            curve(p.mid(i - 1, end - i + 2));
            i = end;
        }
    }

private:
    static constexpr qreal kEpsilon = 1e-9;

    void plot(int x, int y, qreal at)
    {
        if (!m_dashes.isEmpty()) {
            qreal into = std::fmod(std::max<qreal>(at, 0), m_period);
            for (qsizetype k = 0; k < m_dashes.size(); ++k) {
                if (into < m_dashes[k] - kEpsilon) {
                    if (k % 2)
                        return; // in a gap
                    break;
                }
                into -= m_dashes[k];
            }
        }
        if (m_image.rect().contains(x, y))
            m_image.setPixel(x, y, m_colour);
    }

    // One pixel for each pixel centre along the longer axis from a to b,
    // both ends included, half a pixel further at a square-capped end.
    void line(QPointF a, QPointF b, bool capA, bool capB)
    {
        const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
        const auto major = [steep](QPointF q) { return steep ? q.y() : q.x(); };
        const auto minor = [steep](QPointF q) { return steep ? q.x() : q.y(); };
        const qreal from = major(a), to = major(b);
        const int step = to >= from ? 1 : -1;
        const qreal first = from - step * (capA ? 0.5 : 0), last = to + step * (capB ? 0.5 : 0);
        const int i0 = step > 0 ? int(std::ceil(first - 0.5 - kEpsilon))
                                : int(std::floor(first - 0.5 + kEpsilon));
        const int i1 = step > 0 ? int(std::floor(last - 0.5 + kEpsilon))
                                : int(std::ceil(last - 0.5 - kEpsilon));
        const qreal length = QLineF(a, b).length();
        for (int i = i0; step * (i1 - i) >= 0; i += step) {
            const qreal t = to == from ? 0 : (i + 0.5 - from) / (to - from);
            const int j = int(std::floor(minor(a) + t * (minor(b) - minor(a)) + kEpsilon));
            plot(steep ? j : i, steep ? i : j, m_travelled + t * length);
        }
        m_travelled += length;
    }

    // The pixels the curve passes through, thinned to a line one pixel
    // wide: a pixel that only turns a corner between two pixels that touch
    // diagonally is left out.
    void curve(const QList<QPointF> &samples)
    {
        QList<QPoint> chain;
        QList<qreal> at;
        for (qsizetype k = 0; k < samples.size(); ++k) {
            if (k)
                m_travelled += QLineF(samples[k - 1], samples[k]).length();
            const QPoint pixel(int(std::floor(samples[k].x() + kEpsilon)),
                               int(std::floor(samples[k].y() + kEpsilon)));
            if (chain.isEmpty() || chain.last() != pixel) {
                chain.append(pixel);
                at.append(m_travelled);
            }
        }
        for (qsizetype k = 1; k + 1 < chain.size(); ++k) {
            const QPoint before = chain[k - 1], after = chain[k + 1];
            if (std::abs(before.x() - after.x()) == 1 && std::abs(before.y() - after.y()) == 1) {
                chain.removeAt(k);
                at.removeAt(k);
            }
        }
        for (qsizetype k = 0; k < chain.size(); ++k)
            plot(chain[k].x(), chain[k].y(), at[k]);
    }

    QImage &m_image;
    QRgb m_colour;
    QList<qreal> m_dashes;
    qreal m_period = 0;
    bool m_square;
    qreal m_travelled = 0;
};

// SVG fills every shape but a line, an open one as if closed; the stroke
// goes over the fill.
void draw(QImage &image, const QPainterPath &shape, const Style &style, bool line = false)
{
    const QList<Run> parts = runs(shape);
    if (style.fill && !line) {
        // The painter fills the pixels whose centres lie inside, as sampled
        // here, so the fill meets its stroke without a gap or a spill.
        QPainterPath filled;
        filled.setFillRule(Qt::WindingFill);
        for (const Run &run : parts)
            filled.addPolygon(QPolygonF(run.points));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(filled, *style.fill);
    }
    if (style.stroke) {
        Stroke stroke(image, style.stroke->rgb(), style);
        for (const Run &run : parts)
            stroke.draw(run);
    }
}

QImage render(QFile &source)
{
    QXmlStreamReader xml(&source);
    QImage image;
    QList<Style> styles;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            styles.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        Style style = styles.isEmpty() ? Style() : styles.last();
        if (styles.isEmpty() != (element == QLatin1String("svg")))
            fail(xml, QStringLiteral("a drawing is one svg element"));
        if (element == QLatin1String("svg")) {
            applyStyle(xml, style, {"width", "height", "viewBox", "version"});
            const QList<qreal> box =
                numbers(xml, xml.attributes().value(QLatin1String("viewBox")).toString());
            const int width = box.size() == 4 ? int(box[2]) : 0;
            const int height = box.size() == 4 ? int(box[3]) : 0;
            if (box.size() != 4 || box[0] != 0 || box[1] != 0 || width != box[2]
                || height != box[3] || width <= 0 || height <= 0 || width > 4096 || height > 4096
                || number(xml, QStringLiteral("width")) != width
                || number(xml, QStringLiteral("height")) != height)
                fail(xml, QStringLiteral("the viewBox is \"0 0 W H\", W and H the width and height"));
            image = QImage(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
        } else if (element == QLatin1String("g")) {
            applyStyle(xml, style, {});
        } else if (element == QLatin1String("rect")) {
            applyStyle(xml, style, {"x", "y", "width", "height"});
            QPainterPath path;
            path.addRect(number(xml, QStringLiteral("x")), number(xml, QStringLiteral("y")),
                         number(xml, QStringLiteral("width")), number(xml, QStringLiteral("height")));
            draw(image, path, style);
        } else if (element == QLatin1String("line")) {
            applyStyle(xml, style, {"x1", "y1", "x2", "y2"});
            QPainterPath path({number(xml, QStringLiteral("x1")), number(xml, QStringLiteral("y1"))});
            path.lineTo(number(xml, QStringLiteral("x2")), number(xml, QStringLiteral("y2")));
            draw(image, path, style, true);
        } else if (element == QLatin1String("polyline") || element == QLatin1String("polygon")) {
            applyStyle(xml, style, {"points"});
            draw(image, pointsPath(xml, element == QLatin1String("polygon")), style);
        } else if (element == QLatin1String("circle")) {
            applyStyle(xml, style, {"cx", "cy", "r"});
            QPainterPath path;
            const qreal r = number(xml, QStringLiteral("r"));
            path.addEllipse(QPointF(number(xml, QStringLiteral("cx")), number(xml, QStringLiteral("cy"))), r, r);
            draw(image, path, style);
        } else if (element == QLatin1String("path")) {
            applyStyle(xml, style, {"d"});
            draw(image, pathData(xml), style);
        } else {
            fail(xml, QStringLiteral("element \"%1\" is not drawn").arg(element));
        }
        styles.append(style);
    }
    if (xml.hasError())
        fail(xml, xml.errorString());
    if (image.isNull())
        fail(xml, QStringLiteral("no svg element"));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: suntab-render-drawing IN.svg OUT.pixels\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    QImage image;
    try {
        image = render(source);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(failure.message));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !out.write(suntab::drawingPixels(image)) || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
