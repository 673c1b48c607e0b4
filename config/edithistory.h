#pragma once
// The editor page's edit history: one step per user action, undone and redone whole. A step
// keeps what its action changed: every field it changed, added or removed (the writes of the
// parameter rules inside the action among them, and the display texts a list row brings),
// the multi-pipe editor's state when the action changed it, and the list's selected row.
// Putting a step back writes those values as they were; no rule runs on them again.
#include "config/addresseditorstate.h"
#include "config/observedconfig.h"
#include "config/subscription.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zr::config {

struct EditStep {
    FieldChanges fields;
    // Only when the action changed the editor's bytes or pipes.
    std::optional<AddressEditorState> editorBefore;
    std::optional<AddressEditorState> editorAfter;
    int selectedRowBefore = -1;
    int selectedRowAfter = -1;

    // Nothing to put back: the action changed nothing, or a grown step came back to its start.
    bool empty() const;
    friend bool operator==(const EditStep&, const EditStep&) = default;
};

// Which of a step's two sides is put back: its start for an undo, its end for a redo.
enum class StepSide { Before, After };

class EditHistory final {
public:
    // The oldest steps go beyond this. Two hundred actions reach back further than anyone
    // retraces by hand, and a step holds only what one action changed (a preset, the most,
    // some sixty fields), so the history stays far below a megabyte.
    static constexpr std::size_t kStepLimit = 200;

    using PutBack = std::function<void(const EditStep& step, StepSide side)>;
    // `putBack` shows one side of a step on the page.
    explicit EditHistory(PutBack putBack);
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A user action ended: its step joins the history, and the steps undone before it go.
    // A step that changed nothing is no step.
    void record(EditStep step);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The steps that can be undone, and those that can be redone.
    std::size_t undoCount() const { return m_done; }
    std::size_t redoCount() const { return m_steps.size() - m_done; }
    // Puts back the start of the last step done, or the end of the next step undone; false
    // when there is none.
    bool undo();
    bool redo();

    // A field being typed in is written at every keystroke. The actions from `beginTyping` to
    // `endTyping` grow one step, made by the first of them, so that the value the field has
    // when its typing is committed is one step. An undo, a redo, a clean point and the next
    // `beginTyping` end that step too.
    void beginTyping();
    void endTyping();

    // A new history: no steps, and the configuration as it stands is the saved one.
    void clear();
    // The configuration as it stands is the saved one (or, without a file, one that needs no
    // saving: a preset as the list gives it).
    void markClean();
    // No state in the history is the saved one: a configuration restored from an autosave.
    void forgetClean();
    // Whether the configuration is the saved one: an undo back to it clears the modified
    // marker, a redo past it sets it again.
    bool isClean() const { return m_clean == m_done; }

    // Runs after every change of the history: a step made, grown, undone or redone, the clean
    // point moved, the history cleared. `changed` holds the fields of the step concerned.
    Subscription observe(Observer observer);

private:
    void notify(const ChangedKeys& changed);

    PutBack m_putBack;
    std::deque<EditStep> m_steps;
    std::size_t m_done = 0; // the steps before it are done, the others undone
    std::optional<std::size_t> m_clean = 0; // `m_done` at the saved configuration, if any
    bool m_typing = false;
    bool m_growing = false; // the last step done takes in the next action
    std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
};

} // namespace zr::config
