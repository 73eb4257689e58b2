/*
 * Draws every picture with QPainter into transparent pixmaps matched to the screen's pixel ratio,
 * using a few shared colours. Each icon is a function of one side length that draws in fractions
 * of that side. DrawnIconEngine wraps such a function in a QIcon, draws it only when Qt asks for a
 * size, and keeps each result in the global pixmap cache. The banner and the login picture are
 * drawn at once at the size given.
 */
#include "Pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Shared colours, used as they are for fills and through darker() or lighter() for outlines and
// tints.
const QColor kNavy(0x1F, 0x3B, 0x5C);
const QColor kGreen(0x2E, 0x8B, 0x57);
const QColor kRed(0xC0, 0x39, 0x2B);
const QColor kGold(0xE0, 0xA8, 0x2E);
const QColor kBlue(0x2F, 0x6D, 0xB5);

QPixmap canvas(QSize size)
{
    // With no application object the ratio is 1. With a ratio of 2, a 16×16 request gives a 32×32
    // pixmap that still paints as 16×16, so every drawing works in logical units.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawCoin(QPainter &p, QPointF centre, qreal radius, const QColor &colour, const QString &letter)
{
    // The light centre sits a third of the radius up and left of the coin's centre. The rim pen is
    // at least one pixel wide: a radius of 7 gives 1 and a radius of 24 gives 2.4.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(140), qMax(1.0, radius / 10)));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(qRound(radius * 1.2));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, letter);
}

// An arrow leaving (expenses) or entering (collections) a box.
QPixmap arrowBox(int s, bool outgoing)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNavy, s / 16.0));
    p.setBrush(QColor(0xF4, 0xF7, 0xFB));
    // The box spans 0.08 to 0.64 of the side across and 0.30 to 0.90 down, which leaves room on
    // its right for the outgoing arrow.
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.30, s * 0.56, s * 0.60), s * 0.06, s * 0.06);
    const QColor colour = outgoing ? kRed : kGreen;
    QPainterPath arrow;
    // The arrow runs along 0.45 of the side. Its shaft is 0.14 tall, from 0.30 to 0.66 across, and
    // its head is 0.40 tall with the tip at 0.94.
    const qreal y = s * 0.45;
    arrow.moveTo(s * 0.30, y - s * 0.07);
    arrow.lineTo(s * 0.66, y - s * 0.07);
    arrow.lineTo(s * 0.66, y - s * 0.20);
    arrow.lineTo(s * 0.94, y);
    arrow.lineTo(s * 0.66, y + s * 0.20);
    arrow.lineTo(s * 0.66, y + s * 0.07);
    arrow.lineTo(s * 0.30, y + s * 0.07);
    arrow.closeSubpath();
    if (!outgoing) {
        // Mirror: the arrow points into the box.
        QTransform mirror;
        // The mirror maps x to 1.02 sides minus x, so the tip at 0.94 lands at 0.08, on the box's
        // left edge, and the tail at 0.30 moves to 0.72.
        mirror.translate(s * 1.02, 0);
        mirror.scale(-1, 1);
        arrow = mirror.map(arrow);
    }
    p.setPen(QPen(colour.darker(130), s / 32.0));
    p.setBrush(colour);
    p.drawPath(arrow);
    return pm;
}

QPixmap pieChart(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The spans add up to 360 degrees and fill the circle. Qt counts in sixteenths of a degree,
    // anticlockwise from three o'clock, so a start of 90 is twelve o'clock.
    const QRectF r(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
    const QColor colours[] = {kBlue, kGold, kGreen, kRed};
    const int spans[] = {140, 90, 80, 50};
    int start = 90;
    p.setPen(QPen(Qt::white, s / 32.0));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // Only the first slice, the largest, is moved up and right by 0.03 of the side, which
        // pulls it out of the pie.
        p.drawPie(i == 0 ? r.translated(s * 0.03, -s * 0.03) : r, start * 16, spans[i] * 16);
        start += spans[i];
    }
    return pm;
}

