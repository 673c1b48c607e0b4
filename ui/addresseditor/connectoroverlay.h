#pragma once
// A transparent layer over its parent that draws connector lines above the laid-out
// widgets. It lets every mouse event through, keeps its parent's size and stays on top.
#include "ui/addresseditor/connectorgeometry.h"

#include <QList>
#include <QWidget>

namespace zr::ui {

class ConnectorOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectorOverlay(QWidget* parent);

    void setConnectors(QList<Connector> connectors);
    void clear();
    // What is drawn, in this overlay's (= the parent's) coordinates.
    const QList<Connector>& connectors() const { return m_connectors; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Connector> m_connectors;
};

} // namespace zr::ui
