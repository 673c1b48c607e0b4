#pragma once
// The window's setting of the generation service: its address (empty for the built-in one,
// which the field shows greyed) and the file that holds its token, both checked before the
// choice is kept. Opened from the list's menu.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace zr::flows {
class ServiceChoice;
}

namespace zr::ui {

class ServiceDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ServiceDialog(flows::ServiceChoice& choice, QWidget* parent = nullptr);

    // The menu entry that opens the dialog over `window`.
    static QAction* makeMenuAction(flows::ServiceChoice& choice, QWidget* window);

    void accept() override;

private:
    void showProblem(const QString& text);

    flows::ServiceChoice& m_choice;
    QLineEdit* m_address;
    QLineEdit* m_tokenFile;
    QLabel* m_problem;
};

} // namespace zr::ui
