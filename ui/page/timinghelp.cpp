/*
 * Builds a fixed list of help lines, the headings flagged bold, and turns a list of such lines
 * into rich text with one paragraph per line.
 */
#include "ui/page/timinghelp.h"

#include <QCoreApplication>

namespace zr::ui {

// Only the two headings go through translate(); the formulas are plain literals and read the same
// in every language.
QList<HelpLine> timingHelpLines()
{
    // The terms are those the timing rule uses; they are kept here as written for the user.
    return {
        {QCoreApplication::translate("TimingHelp", "●enhance发送端：TRxDelay = 0us,  RxTimeout =  Trxesc + Ttxsetup + Twritefifo + Tota + 100us"), true},
        {QStringLiteral("○Trxesc = 30us")},
        {QStringLiteral("○Ttxsetup = 70us")},
        {QStringLiteral("○Twritefifo = payloadlen * 8 / spi_clk * 1000000us")},
        {QStringLiteral("○TotaK3M = ((3 + addrlen + payloadlen + crc) * 8 +  10(flag)) / datarate * 1000000us")},
        {QStringLiteral("○TotaVX1 = ((1 + addrlen + payloadlen + crc) * 8 +  9(flag)) / datarate * 1000000us")},
        {QStringLiteral("○TotaVX2 = ((1 + addrlen + payloadlen + crc) * 8 +  10(flag)) / datarate * 1000000us")},
        {QCoreApplication::translate("TimingHelp", "●enhance接收端：TRxDelay =  Twritefifo * 1.1， RxTimeout = 0us"), true},
        {QStringLiteral("○Twritefifo = payloadlen * 8 / spi_clk * 1000000us")},
    };
}

QString helpRichText(const QList<HelpLine>& lines)
{
    QString html;
    for (const HelpLine& line : lines) {
        // Escaping comes before the tags are added, so a < or & in a line shows as text and not as
        // markup. simplified() also trims both ends.
        const QString text = line.text.simplified().toHtmlEscaped();
        html += line.bold ? QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(text)
                          : QStringLiteral("<p style=\"margin:0\">%1</p>").arg(text);
    }
    return html;
}

} // namespace zr::ui
