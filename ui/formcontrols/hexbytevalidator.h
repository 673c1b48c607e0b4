#pragma once
// The per-edit filter of a hex byte input: every edit (typing, pasting, input-method
// commits) is upper-cased and stripped to 0-9 and A-F, keeping at most two characters.
// A character inserted into a field that already holds two is refused outright, so the
// field keeps its text rather than losing its second digit.
#include <QValidator>

namespace zr::ui {

class HexByteValidator final : public QValidator {
    Q_OBJECT
public:
    explicit HexByteValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    // The text the field held after the last accepted edit.
    mutable QString m_accepted;
};

} // namespace zr::ui