QPixmap barChart(int s, bool grid)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (grid) {
        // A small table: the monthly grid.
        p.setPen(QPen(kNavy, s / 24.0));
        p.setBrush(Qt::white);
        const QRectF r(s * 0.1, s * 0.15, s * 0.8, s * 0.7);
        p.drawRect(r);
        // The top quarter is tinted as a header row. Three horizontal rules make four rows, and
        // two vertical rules make three columns.
        p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4), kBlue.lighter(160));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(r.left() + i * r.width() / 3, r.top()), QPointF(r.left() + i * r.width() / 3, r.bottom()));
        return pm;
    }
    const qreal heights[] = {0.35, 0.6, 0.45, 0.75};
    const QColor colours[] = {kBlue, kGreen, kGold, kRed};
    for (int i = 0; i < 4; ++i) {
        // The bars stand on 0.88 of the side and are 0.15 wide, at steps of 0.2 from 0.12. The
        // last one, 0.75 tall, spans 0.13 to 0.88 down.
        const qreal h = heights[i] * s;
        p.setPen(QPen(colours[i].darker(130), s / 40.0));
        p.setBrush(colours[i]);
        p.drawRect(QRectF(s * (0.12 + i * 0.2), s * 0.88 - h, s * 0.15, h));
    }
    p.setPen(QPen(kNavy, s / 24.0));
    p.drawLine(QPointF(s * 0.08, s * 0.9), QPointF(s * 0.94, s * 0.9));
    return pm;
}

QPixmap statement(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNavy, s / 24.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.08, s * 0.64, s * 0.84), s * 0.05, s * 0.05);
    for (int i = 0; i < 5; ++i) {
        // The rules lie at 0.24, 0.37, 0.50, 0.63 and 0.76 of the side. The even ones are green
        // and end at 0.70; the odd ones are red and shorter, ending at 0.58.
        const qreal y = s * (0.24 + i * 0.13);
        p.setPen(QPen(i % 2 ? kRed : kGreen, s / 16.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.3, y), QPointF(s * (i % 2 ? 0.58 : 0.7), y));
    }
    return pm;
}

QPixmap gear(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(s / 2.0, s / 2.0);
    QPainterPath teeth;
    const int count = 8;
    // Sixteen steps of pi/8 alternate between an outer radius of 0.46 and an inner radius of 0.34.
    // Each step places two points 0.17 radians to either side of its angle, so the even steps form
    // the eight teeth.
    for (int i = 0; i < count * 2; ++i) {
        const qreal angle = i * M_PI / count;
        const qreal r = (i % 2 ? 0.34 : 0.46) * s;
        const QPointF a(r * qCos(angle - 0.17), r * qSin(angle - 0.17));
        const QPointF b(r * qCos(angle + 0.17), r * qSin(angle + 0.17));
        if (i == 0)
            teeth.moveTo(a);
        else
            teeth.lineTo(a);
        teeth.lineTo(b);
    }
    teeth.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), s * 0.14, s * 0.14);
    p.setPen(QPen(QColor(0x4A, 0x55, 0x63), s / 32.0));
    p.setBrush(QColor(0x8D, 0x9B, 0xAB));
    // Subtracting the hole leaves a real gap that shows the background, rather than a disc painted
    // on top.
    p.drawPath(teeth.subtracted(hole));
    return pm;
}

QPixmap info(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue.darker(130), s / 24.0));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.3), s * 0.07, s * 0.07);
    p.drawRoundedRect(QRectF(s * 0.43, s * 0.43, s * 0.14, s * 0.36), s * 0.03, s * 0.03);
    return pm;
}

