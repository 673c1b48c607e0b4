#pragma once
// frameStruct: the over-the-air packet of the chosen chip mode and work mode, with the
// CRC, whitening and control-field brackets.
#include "ui/framediagram/bracketgeometry.h"
#include "ui/framediagram/frameformattable.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace zr::ui {

class BracketOverlay;
class FieldBox;

class FrameDiagram final : public QWidget {
    Q_OBJECT
public:
    explicit FrameDiagram(QWidget* parent = nullptr);
    ~FrameDiagram() override;

    // From the mode rule only: rebuilds the row and requests a redraw of the brackets.
    void setModes(int chipMode, int workMode);
    // The live length texts; nothing while the input is empty.
    void setLengths(std::optional<int> txAddrWidth, std::optional<int> crc, std::optional<int> txLen);
    // Requests a redraw of the brackets (when the diagram's tab becomes active).
    void loadLines();
    // The name and the description a screen reader speaks, in the interface language.
    void retranslate();

    // As wide as it is drawn at the start size; narrower only when the page has less room.
    QSize sizeHint() const override;

    QString key() const { return m_key; }
    QList<FieldBox*> boxes() const { return m_boxes; }
    // The brackets as last drawn, in this widget's coordinates.
    QList<Bracket> brackets() const;
    // The widget the brackets are painted on: the diagram's parent, whose padding they reach into.
    BracketOverlay* overlay() const;
    // The two stages of a redraw request, exposed so that their intervals can be checked.
    const QTimer& mergeTimer() const { return m_mergeTimer; }
    const QTimer& settleTimer() const { return m_settleTimer; }

signals:
    // A redraw ran; the brackets now match the boxes as laid out (none while hidden).
    void bracketsDrawn();

protected:
    bool event(QEvent* event) override;

private:
    void rebuildRow();
    void drawBrackets();
    void placeOverlay();
    void describe();

    QHBoxLayout* m_row;
    QList<FieldBox*> m_boxes;
    QPointer<BracketOverlay> m_overlay;
    QTimer m_mergeTimer;
    QTimer m_settleTimer;
    QString m_key;
    QString m_chipLabel; // the modes' labels, as their selects show them
    QString m_workLabel;
    const FrameFormat* m_format = nullptr;
    FrameLengths m_lengths;
};

} // namespace zr::ui
