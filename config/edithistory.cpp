/*
 * Keeps user actions as steps in one deque that `m_done` splits in two: the steps before it can be
 * undone, the rest redone. Undo and redo only move that index and hand the step to the put-back
 * callback, while recording cuts off the undone tail and then appends, or merges into the last
 * step during typing. The clean point counts on the same scale as `m_done`, so trimming the deque
 * has to shift it too. Observers are called last, when steps and indexes agree again.
 */
#include "config/edithistory.h"

#include <algorithm>

namespace zr::config {

namespace {

ChangedKeys keysOf(const EditStep& step)
{
    ChangedKeys keys;
    for (const FieldChange& change : step.fields)
        keys.insert(change.name);
    return keys;
}

// `next` followed `into` while the same field was being typed in: `into` now ends where
// `next` ends, and what came back to its start leaves the step.
void grow(EditStep& into, EditStep next)
{
    // A field already in the step keeps its first `before` and takes only the newer `after`: 1 to
    // 12 followed by 12 to 125 becomes 1 to 125.
    for (FieldChange& change : next.fields) {
        const auto held = std::find_if(into.fields.begin(), into.fields.end(),
                                       [&](const FieldChange& c) { return c.name == change.name; });
        if (held == into.fields.end())
            into.fields.push_back(std::move(change));
        else
            held->after = std::move(change.after);
    }
    std::erase_if(into.fields, [](const FieldChange& c) { return c.before == c.after; });
    if (next.editorAfter) {
        if (!into.editorBefore)
            into.editorBefore = std::move(next.editorBefore);
        into.editorAfter = std::move(next.editorAfter);
    }
    if (into.editorBefore == into.editorAfter) {
        into.editorBefore.reset();
        into.editorAfter.reset();
    }
    into.selectedRowAfter = next.selectedRowAfter;
}

} // namespace

bool EditStep::empty() const
{
    return fields.empty() && editorBefore == editorAfter && selectedRowBefore == selectedRowAfter;
}

EditHistory::EditHistory(PutBack putBack) : m_putBack(std::move(putBack)) {}

void EditHistory::record(EditStep step)
{
    if (step.empty())
        return;
    // Taken before the step is moved away, and from the new step alone: a field that came back to
    // its start drops out of the grown step, yet observers must still hear of it.
    const ChangedKeys changed = keysOf(step);
    if (m_growing && canUndo() && !canRedo()) {
        grow(m_steps.back(), std::move(step));
        // With the clean point at 3 and `m_done` at 4, taking the cancelled step away gives 3
        // again, so the configuration counts as saved.
        if (m_steps.back().empty()) {
            m_steps.pop_back();
            --m_done;
            m_growing = false;
        }
        notify(changed);
        return;
    }
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    if (m_clean && *m_clean > m_done)
        m_clean.reset(); // the saved configuration was among the steps undone
    m_steps.push_back(std::move(step));
    ++m_done;
    // Dropping the oldest step moves every index down by one: a clean point of 4 becomes 3, and
    // one of 0 is lost because no undo reaches that state now.
    if (m_steps.size() > kStepLimit) {
        m_steps.pop_front();
        --m_done;
        if (m_clean)
            m_clean = *m_clean == 0 ? std::nullopt : std::optional<std::size_t>(*m_clean - 1);
    }
    m_growing = m_typing;
    notify(changed);
}

bool EditHistory::undo()
{
    if (!canUndo())
        return false;
    m_growing = false;
    --m_done;
    // This refers into the deque, and the step now counts as undone, so the callback must not
    // record: that would erase the step while it is being read.
    const EditStep& step = m_steps[m_done];
    m_putBack(step, StepSide::Before);
    notify(keysOf(step));
    return true;
}

bool EditHistory::redo()
{
    if (!canRedo())
        return false;
    m_growing = false;
    const EditStep& step = m_steps[m_done];
    ++m_done;
    m_putBack(step, StepSide::After);
    notify(keysOf(step));
    return true;
}

void EditHistory::beginTyping()
{
    m_typing = true;
    m_growing = false;
}

void EditHistory::endTyping()
{
    m_typing = false;
    m_growing = false;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_clean = 0;
    m_growing = false;
    notify({});
}

void EditHistory::markClean()
{
    m_clean = m_done;
    m_growing = false;
    notify({});
}

void EditHistory::forgetClean()
{
    m_clean.reset();
    notify({});
}

Subscription EditHistory::observe(Observer observer)
{
    auto registration = std::make_shared<ObserverRegistration>(ObserverRegistration {{}, std::move(observer)});
    m_observers->push_back(registration);
    return Subscription(m_observers, registration);
}

void EditHistory::notify(const ChangedKeys& changed)
{
    // The copy keeps the loop valid when an observer changes the list, and `active` is read just
    // before each call so that a registration ended meanwhile is skipped.
    const ObserverList observers = *m_observers;
    for (const auto& registration : observers) {
        if (registration->active)
            registration->observer(changed);
    }
}

} // namespace zr::config