// A sheet of a calendar with a green arrow turning round: what comes back every time.
QPixmap calendarRepeat(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(s * 0.08, s * 0.14, s * 0.84, s * 0.78);
    p.setPen(QPen(kNavy, s / 24.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, s * 0.06, s * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), s * 0.18));
    p.setBrush(kNavy);
    for (qreal x : {0.3, 0.7})
        p.drawRoundedRect(QRectF(s * x - s * 0.04, s * 0.06, s * 0.08, s * 0.16), s * 0.03, s * 0.03);
    p.setPen(QPen(kGreen, s / 10.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF turn(s * 0.3, s * 0.42, s * 0.4, s * 0.4);
    // The arc starts at 30 degrees and runs 280 degrees anticlockwise, which leaves an 80-degree
    // gap on the right.
    p.drawArc(turn, 30 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // The arrowhead sits on the arc's start at 30 degrees: cos 30 ≈ 0.87 across, and sin 30 = 0.5
    // taken upward, because y grows downward.
    const QPointF tip(turn.center().x() + turn.width() / 2 * 0.87, turn.center().y() - turn.height() / 2 * 0.5);
    p.drawPolygon(QPolygonF({tip + QPointF(-s * 0.12, -s * 0.02), tip + QPointF(s * 0.08, -s * 0.1), tip + QPointF(s * 0.04, s * 0.1)}));
    return pm;
}

QPixmap power(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRed.darker(120), s / 24.0));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    p.setPen(QPen(Qt::white, s / 10.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(s * 0.28, s * 0.3, s * 0.44, s * 0.44);
    // The ring starts at 120 degrees and runs 300, so its 60-degree gap is centred on twelve
    // o'clock. The vertical bar drops through that gap from 0.22 to 0.5.
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(QPointF(s * 0.5, s * 0.22), QPointF(s * 0.5, s * 0.5));
    return pm;
}

// A polygon given in fractions of the picture's side.
QPolygonF scaledPolygon(int s, std::initializer_list<QPointF> points)
{
    QPolygonF polygon;
    for (const QPointF &point : points)
        polygon << point * s;
    return polygon;
}

// An open yellow folder with a blue arrow pointing into it: "pick from a list you can edit".
QPixmap openFolder(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor folder(0xE8, 0xB9, 0x3A);
    p.setPen(QPen(folder.darker(150), qMax(1.0, s / 16.0)));
    // The back of the folder with its tab, then the open front tilted forward.
    p.setBrush(folder.darker(115));
    p.drawPolygon(scaledPolygon(s, {{0.06, 0.88}, {0.06, 0.30}, {0.16, 0.22}, {0.36, 0.22}, {0.44, 0.30},
                                    {0.80, 0.30}, {0.80, 0.88}}));
    p.setBrush(folder);
    p.drawPolygon(scaledPolygon(s, {{0.06, 0.88}, {0.20, 0.48}, {0.96, 0.48}, {0.80, 0.88}}));
    // The arrow, coming down from the upper right into the folder.
    p.setPen(QPen(kBlue.darker(140), qMax(1.0, s / 20.0)));
    p.setBrush(kBlue);
    // The arrow's point at (0.70, 0.56) lies below the front's top edge at 0.48, so the arrow
    // reads as entering the folder.
    p.drawPolygon(scaledPolygon(s, {{0.62, 0.04}, {0.78, 0.04}, {0.78, 0.30}, {0.92, 0.30}, {0.70, 0.56},
                                    {0.48, 0.30}, {0.62, 0.30}}));
    return pm;
}

// A magnifying glass over a sheet of lines: "list what the filter finds".
QPixmap magnifier(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB0), qMax(1.0, s / 20.0)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.06, s * 0.04, s * 0.60, s * 0.74));
    p.setPen(QPen(kNavy.lighter(160), qMax(1.0, s / 16.0)));
    for (const qreal y : {0.18, 0.32, 0.46, 0.60})
        p.drawLine(QPointF(s * 0.14, s * y), QPointF(s * 0.56, s * y));
    // The handle first, so that the rim covers its end.
    p.setPen(QPen(kNavy, s / 8.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.72, s * 0.72), QPointF(s * 0.92, s * 0.92));
    QRadialGradient glass(QPointF(s * 0.52, s * 0.50), s * 0.26);
    glass.setColorAt(0, QColor(0xD6, 0xEA, 0xFF, 200));
    glass.setColorAt(1, QColor(0x8C, 0xB8, 0xE8, 200));
    p.setPen(QPen(kNavy, s / 14.0));
    p.setBrush(glass);
    p.drawEllipse(QPointF(s * 0.58, s * 0.58), s * 0.22, s * 0.22);
    return pm;
}

