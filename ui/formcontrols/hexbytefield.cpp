#include "ui/formcontrols/hexbytefield.h"
#include "ui/theme/theme.h"

#include "ui/formcontrols/formlabel.h"
#include "config/hexbyte.h"
#include "ui/formcontrols/hexbytevalidator.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace zr::ui {

namespace {

// A byte with its caption at the right: a narrow input and a caption column.
constexpr int kRightCaptionMinWidth = 100;
constexpr int kRightInputWidth = 56;
constexpr int kInputTop = 3;

} // namespace

HexByteField::HexByteField(const QString& caption, Caption placement, const QString& name, QWidget* parent)
    : QWidget(parent), m_input(new QLineEdit(this)), m_caption(new FormLabel(caption, this))
{
    setObjectName(QStringLiteral("hexByteField"));
    m_input->setObjectName(name);
    m_input->setAccessibleName(name);
    m_caption->setBuddy(m_input); // the labelled-by relation a screen reader follows
    // No maxLength: the line edit would cut a paste to two raw characters before the
    // filter could drop the invalid ones.
    m_input->setValidator(new HexByteValidator(m_input));
    m_input->setAlignment(placement == Caption::Below ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Bold 14 px, from the theme.

    m_caption->setColor(QString::fromLatin1(kByteCaptionColour));
    m_caption->setFontSize(kCaptionTextSize);
    m_caption->setBold(false);

    QBoxLayout* layout = nullptr;
    if (placement == Caption::Below) {
        layout = new QVBoxLayout(this);
        m_caption->setPosition(FormLabel::Position::Bottom);
        m_input->setMinimumWidth(m_caption->sizeHint().width());
    } else {
        layout = new QHBoxLayout(this);
        m_caption->setPosition(FormLabel::Position::Right);
        m_caption->setMinWidth(kRightCaptionMinWidth);
        m_input->setFixedWidth(kRightInputWidth);
    }
    layout->setContentsMargins(0, kInputTop, 0, 0); // room above the input
    layout->setSpacing(0);
    layout->addWidget(m_input);
    layout->addWidget(m_caption);

    connect(m_input, &QLineEdit::textEdited, this, &HexByteField::edited);
}

QString HexByteField::text() const
{
    return m_input->text();
}

void HexByteField::setText(const QString& text)
{
    const QString filtered = QString::fromStdString(config::filterHexByteText(text.toStdString()));
    if (filtered != m_input->text())
        m_input->setText(filtered);
}

} // namespace zr::ui
