#pragma once
// A question mark in a circle; hovering it shows its rich tooltip to its left.
#include <QPointer>
#include <QWidget>

namespace zr::ui {

class RichTooltip;

class HelpIcon final : public QWidget {
    Q_OBJECT
public:
    HelpIcon(const QString& richText, QWidget* parent = nullptr);
    ~HelpIcon() override;

    QString richText() const { return m_richText; }
    // A tooltip already made shows the new text the next time.
    void setRichText(const QString& richText);
    // The tooltip while it exists; it is made on the first hover, inside the icon's window.
    RichTooltip* tooltip() const;

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // From the keyboard the help shows while the icon holds the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showHelp();

    QString m_richText;
    QPointer<RichTooltip> m_tooltip;
};

} // namespace zr::ui
