#pragma once
// addr: the multi-pipe address editor. Pipes 1 to 5 share their upper four bytes and differ
// in the lowest; connector lines show which pipe takes which bytes. The editor shows a
// selection and bytes that it is given or that the user types, and never writes formData;
// `AddressEditorBinding` ties it to the model's state.
#include "config/addresseditorstate.h"
#include "config/pipeaddressentry.h"
#include "ui/addresseditor/connectorgeometry.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <chrono>

class QPushButton;

namespace zr::ui {

class ConnectorOverlay;
class HexByteField;

class MultiPipeAddressEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPipeCount = 5;
    static constexpr int kRedrawDelayMs = 200;

    explicit MultiPipeAddressEditor(QWidget* parent = nullptr);

    // Loads the selection and bytes of pipes 1 to 5 from `rxAddr` (six entries, pipe 0 first).
    // With multi-pipe reception off every pipe becomes selected. While the editor is shown the
    // lines are redrawn, so that a pipe the load selects gets its line as well.
    void loadConfig(int enMultiPipe, const nlohmann::json& rxAddr);
    // Pipes 1 to 5: each pipe's selection and its five bytes, an empty field read as 0xCC.
    std::array<config::PipeAddressEntry, 5> getPipeAddrs() const;
    // The same load 200 ms from now.
    void scheduleLoadConfig(int enMultiPipe, const nlohmann::json& rxAddr);
    // Loads `state` after `delay`, as `loadConfig` loads a configuration.
    void scheduleLoadState(const config::AddressEditorState& state, std::chrono::milliseconds delay);
    // Loads scheduled so far do not land.
    void dropScheduledLoads();
    // The texts of the byte fields and the selection, as shown.
    config::AddressEditorState state() const;
    // Shows `state` at once, and redraws the lines while the editor is shown; a load scheduled
    // before is dropped.
    void loadState(const config::AddressEditorState& state);

    // Removes the lines now and draws them anew 200 ms later; every call has its own timer.
    void loadLines();
    // Removes the lines now.
    void clearLines();

    // Greys out the nine byte fields; the pipe tags stay clickable.
    void setBytesLocked(bool locked);
    bool isDisabled() const { return m_disabled; }

    bool isPipeSelected(int pipe) const { return m_selected.at(pipe - 1); }
    // The lines on screen, in the editor's coordinates.
    const QList<Connector>& lines() const;
    // Redraw timers started by loadLines that have not fired yet.
    int pendingRedraws() const { return m_pendingRedraws; }
    // Scheduled loads that have neither landed nor been dropped yet.
    int pendingLoads() const { return m_pendingLoads; }

    QPushButton* pipeTag(int pipe) const { return m_tags.at(pipe - 1); }
    QWidget* sharedBlock() const { return m_sharedBlock; }
    QWidget* pipeSlot(int pipe) const { return m_slots.at(pipe - 1); }
    HexByteField* pipeRow(int pipe) const { return m_pipeFields.at(pipe - 1); }

signals:
    // The user changed a byte or toggled a pipe.
    void edited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each built in its final parent, the dashed box: moved afterwards it would be styled over again.
    QWidget* buildTagColumn(QWidget* box);
    QWidget* buildSharedBlock(QWidget* box);
    QWidget* buildPipeColumn(QWidget* box);
    void setPipeSelected(int pipe, bool selected);
    void showState(const config::AddressEditorState& state);
    void showLoaded(const config::AddressEditorState& state);
    void drawLines();
    QRectF rectInEditor(const QWidget* widget) const;
    void trackWindow();
    // The names a screen reader speaks, in the interface language.
    void retranslate();

    std::array<bool, kPipeCount> m_selected {true, true, true, true, true};
    std::array<QPushButton*, kPipeCount> m_tags {};
    std::array<HexByteField*, 4> m_sharedFields {};
    std::array<HexByteField*, kPipeCount> m_pipeFields {};
    std::array<QWidget*, kPipeCount> m_slots {};
    QWidget* m_sharedBlock = nullptr;
    ConnectorOverlay* m_overlay = nullptr;
    QPointer<QWidget> m_trackedWindow;
    bool m_disabled = true;
    int m_pendingRedraws = 0;
    int m_pendingLoads = 0;
    quint64 m_loadGeneration = 0; // a load scheduled before the last `loadState` or drop does not land
};

} // namespace zr::ui
