/*
 * Builds the about dialog: a fixed 369×283 frameless white card with a banner, a grid of bold
 * captions and ": "-prefixed values taken from ProgramInfo, and a close button at the bottom
 * right. The layout keeps a kFrameWidth margin on all sides, and paintEvent draws a border of that
 * same width over it, so the contents sit inside the painted frame. The close button and a
 * window-wide Escape shortcut both call close(). Each time the dialog is shown it is centred on
 * the main window.
 */
#include "TFRMHAKKINDA.h"

#include "ErrorGuard.h"
#include "Pictures.h"
#include "ProgramInfo.h"
#include "WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TFRMHAKKINDA *FRMHAKKINDA = nullptr;

namespace {

// Serves as both the painted border's pen width and the layout margin; these must stay equal, or
// the banner overlaps the border or leaves a gap.
constexpr int kFrameWidth = 5;
// Used as both the column minimum and each caption's fixed width, so every value starts at the
// same x.
constexpr int kCaptionWidth = 89;

} // namespace

TFRMHAKKINDA::TFRMHAKKINDA(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FRMHAKKINDA"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setFixedSize(369, 283);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto *frame = new QWidget(this);
    frame->setGeometry(rect());

    auto *banner = new QLabel(frame);
    // Fills the inside of the frame: 369 − 2×5 = 359 wide by 108 high.
    const QSize bannerSize(width() - 2 * kFrameWidth, 108);
    banner->setPixmap(Pictures::banner(bannerSize));
    banner->setAlignment(Qt::AlignCenter);
    banner->setFixedHeight(108);

    // The properties: read-only, not selectable, not focusable.
    auto *properties = new QWidget(frame);
    properties->setFocusPolicy(Qt::NoFocus);
    auto *rows = new QGridLayout(properties);
    rows->setContentsMargins(14, 8, 14, 0);
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(3);
    rows->setColumnMinimumWidth(0, kCaptionWidth);
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Ürün Adı"), QStringLiteral("Nurv Harcama  Programı")},
        {QStringLiteral("Ürün Sürümü"), ProgramInfo::Version},
        {QStringLiteral("Firma"), ProgramInfo::MakerName},
        {QStringLiteral("E-Mail"), ProgramInfo::MakerEmail},
        {QStringLiteral("Web Adresi"), ProgramInfo::MakerWeb},
        {QStringLiteral("Gsm No"), ProgramInfo::MakerGsm},
        {QStringLiteral("Telefon"), ProgramInfo::MakerPhone},
    };
    QFont bold = font();
    bold.setBold(true);
    for (int row = 0; row < values.size(); ++row) {
        auto *caption = new QLabel(values[row].first, properties);
        caption->setFont(bold);
        caption->setFixedWidth(kCaptionWidth);
        auto *value = new QLabel(QStringLiteral(": ") + values[row].second, properties);
        // Values are plain text: they cannot be selected or copied.
        value->setTextInteractionFlags(Qt::NoTextInteraction);
        rows->addWidget(caption, row, 0);
        rows->addWidget(value, row, 1);
    }

    cxButton2 = new QPushButton(QStringLiteral("&Kapat"), frame);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setMinimumSize(80, 25);
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 8, 8);
    buttonRow->addStretch();
    buttonRow->addWidget(cxButton2);
    // The banner spans the inside of the frame; the rest keeps a margin of its own.
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(properties);
    layout->addStretch();
    layout->addLayout(buttonRow);

    // Escape closes the window whichever control has the focus: a window shortcut is
    // seen before any control's own key handling.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    // Focus starts on the close button, not on a value label.
    cxButton2->setFocus();
}

TFRMHAKKINDA::~TFRMHAKKINDA() = default;

void TFRMHAKKINDA::paintEvent(QPaintEvent *event)
{
    // The base paint comes first, so the border is drawn on top of the white background.
    QDialog::paintEvent(event);
    // The frame in the button-shadow colour around everything.
    QPainter painter(this);
    // A 5-wide pen is centred on its path; insetting by 2.5 keeps the whole stroke inside the
    // widget, from 0 to 5 on each edge.
    const qreal half = kFrameWidth / 2.0;
    painter.setPen(QPen(palette().color(QPalette::Dark), kFrameWidth));
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void TFRMHAKKINDA::cxButton2Click()
{
    close();
}

void TFRMHAKKINDA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring comes after the base showEvent and again on every show.
    WindowPlacement::centreOnMainWindow(this);
}
