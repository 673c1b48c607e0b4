#include "ui/codepreview/codepreview.h"

#include "ui/codepreview/cpphighlighter.h"
#include "ui/common/uilog.h"
#include "flows/headerfile.h"
#include "ui/common/noticewords.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

// In pixels. It is the fixed height of the bar and also the share of the bar in the strip that
// readyFirstOpening paints.
constexpr int kHeaderHeight = 60;
constexpr int kHeaderPaddingX = 16;
constexpr int kBackTitleGap = 8;
constexpr int kButtonIconSize = 20;

// Keeps the size and weight of the surrounding font and replaces its families. Qt tries them in
// order, so the system's own fixed font is reached when none of the named ones is installed.
QFont codeFont(const QFont& surrounding)
{
    QFont font = surrounding;
    font.setFamilies({QStringLiteral("SFMono-Regular"), QStringLiteral("Consolas"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Menlo"), QStringLiteral("Courier"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QIcon backIcon()
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kTitleTextColour), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(8, 20), QPointF(32, 20));
    painter.drawPolyline(QPolygonF({QPointF(18, 10), QPointF(8, 20), QPointF(18, 30)}));
    return QIcon(pixmap);
}

// Two overlapping sheets.
QIcon copyIcon()
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kCodeTextColour), 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(6, 6, 20, 22), 3, 3);
    // The front sheet is filled, which hides the part of the back sheet's outline that it covers.
    painter.setBrush(QColor(kCodeBackgroundColour));
    painter.drawRoundedRect(QRectF(14, 13, 20, 22), 3, 3);
    return QIcon(pixmap);
}

} // namespace

CodePreview::CodePreview(flows::HeaderFile& file, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_code(new QPlainTextEdit(this))
    , m_highlighter(new CppHighlighter(m_code->document()))
    , m_copy(new QToolButton(this))
    , m_save(new QPushButton(this))
{
    setObjectName(QStringLiteral("cEditor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#cEditor { background: white; }"));
    // It paints its whole background itself, so the page it covers is not painted under it
    // each time it opens.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("previewHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#previewHeader { background: white; border-bottom: 1px solid %1; }").arg(QLatin1String(kLineColour)));
    header->setFixedHeight(kHeaderHeight);
    auto* back = new QToolButton(header);
    m_back = back;
    back->setObjectName(QStringLiteral("back"));
    back->setIcon(backIcon());
    back->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    auto* title = new QLabel(header);
    m_title = title;
    title->setObjectName(QStringLiteral("代码预览"));
    QFont titleFont = title->font();
    // The theme sizes fonts in pixels; a point size is unset then.
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(qRound(titleFont.pixelSize() * 1.25));
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_save->setObjectName(QStringLiteral("导出头文件"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 4px;"
        " padding: 6px 15px; }"
        "QPushButton:hover { background: %2; border-color: %2; }"
        "QPushButton:pressed { background: %3; border-color: %3; }"
        "QPushButton:focus { border-color: %4; }")
                            .arg(QLatin1String(kPrimaryColour), QLatin1String(kPrimaryHoverColour),
                                 QLatin1String(kPrimaryPressedColour), QLatin1String(kTitleTextColour)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kHeaderPaddingX, 0, kHeaderPaddingX, 0);
    headerRow->addWidget(back);
    headerRow->addSpacing(kBackTitleGap);
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    headerRow->addWidget(m_save);

    // The code block: unwrapped lines, scrolling sideways; plain text, so "<" and "&" stay
    // literal.
    m_code->setObjectName(QStringLiteral("codeBlock"));
    m_code->setReadOnly(true);
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_code->setFrameShape(QFrame::NoFrame);
    m_code->setFont(codeFont(font()));
    // Selectable with the mouse only: keyboard selection would show a text caret in a block
    // that cannot be edited.
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_code->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none;"
                                         " selection-background-color: %3; }")
                              .arg(QLatin1String(kCodeBackgroundColour), QLatin1String(kCodeTextColour),
                                   QLatin1String(kCodeSelectionColour)));
    // One em of inner spacing on every side.
    m_code->document()->setDocumentMargin(QFontInfo(m_code->font()).pixelSize());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_code, 1);

    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setIcon(copyIcon());
    m_copy->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    m_copy->setAutoRaise(true);
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 4px; padding: 4px; }"
                                         "QToolButton:hover { background: %1; }"
                                         "QToolButton:focus { border: 1px solid %2; padding: 3px; }")
                              .arg(QLatin1String(kCodeButtonHoverColour), QLatin1String(kPrimaryColour)));
    m_copy->adjustSize();
    m_copy->raise();
    // From the keyboard in reading order: back, save, copy, then the code.
    setTabOrder(back, m_save);
    setTabOrder(m_save, m_copy);
    setTabOrder(m_copy, m_code);
    retranslate();

    connect(back, &QToolButton::clicked, this, &CodePreview::closed);
    connect(m_copy, &QToolButton::clicked, this, &CodePreview::copy);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_file.save(lineFeedText(), {tr("C 头文件 (*.h)"), tr("所有文件 (*)")}); });
    connect(&m_file, &flows::HeaderFile::textRead, this, &CodePreview::setText);
    connect(&m_file, &flows::HeaderFile::notice, this,
            [this](const flows::Notice& notice) { tellNotice(window(), notice); });
}