// A person in a blue jacket with a golden key in front: "a user who can log in".
QPixmap userWithKey(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = qMax(1.0, s / 16.0);
    // Shoulders, then the head above them.
    p.setPen(QPen(kNavy, line));
    p.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(s * 0.06, s * 0.96);
    body.cubicTo(s * 0.06, s * 0.62, s * 0.22, s * 0.54, s * 0.40, s * 0.54);
    body.cubicTo(s * 0.58, s * 0.54, s * 0.74, s * 0.62, s * 0.74, s * 0.96);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(0xF3, 0xC9, 0x9E));
    p.setPen(QPen(QColor(0xB0, 0x7A, 0x4E), line));
    p.drawEllipse(QPointF(s * 0.40, s * 0.30), s * 0.19, s * 0.21);
    // The key: a ring and a shaft with two teeth, across the lower right.
    p.setPen(QPen(kGold.darker(150), line));
    p.setBrush(kGold);
    QPainterPath key;
    key.addEllipse(QPointF(s * 0.70, s * 0.62), s * 0.15, s * 0.15);
    key.addRect(QRectF(s * 0.70, s * 0.74, s * 0.10, s * 0.24));
    key.addRect(QRectF(s * 0.80, s * 0.82, s * 0.10, s * 0.06));
    key.addRect(QRectF(s * 0.80, s * 0.92, s * 0.08, s * 0.06));
    // Winding fill plus simplified() merges the overlapping ring and rectangles into one outline,
    // so the pen strokes only the key's outer edge and not the seams inside it.
    key.setFillRule(Qt::WindingFill);
    p.drawPath(key.simplified());
    p.setBrush(Qt::white);
    // The white disc near the top of the ring is painted over the gold, not cut out of it.
    p.drawEllipse(QPointF(s * 0.70, s * 0.59), s * 0.05, s * 0.05);
    return pm;
}

// A house with a red roof, a door and a window: "a company" in the company list.
QPixmap house(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = qMax(1.0, s / 16.0);
    // The walls, then the roof over them, then the door and the window.
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x3C), line));
    p.setBrush(QColor(0xF2, 0xE2, 0xB8));
    // The walls top out at 0.46 while the roof's base runs at 0.50, so the roof drawn afterwards
    // overlaps them and leaves no gap.
    p.drawRect(QRectF(s * 0.18, s * 0.46, s * 0.64, s * 0.46));
    p.setPen(QPen(kRed.darker(140), line));
    p.setBrush(kRed);
    p.drawPolygon(scaledPolygon(s, {{0.04, 0.50}, {0.50, 0.08}, {0.96, 0.50}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7A, 0x4A, 0x22));
    p.drawRect(QRectF(s * 0.30, s * 0.62, s * 0.16, s * 0.30));
    p.setBrush(kBlue.lighter(140));
    p.drawRect(QRectF(s * 0.56, s * 0.58, s * 0.16, s * 0.14));
    return pm;
}

using Drawing = QPixmap (*)(int size);

// Draws the icon at the size asked for, when it is asked for: nothing is drawn while the
// program starts, and every size is sharp.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(Drawing draw) : m_draw(draw) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // Drawings are square, so a non-square request uses its smaller side. A 32×24 request
        // gives a 24-pixel drawing, which paint() then stretches into the 32×24 rectangle.
        const int side = qMin(size.width(), size.height());
        // The key combines the function's address, the side and the mode. The state is ignored,
        // and any entry the cache evicts is simply drawn again.
        const QString key = QStringLiteral("nurv-icon-%1-%2-%3")
                                .arg(quintptr(m_draw))
                                .arg(side)
                                .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        QPixmap drawn = m_draw(side);
        // The current style derives the disabled, active and selected looks from the normal
        // drawing, using the application palette.
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw); }

private:
    Drawing m_draw;
};

QIcon iconOf(Drawing draw)
{
    // The QIcon takes ownership of the new engine, and nothing is drawn until the icon is first
    // painted or asked for a pixmap.
    return QIcon(new DrawnIconEngine(draw));
}

QPixmap outgoingBox(int s)
{
    return arrowBox(s, true);
}

QPixmap incomingBox(int s)
{
    return arrowBox(s, false);
}

QPixmap pivotGrid(int s)
{
    return barChart(s, true);
}

QPixmap bars(int s)
{
    return barChart(s, false);
}

QPixmap greenCoin(int s)
{
    QPixmap pm = canvas(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawCoin(p, QPointF(s / 2.0, s / 2.0), s * 0.46, kGreen, QStringLiteral("N"));
    return pm;
}

} // namespace

