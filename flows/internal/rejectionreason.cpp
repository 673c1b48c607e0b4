/*
 * Turns a failed answer's status and body into one short line, stripping C comment markers,
 * dropping blank lines and joining the rest with "; ".
 */
#include "flows/internal/rejectionreason.h"

#include <QStringList>

namespace zr::flows {

namespace {

// The lines of a C comment without "/*", "*/" and the leading "*" of each line.
QString withoutCommentMarkers(QString body)
{
    body = body.trimmed();
    if (!body.startsWith(QLatin1String("/*")) || !body.endsWith(QLatin1String("*/")) || body.size() < 4)
        return body;
    body = body.mid(2, body.size() - 4);
    QStringList lines = body.split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'*'))
            line.remove(0, 1);
    }
    return lines.join(u'\n');
}

} // namespace

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

QString rejectionReason(int status, const QString& body)
{
    const QString statusText = QStringLiteral("HTTP %1").arg(status);
    // A body that is no text (an archive, say) explains nothing.
    if (body.contains(QChar::Null) || body.contains(QChar::ReplacementCharacter))
        return statusText;
    QStringList lines;
    for (const QString& line : withoutCommentMarkers(body).split(u'\n')) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines << simplified;
    }
    QString explanation = lines.join(QStringLiteral("; "));
    // Keeps at most 159 characters and adds the ellipsis, so the explanation stays within
    // kMaxExplanation.
    if (explanation.size() > kMaxExplanation)
        explanation = explanation.left(kMaxExplanation - 1).trimmed() + QChar(0x2026);
    return explanation.isEmpty() ? statusText : statusText + QStringLiteral(": ") + explanation;
}

} // namespace zr::flows
