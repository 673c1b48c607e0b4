#pragma once
// The page's undo and redo: "撤销" (Ctrl+Z) and "重做" (Ctrl+Y, Ctrl+Shift+Z), on the window so
// that the keys work wherever the focus is on the page, each disabled when there is nothing to
// undo or redo. A text input keeps its own undo of typing not yet committed: there the keys
// undo and redo that typing first. What is typed in an input, from the moment it takes the
// focus until it loses it or Enter is pressed, is one step of the edit history.
#include "config/subscription.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QLineEdit;

namespace zr::config {
class EditHistory;
}

namespace zr::ui {

class HomePage;

// Owned by whoever declares it, with no Qt parent, as DocumentActions is.
class HistoryActions final : public QObject {
    Q_OBJECT
public:
    // `window` carries the shortcuts.
    HistoryActions(HomePage& page, QWidget& window);
    ~HistoryActions() override;

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void undo();
    void redo();
    void afterStep();
    void showState();
    void retranslate();
    void onFocusChanged(QWidget* now);
    void startTyping(QLineEdit* input);
    void stopTyping();
    // Whether the focused input takes the key for typing of its own that is not committed.
    bool inputTakes(const QLineEdit* input, bool undo) const;

    HomePage& m_page;
    config::EditHistory& m_history; // the model's, which outlives the page
    QAction* m_undo;
    QAction* m_redo;
    config::Subscription m_historyObserver;
    // The input being typed in, its text when the typing began, and whether anything was typed.
    QPointer<QLineEdit> m_typingIn;
    QString m_textAtStart;
    bool m_typed = false;
};

} // namespace zr::ui