QPixmap Pictures::banner(QSize size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(0x24, 0x4A, 0x75));
    sky.setColorAt(1, QColor(0x4F, 0x86, 0xBF));
    p.fillRect(r, sky);
    // A soft band of light across the banner.
    QPainterPath wave;
    wave.moveTo(0, r.height() * 0.75);
    // The band's top edge curves from 0.75 of the height on the left to 0.70 on the right. It is
    // filled down to the bottom with white at alpha 40.
    wave.cubicTo(r.width() * 0.3, r.height() * 0.5, r.width() * 0.6, r.height() * 1.05, r.width(), r.height() * 0.7);
    wave.lineTo(r.width(), r.height());
    wave.lineTo(0, r.height());
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, 40));

    // Coins and text are placed by the height alone, so a wider banner only widens the text. The
    // smaller coin reaches 0.82 + 0.19 ≈ 1.01 heights across, and the text starts at 1.15.
    const qreal radius = r.height() * 0.27;
    drawCoin(p, QPointF(r.height() * 0.5, r.height() * 0.45), radius, kGold, QStringLiteral("₺"));
    drawCoin(p, QPointF(r.height() * 0.82, r.height() * 0.62), radius * 0.7, kGreen, QStringLiteral("N"));

    QFont font = qApp ? QGuiApplication::font() : QFont();
    font.setBold(true);
    font.setPixelSize(qRound(r.height() * 0.22));
    p.setFont(font);
    p.setPen(Qt::white);
    const QRectF text(r.height() * 1.15, r.height() * 0.14, r.width() - r.height() * 1.2, r.height() * 0.42);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nurv Harcama"));
    font.setBold(false);
    font.setPixelSize(qRound(r.height() * 0.13));
    p.setFont(font);
    p.setPen(QColor(0xDC, 0xE8, 0xF5));
    p.drawText(text.translated(0, r.height() * 0.38), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Gelir ve gider takibi"));
    return pm;
}

QPixmap Pictures::loginPicture(QSize size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Width and height are scaled separately, so a size that is not square stretches the picture.
    const qreal w = size.width();
    const qreal h = size.height();
    // A padlock with a coin beside it.
    p.setPen(QPen(QColor(0x5A, 0x66, 0x75), w * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half of an ellipse centred at 0.37 of the height. Its legs continue
    // straight down to 0.45, into the body, which starts at 0.42.
    p.drawArc(QRectF(w * 0.25, h * 0.12, w * 0.5, h * 0.5), 0, 180 * 16);
    p.drawLine(QPointF(w * 0.25, h * 0.37), QPointF(w * 0.25, h * 0.45));
    p.drawLine(QPointF(w * 0.75, h * 0.37), QPointF(w * 0.75, h * 0.45));
    QLinearGradient body(QPointF(0, h * 0.42), QPointF(0, h * 0.88));
    body.setColorAt(0, kGold.lighter(125));
    body.setColorAt(1, kGold.darker(120));
    p.setPen(QPen(kGold.darker(150), w * 0.03));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(w * 0.12, h * 0.42, w * 0.76, h * 0.46), w * 0.08, w * 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x36, 0x10));
    p.drawEllipse(QPointF(w * 0.5, h * 0.59), w * 0.07, w * 0.07);
    p.drawRect(QRectF(w * 0.47, h * 0.6, w * 0.06, h * 0.14));
    return pm;
}

QIcon Pictures::barIcon(BarIcon which)
{
    // Every enumerator has a case, so the null icon after the switch is reached only with a value
    // outside the enum.
    switch (which) {
    case BarIcon::Exit: return iconOf(power);
    case BarIcon::Settings: return iconOf(gear);
    case BarIcon::About: return iconOf(info);
    case BarIcon::Recurring: return iconOf(calendarRepeat);
    }
    return {};
}

QIcon Pictures::buttonIcon(ButtonIcon which)
{
    switch (which) {
    case ButtonIcon::Expenses: return iconOf(outgoingBox);
    case ButtonIcon::Collections: return iconOf(incomingBox);
    case ButtonIcon::PieReport: return iconOf(pieChart);
    case ButtonIcon::PivotReport: return iconOf(pivotGrid);
    case ButtonIcon::YearReport: return iconOf(bars);
    case ButtonIcon::Statement: return iconOf(statement);
    }
    return {};
}

QIcon Pictures::openFolderIcon()
{
    // Each call wraps a new engine, but icons of the same drawing share cached pixmaps, because
    // the key holds the function's address.
    return iconOf(openFolder);
}

QIcon Pictures::listIcon()
{
    return iconOf(magnifier);
}

QIcon Pictures::userIcon()
{
    return iconOf(userWithKey);
}

QIcon Pictures::houseIcon()
{
    return iconOf(house);
}

QIcon Pictures::programIcon()
{
    return iconOf(greenCoin);
}
