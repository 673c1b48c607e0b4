#pragma once
// Draws the frame diagram's brackets over its host widget. It covers the whole host, so
// brackets reaching into the host's padding are not clipped by the diagram's own rectangle;
// it ignores the mouse, follows the host's size and stays above the host's other children.
#include "ui/framediagram/bracketgeometry.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zr::ui {

class BracketOverlay final : public QWidget {
    Q_OBJECT
public:
    // `anchor` is the widget whose coordinates the brackets are given in; it is the host
    // itself or one of its descendants.
    BracketOverlay(QWidget* anchor, QWidget* host);

    void setHost(QWidget* host);
    void setBrackets(const QList<Bracket>& brackets);
    const QList<Bracket>& brackets() const { return m_brackets; }

    static QFont labelFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    QList<Bracket> m_brackets;
};

} // namespace zr::ui