// The text is not returned here. Until textRead fires, the block keeps what it held before.
void CodePreview::open()
{
    qCInfo(lcUi).noquote() << "show code";
    m_file.read();
}

// Run it before prepare: it leaves the code block empty but does not touch m_text or m_prepared,
// so setText would still take a text prepared earlier as being in place.
void CodePreview::readyFirstOpening()
{
    if (isVisible())
        return;
    // Every printable ASCII character: the glyphs a generated header is made of.
    QString sample;
    for (char16_t c = u' '; c <= u'~'; ++c)
        sample += QChar(c);
    m_code->setPlainText(sample);
    // Only the strip down to the sample line: the whole preview would take a full-size
    // image for nothing.
    const QRect strip(0, 0, width(), kHeaderHeight + 3 * m_code->fontMetrics().lineSpacing());
    QPixmap image(strip.size());
    render(&image, QPoint(), QRegion(strip));
    m_code->setPlainText(QString());
}

// Fills the block exactly as setText would, which is why setText may skip its own work when the
// same text is read. A second call before the opening replaces the first text.
void CodePreview::prepare(const QString& text)
{
    if (isVisible())
        return;
    m_text = text;
    m_code->setPlainText(lineFeedText());
    m_prepared = true;
}

QString CodePreview::lineFeedText() const
{
    QString text = m_text;
    // The pairs go first: with single carriage returns replaced first, "a\r\nb" would become
    // "a\n\nb" and gain an empty line. The work is done on a copy, so m_text keeps its own line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void CodePreview::keyPressEvent(QKeyEvent* event)
{
    // The code block and the buttons leave Esc to their parent. A notice shown over the
    // preview takes it first, as a window shortcut: one press dismisses the notice, the next leaves.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit closed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CodePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is no new opening.
    if (!event->spontaneous())
        open();
    placeCopyButton();
}

// WA_OpaquePaintEvent makes this widget answer for every pixel of its area. A see-through colour
// in the #cEditor rule would let old screen content show.
void CodePreview::paintEvent(QPaintEvent*)
{
    // The sheet's white background, which an opaque widget draws itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CodePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCopyButton();
}

void CodePreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Called once at the end of the constructor and again on each language change. The back and copy
// buttons show just an icon, so the accessible name is the text a screen reader has for them. The
// object names are set once and stay untranslated, so lookups by name work in any language.
void CodePreview::retranslate()
{
    m_title->setText(tr("代码预览"));
    m_save->setText(tr("导出头文件"));
    m_save->setAccessibleName(tr("导出头文件"));
    m_back->setAccessibleName(tr("返回"));
    m_copy->setAccessibleName(tr("复制"));
    m_code->setAccessibleName(tr("头文件代码"));
}

// The exchange stands first in the condition so that the mark is cleared even when the texts
// differ. Left set, it would make a later reading of the same text keep the old scroll position
// and selection.
void CodePreview::setText(const QString& text)
{
    // A prepared text that the opening reads back is in place already; any other text is set
    // again, as each opening starts at the top with nothing selected.
    if (std::exchange(m_prepared, false) && text == m_text)
        return;
    m_text = text;
    m_code->setPlainText(lineFeedText());
}

void CodePreview::copy()
{
    const QString text = lineFeedText();
    QClipboard* clipboard = QApplication::clipboard();
    // Reading the clipboard back is the test of success, since setText reports nothing.
    clipboard->setText(text);
    // A clipboard that did not take the text earns no message.
    if (clipboard->text() != text)
        return;
    showMessage(window(), MessageKind::Success, tr("复制成功"));
    emit copied();
}

// Runs on every show and resize, as no layout moves the button. The right gap is kCopyRight plus
// kCopyMargin, 20 pixels: in a preview 800 wide, a button 28 wide starts at 752. Its top is at 80
// + 10 = 90, which is 30 below the bar.
void CodePreview::placeCopyButton()
{
    const QSize size = m_copy->sizeHint();
    m_copy->setGeometry(width() - kCopyRight - kCopyMargin - size.width(), kCopyTop + kCopyMargin, size.width(),
                        size.height());
    m_copy->raise();
}

} // namespace zr::ui
