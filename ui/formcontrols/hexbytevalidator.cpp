/*
 * Cleans each edit in place, text and cursor together, or refuses it. The last accepted text is
 * kept between calls, because only a comparison with it tells a digit added to a full field from a
 * replacement.
 */
#include "ui/formcontrols/hexbytevalidator.h"

#include "config/hexbyte.h"

namespace zr::ui {

namespace {

bool isHexDigit(QChar c)
{
    const QChar u = c.toUpper();
    return (u >= QLatin1Char('0') && u <= QLatin1Char('9')) || (u >= QLatin1Char('A') && u <= QLatin1Char('F'));
}

// Whether `edited` is `before` with characters inserted at one place and nothing removed.
bool isPureInsertion(const QString& before, const QString& edited)
{
    if (edited.size() <= before.size())
        return false;
    qsizetype prefix = 0;
    while (prefix < before.size() && before[prefix] == edited[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not run into the prefix, or a character would count twice: from "AA" to "AAA"
    // the prefix is 2 and the suffix 0.
    while (suffix < before.size() - prefix && before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == before.size();
}

} // namespace

HexByteValidator::HexByteValidator(QObject* parent) : QValidator(parent) {}

QValidator::State HexByteValidator::validate(QString& input, int& pos) const
{
    qsizetype validBeforeCursor = 0;
    qsizetype valid = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (!isHexDigit(input[i]))
            continue;
        ++valid;
        if (i < pos)
            ++validBeforeCursor;
    }
    // From "12" to "132" is refused, while "345" pasted over "12" goes on to the filter.
    if (valid > 2 && m_accepted.size() == 2 && isPureInsertion(m_accepted, input))
        return Invalid; // the field is full: the line edit undoes the keystroke

    input = QString::fromStdString(config::filterHexByteText(input.toStdString()));
    // For "zA" with the cursor at 2, one digit lies before it, so the cursor moves to 1.
    pos = static_cast<int>(std::min<qsizetype>(validBeforeCursor, input.size()));
    m_accepted = input;
    return Acceptable;
}

} // namespace zr::ui
