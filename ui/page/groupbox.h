#pragma once
// groupBox: a titled frame around other content, the title sitting on the upper border.
#include <QWidget>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace zr::ui {

class GroupBox final : public QWidget {
    Q_OBJECT
public:
    explicit GroupBox(const QString& title, QWidget* parent = nullptr);

    // The content, centred horizontally and vertically in the frame.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    QFrame* frame() const { return m_frame; }

    void setPaddingTop(int px);
    void setPaddingBottom(int px);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTitle();

    QFrame* m_frame;
    QLabel* m_title;
    QVBoxLayout* m_frameLayout;
    QWidget* m_content = nullptr;
    int m_paddingTop = 10;
    int m_paddingBottom = 10;
};

} // namespace zr::ui
