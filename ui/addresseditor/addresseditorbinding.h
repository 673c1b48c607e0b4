#pragma once
// Ties the multi-pipe editor to the model's state of it. The editor shows what the model
// holds, and when is the view's own choice: the pipes of an applied configuration 200 ms after
// the action, a state put in whole (a file, the edit history) at once. The user's edits go back
// to the model as its actions. The page builds the editor late, after its first paint: a load
// due by then lands when the editor comes, one not due yet keeps the time it has left.
#include "config/editormodel.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <optional>

namespace zr::ui {

class MultiPipeAddressEditor;

class AddressEditorBinding final : public QObject {
    Q_OBJECT
public:
    explicit AddressEditorBinding(config::EditorModel& model, QObject* parent = nullptr);

    // From now on `editor` shows the model's state and sends the user's edits; once only.
    void attach(MultiPipeAddressEditor& editor);

private:
    void onChange(config::AddressEditorChange change);

    struct PendingLoad {
        config::AddressEditorState state;
        QDeadlineTimer due;
    };

    config::EditorModel& m_model;
    config::Subscription m_changes;
    QPointer<MultiPipeAddressEditor> m_editor;
    // Until the editor comes: what it would show now, and the load of an applied configuration
    // it would show later (only the last counts, each load replaces every byte and pipe).
    config::AddressEditorState m_shown;
    std::optional<PendingLoad> m_pendingLoad;
};

} // namespace zr::ui
