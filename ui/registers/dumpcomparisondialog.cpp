/*
 * Collects the text of a register dump, either typed and pasted or loaded from a file, and tells
 * where it came from. Both ways end in the one text editor, whose change signal alone decides
 * whether Compare can be pressed. Accepting only closes the dialog: nothing is parsed here, and
 * the result is read through text() and sourceName().
 */
#include "ui/registers/dumpcomparisondialog.h"

#include "generator/dumpreader.h"
#include "ui/theme/colours.h"
#include "ui/theme/metrics.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr::ui {

DumpComparisonDialog::DumpComparisonDialog(QWidget* parent)
    : QDialog(parent), m_editor(new QPlainTextEdit(this)), m_problem(new QLabel(this)), m_compare(nullptr)
{
    setObjectName(QStringLiteral("dumpComparisonDialog"));
    setWindowTitle(tr("与转储比较"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(tr("粘贴开发板上 zr540_dump() 打印的行、寄存器页复制的文本、“地址: 值”行或十六进制表，"
                               "或者打开一个文件。"),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_editor->setObjectName(QStringLiteral("dumpText"));
    m_editor->setAccessibleName(tr("寄存器转储"));
    m_editor->setPlaceholderText(QStringLiteral("ZR540 0x01 RF_CH 0x02\n01: 02\n00: 0E 02 3F"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_editor, 1);
    m_problem->setObjectName(QStringLiteral("dumpFileProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(kDangerColour)));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);

    auto* buttons = new QDialogButtonBox(this);
    auto* open = buttons->addButton(tr("打开文件..."), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("openDumpFile"));
    m_compare = buttons->addButton(tr("比较"), QDialogButtonBox::AcceptRole);
    m_compare->setObjectName(QStringLiteral("compareDump"));
    // Starts disabled because the editor starts empty; the textChanged handler below switches it
    // from then on, and text of blanks and line ends alone keeps it off.
    m_compare->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("打开寄存器转储"), {},
                                                          tr("文本文件 (*.txt *.log);;所有文件 (*)"));
        // A cancelled file dialog gives an empty path, which leaves the text and any shown problem
        // untouched.
        if (!path.isEmpty())
            loadFile(path);
    });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_compare->setEnabled(!m_editor->toPlainText().trimmed().isEmpty());
    });
    resize(560, 400);
}

QString DumpComparisonDialog::text() const
{
    return m_editor->toPlainText();
}

QString DumpComparisonDialog::sourceName() const
{
    // A text edited after it was loaded is no longer the file's.
    if (!m_fileName.isEmpty() && m_loadedText == m_editor->toPlainText())
        return m_fileName;
    return tr("粘贴的转储");
}

// Both failures return before the editor, m_fileName and m_loadedText are touched, so an earlier
// load keeps its text and its name. The problem label stays up until a later load succeeds.
bool DumpComparisonDialog::loadFile(const QString& path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        // The two-argument arg() fills both places in one pass, so a "%2" within the file name is
        // not taken for a placeholder.
        m_problem->setText(tr("无法打开 %1：%2").arg(name, file.errorString()));
        m_problem->show();
        return false;
    }
    // One byte past the reader's limit, so that a huge file is refused by its size unread.
    const QByteArray bytes = file.read(qint64(generator::kMaxDumpBytes) + 1);
    if (bytes.size() > qsizetype(generator::kMaxDumpBytes)) {
        m_problem->setText(tr("%1 大于 1 MiB，不是寄存器转储").arg(name));
        m_problem->show();
        return false;
    }
    m_problem->hide();
    m_fileName = name;
    // Replacing the text emits textChanged, so Compare is already up to date when this returns.
    m_editor->setPlainText(QString::fromUtf8(bytes));
    // As the editor holds it: CRLF line ends come back as LF.
    m_loadedText = m_editor->toPlainText();
    return true;
}

} // namespace zr::ui
