/*
 * Draws the header strips of a pivot grid's areas and the headers in them, and turns drags, clicks
 * and menu choices on them into calls on the grid. A strip rebuilds its headers from the grid's
 * fields on refresh and places them side by side or over given slots. It takes only headers
 * dragged from the same grid and marks where one would land. A header starts drags that carry its
 * field name, reverses its order on a click and opens the value filter from its drop-down part.
 * Each change is posted to the grid as a queued call, because the grid rebuilds the very headers
 * that started it.
 */
#include "PivotFieldArea.h"

#include "PivotEngine.h"
#include "PivotFilterPopup.h"
#include "PivotGrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor AreaColour(0xb4, 0xb4, 0xb4);
const QColor ButtonColour(0xf7, 0xf7, 0xf7);
const QColor ButtonLineColour(0x80, 0x80, 0x80);
const QColor FilteredColour(0x1f, 0x5f, 0xa8);
const QColor HintColour(0x50, 0x50, 0x50);
const QColor DropColour(0x1f, 0x5f, 0xa8);

// Pixel gaps and widths of the header layout. The last two size the sort arrow band and the
// drop-down part of a header.
constexpr int Spacing = 3;
constexpr int Margin = 3;
constexpr int FilterButtonWidth = 16;
constexpr int SortArrowWidth = 12;

// Which grid a dragged header comes from: headers go only between areas of one grid.
class FieldMimeData : public QMimeData
{
public:
    // The field name travels as UTF-8 under the header MIME type, and the grid pointer lets
    // accepts tell which grid the drag came from.
    FieldMimeData(PivotGrid *grid, const QString &name) : m_grid(grid)
    {
        setData(PivotFieldButton::mimeType(), name.toUtf8());
    }
    PivotGrid *grid() const { return m_grid; }

private:
    PivotGrid *m_grid;
};

} // namespace

PivotFieldArea::PivotFieldArea(PivotGrid *grid, PivotArea area, QWidget *parent)
    : QFrame(parent), m_grid(grid), m_area(area)
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, AreaColour);
    setPalette(shade);
    if (area == PivotArea::Filter)
        setFixedHeight(30);
}

void PivotFieldArea::refresh()
{
    // The old headers are deleted and new ones made, so a pointer taken from buttons() or button()
    // does not outlive a refresh.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const PivotFields &fields = m_grid->fields();
    // shownIn gives the indexes of this area's fields, in their order.
    for (int f : PivotEngine::shownIn(fields, m_area)) {
        auto *button = new PivotFieldButton(m_grid, fields.at(f), this);
        button->show();
        m_buttons.append(button);
    }
    placeButtons();
    update();
}

PivotFieldButton *PivotFieldArea::button(const QString &fieldName) const
{
    for (PivotFieldButton *b : m_buttons)
        if (b->fieldName() == fieldName)
            return b;
    return nullptr;
}

void PivotFieldArea::setSlots(const QList<QPair<int, int>> &places)
{
    m_places = places;
    placeButtons();
}

void PivotFieldArea::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeButtons();
}

void PivotFieldArea::placeButtons()
{
    int x = Margin;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        PivotFieldButton *b = m_buttons.at(i);
        const QSize hint = b->sizeHint();
        // Each header is centred vertically, but is never placed above the top edge.
        const int y = std::max(0, (height() - hint.height()) / 2);
        // Headers past the given slots continue side by side after the last placed one. Example:
        // slot (40, 100) puts a header at x 41, at least 98 wide, and the next unslotted header
        // starts 3 pixels after its right edge.
        if (i < m_places.size()) {
            // Over the level it heads, as wide as the level.
            const auto [left, width] = m_places.at(i);
            b->setGeometry(left + 1, y, std::max(hint.width(), width - 2), hint.height());
            x = b->geometry().right() + 1 + Spacing;
        } else {
            b->setGeometry(x, y, hint.width(), hint.height());
            x += hint.width() + Spacing;
        }
    }
}

QString PivotFieldArea::fieldBefore(int x) const
{
    // A drop left of a header's centre goes before that header. Past every centre the result is
    // empty, which means after the last header.
    for (PivotFieldButton *b : m_buttons)
        if (x < b->geometry().center().x())
            return b->fieldName();
    return {};
}

bool PivotFieldArea::accepts(const QMimeData *data) const
{
    // Only drags made by makeMimeData can pass this cast. The named field must also still exist in
    // the grid and be allowed into this area.
    const auto *field = dynamic_cast<const FieldMimeData *>(data);
    if (!field || field->grid() != m_grid)
        return false;
    const QString name = QString::fromUtf8(data->data(PivotFieldButton::mimeType()));
    const int index = PivotEngine::fieldIndex(m_grid->fields(), name);
    return index >= 0 && PivotEngine::canMove(m_grid->fields().at(index), m_area);
}

void PivotFieldArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
        // m_dropX drives the landing mark that paintEvent draws. dragLeaveEvent and dropEvent
        // reset it to -1.
        m_dropX = event->position().toPoint().x();
        update();
    } else {
        event->ignore();
    }
}

void PivotFieldArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropX = event->position().toPoint().x();
    update();
}

void PivotFieldArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropX = -1;
    update();
    QFrame::dragLeaveEvent(event);
}

void PivotFieldArea::dropEvent(QDropEvent *event)
{
    m_dropX = -1;
    update();
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    const QString name = QString::fromUtf8(event->mimeData()->data(PivotFieldButton::mimeType()));
    // A header dropped just before itself is given no field to go before, the same as a drop after
    // the last header.
    QString before = fieldBefore(event->position().toPoint().x());
    if (before == name)
        before.clear();
    event->acceptProposedAction();
    // The grid rebuilds this area's headers, the dragged one among them: after the drop.
    QMetaObject::invokeMethod(m_grid, [grid = m_grid, name, area = m_area, before] { grid->moveField(name, area, before); },
                              Qt::QueuedConnection);
}

void PivotFieldArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // The hint shows only while the strip holds no header and a hint has been set.
    if (m_buttons.isEmpty() && !m_hint.isEmpty()) {
        p.setPen(HintColour);
        p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_hint, Qt::ElideRight, width() - 12));
    }
    if (m_dropX >= 0) {
        // Where the dragged header would land.
        int x = Margin;
        const QString before = fieldBefore(m_dropX);
        if (PivotFieldButton *b = before.isEmpty() ? nullptr : button(before))
            x = b->geometry().left() - 2;
        else if (!m_buttons.isEmpty())
            x = m_buttons.last()->geometry().right() + 2;
        // A 3-pixel-wide bar centred on x, kept 2 pixels inside the top and bottom edges.
        p.fillRect(QRect(x - 1, 2, 3, height() - 4), DropColour);
    }
}

// The header copies what it shows from the field. It counts as filtered while the field hides some
// values, and only fields outside the data area get the sort arrow and the drop-down.
PivotFieldButton::PivotFieldButton(PivotGrid *grid, const PivotField &field, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_name(field.name), m_caption(field.caption), m_area(field.area),
      m_descending(field.descending), m_filtered(!field.hiddenValues.isEmpty()), m_filterable(field.area != PivotArea::Data)
{
    setObjectName(QStringLiteral("field_") + field.name);
    setCursor(Qt::PointingHandCursor);
    setToolTip(field.caption);
}

QString PivotFieldButton::mimeType()
{
    return QStringLiteral("application/x-nurv-pivot-field");
}

QSize PivotFieldButton::sizeHint() const
{
    // Room for the sort arrow and the drop-down is added only on filterable headers. Example: a
    // 60-pixel caption gives a width of 60 + 16 + 12 + 16 = 104.
    const int extra = m_filterable ? SortArrowWidth + FilterButtonWidth : 0;
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 16 + extra, fontMetrics().height() + 8);
}

QRect PivotFieldButton::filterButtonRect() const
{
    // The drop-down fills the rightmost 16 pixels inside the border. Data fields get an empty
    // rect, which contains no point.
    return m_filterable ? QRect(width() - FilterButtonWidth - 1, 1, FilterButtonWidth, height() - 2) : QRect();
}

void PivotFieldButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, ButtonColour);
    p.setPen(ButtonLineColour);
    p.drawRect(r);
    // right is where the caption has to end, and on filterable headers it moves left of both
    // arrows.
    int right = r.right() - 4;
    if (m_filterable) {
        const QRect f = filterButtonRect();
        p.drawLine(f.left(), f.top() + 2, f.left(), f.bottom() - 2);
        // A small funnel-like triangle, blue while the filter leaves values out.
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath arrow;
        const QPointF c = QRectF(f).center();
        arrow.moveTo(c.x() - 4, c.y() - 2);
        arrow.lineTo(c.x() + 4, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 3);
        arrow.closeSubpath();
        p.fillPath(arrow, m_filtered ? FilteredColour : QColor(0x40, 0x40, 0x40));
        p.setRenderHint(QPainter::Antialiasing, false);
        // The order of the values: a small arrow up or down.
        const int ax = f.left() - SortArrowWidth / 2 - 1;
        const int ay = height() / 2;
        QPainterPath sort;
        if (m_descending) {
            sort.moveTo(ax - 3, ay - 2);
            sort.lineTo(ax + 3, ay - 2);
            sort.lineTo(ax, ay + 2);
        } else {
            sort.moveTo(ax - 3, ay + 2);
            sort.lineTo(ax + 3, ay + 2);
            sort.lineTo(ax, ay - 2);
        }
        sort.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(sort, QColor(0x70, 0x70, 0x70));
        right = f.left() - SortArrowWidth - 2;
    }
    p.setPen(QColor(0x26, 0x26, 0x26));
    // The caption is elided to fit between 6 pixels from the left and right.
    const QRect text(6, 0, right - 6, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void PivotFieldButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press on the drop-down opens the filter and starts neither a drag nor a click.
    if (m_filterable && filterButtonRect().contains(event->position().toPoint())) {
        m_grid->openValueFilter(m_name);
        return;
    }
    m_pressed = true;
    m_pressAt = event->position().toPoint();
}

void PivotFieldButton::mouseMoveEvent(QMouseEvent *event)
{
    // Moving at least the platform's drag distance turns the press into a drag. Clearing m_pressed
    // keeps the later release from also counting as a click.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false;
        startDrag();
    }
}

void PivotFieldButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press that became no drag and was not on the drop-down, released inside the
    // header.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    // A click orders the values the other way round; the grid rebuilds this header.
    if (click && m_area != PivotArea::Data)
        QMetaObject::invokeMethod(m_grid, [grid = m_grid, name = m_name, descending = !m_descending] {
            grid->setDescending(name, descending);
        }, Qt::QueuedConnection);
}

QMimeData *PivotFieldButton::makeMimeData() const
{
    return new FieldMimeData(m_grid, m_name);
}

void PivotFieldButton::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(makeMimeData());
    // The drag image is a picture of the header, held at the point where it was pressed.
    drag->setPixmap(grab());
    drag->setHotSpot(m_pressAt);
    // exec runs until the drag ends and returns the action the target accepted, which is
    // IgnoreAction when no target took the drop.
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    // Dropped outside the grid, a row or column field leaves the layout for the filter
    // area, as it does when dragged there.
    if (action == Qt::IgnoreAction && (m_area == PivotArea::Row || m_area == PivotArea::Column)
        && !m_grid->rect().contains(m_grid->mapFromGlobal(QCursor::pos())))
        QMetaObject::invokeMethod(m_grid, [grid = m_grid, name = m_name] { grid->moveField(name, PivotArea::Filter); },
                                  Qt::QueuedConnection);
}

void PivotFieldButton::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // Copies of the grid and name let the queued actions run after this header has been deleted.
    PivotGrid *grid = m_grid;
    const QString name = m_name;
    // Each choice rebuilds the headers, this one among them: it runs once the menu is gone.
    const auto add = [&menu, grid](const QString &text, std::function<void()> act) {
        menu.addAction(text, grid, [grid, act = std::move(act)] { QMetaObject::invokeMethod(grid, act, Qt::QueuedConnection); });
    };
    // Row and column fields can be expanded, collapsed or moved to the filter area. Filter fields
    // can go to rows or columns. Data fields get only the filter-area toggle.
    if (m_area == PivotArea::Row || m_area == PivotArea::Column) {
        add(QStringLiteral("Tümünü Genişlet"), [grid, name] { grid->setFieldExpanded(name, true); });
        add(QStringLiteral("Tümünü Daralt"), [grid, name] { grid->setFieldExpanded(name, false); });
        menu.addSeparator();
        add(QStringLiteral("Süzme Alanına Taşı"), [grid, name] { grid->moveField(name, PivotArea::Filter); });
    }
    if (m_area == PivotArea::Filter) {
        add(QStringLiteral("Satır Alanına Taşı"), [grid, name] { grid->moveField(name, PivotArea::Row); });
        add(QStringLiteral("Sütun Alanına Taşı"), [grid, name] { grid->moveField(name, PivotArea::Column); });
    }
    // The separator is added only when other choices come before it.
    if (!menu.isEmpty())
        menu.addSeparator();
    // The toggle's text and what it does are fixed by the state when the menu opens.
    const bool shown = grid->isFilterAreaVisible();
    add(shown ? QStringLiteral("Süzme Alanını Gizle") : QStringLiteral("Süzme Alanını Göster"),
        [grid, shown] { grid->setFilterAreaVisible(!shown); });
    menu.exec(event->globalPos());
}
