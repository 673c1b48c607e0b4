/*
 * Turns what a flow reports into the words the user reads and the line left in the developer log.
 * `tellNotice` passes the notice to `logNotice`, which takes its words from `Notices::wordsOf`,
 * writes the log line and hands the words back for the message. The two outputs are decided apart:
 * without a kind no message is shown, and with an empty tag no line is logged.
 */
#include "ui/common/noticewords.h"

#include "ui/common/uilog.h"

#include <QDir>

namespace zr::ui {

namespace {

// Where a saved file or an exported project went, after the message's own words, as the
// system writes paths.
QString withPath(const QString& path)
{
    // The leading space belongs to the path, so a message without a path ends cleanly after its
    // own words.
    return path.isEmpty() ? QString() : QStringLiteral(" ") + QDir::toNativeSeparators(path);
}

} // namespace

QString Notices::serviceUnreachableNote(const QString& baseUrl)
{
    return tr("（生成服务 %1 没有应答：请用 make run 启动它；安装的工具请从启动器"
              "（桌面菜单中的“ZR540 Code Generator”）打开，启动器会一并启动它）")
        .arg(baseUrl);
}

// The messages are translated; the log tags are the developer log's and stay as they are.
NoticeWords Notices::wordsOf(const flows::Notice& notice)
{
    using What = flows::Notice::What;
    // The reason as the user reads it: the detail, and how to start a service that gave no answer.
    const QString reason = notice.unansweredService.isEmpty()
                               ? notice.detail
                               : notice.detail + serviceUnreachableNote(notice.unansweredService);
    switch (notice.what) {
    case What::NothingToExport:
        return {MessageKind::Error, tr("请先保存参数!"), {}, {}};
    case What::HeaderExportFailed:
        return {MessageKind::Error, tr("生成头文件失败:") + reason, QStringLiteral("生成头文件失败"), reason};
    case What::HeaderReadFailed:
        // The user reads the same message as for `HeaderExportFailed`; only the log tag tells the
        // two apart.
        return {MessageKind::Error, tr("生成头文件失败:") + reason, QStringLiteral("show code"), reason};
    case What::HeaderSaveFailed:
        return {MessageKind::Error, tr("导出失败:") + reason, QStringLiteral("save"), reason};
    case What::HeaderSaved:
        return {MessageKind::Success, tr("保存成功！") + withPath(notice.detail), {}, {}};
    case What::ProjectRequestFailed:
        return {MessageKind::Error, tr("导出失败:") + reason, QStringLiteral("error"), reason};
    case What::ProjectExportCancelled:
        return {MessageKind::Error, tr("已取消导出!"), {}, {}};
    case What::ProjectWriteFailed:
        return {MessageKind::Error, tr("导出失败:") + reason, QStringLiteral("导出失败"), reason};
    case What::ProjectArchiveWritten:
        return {std::nullopt, {}, QStringLiteral("导出成功"), notice.detail};
    case What::ProjectUnpackFailed: {
        // The note joins the reason before the return, so that the message and the log line both
        // carry it.
        const QString withNote = reason + tr("（所选文件夹中可能留有部分工程文件）");
        return {MessageKind::Error, tr("导出失败:") + withNote, QStringLiteral("ZIP 文件解压失败:"), withNote};
    }
    case What::ProjectExported:
        return {MessageKind::Success, tr("导出成功！") + withPath(notice.detail), QStringLiteral("ZIP 文件解压成功"), {}};
    }
    return {MessageKind::Error, reason, {}, {}};
}

NoticeWords logNotice(const flows::Notice& notice)
{
    NoticeWords words = Notices::wordsOf(notice);
    if (words.logTag.isEmpty())
        return words;
    // An empty optional never equals `Error`, so a notice without a kind, such as
    // `ProjectArchiveWritten`, is logged as information.
    const bool failure = words.kind == MessageKind::Error;
    if (words.logValue.isEmpty()) {
        if (failure)
            qCWarning(lcUi).noquote() << words.logTag;
        else
            qCInfo(lcUi).noquote() << words.logTag;
    } else if (failure) {
        qCWarning(lcUi).noquote() << words.logTag << words.logValue;
    } else {
        qCInfo(lcUi).noquote() << words.logTag << words.logValue;
    }
    return words;
}

void tellNotice(QWidget* parent, const flows::Notice& notice)
{
    // Logging comes first and does not depend on the message: with a null `parent`, `showMessage`
    // returns at once, yet the line is written.
    const NoticeWords words = logNotice(notice);
    if (words.kind)
        showMessage(parent, *words.kind, words.text);
}

} // namespace zr::ui
