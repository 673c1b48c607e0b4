#pragma once
// Notices at the top centre of the window. Each wraps within the window, its text can be
// selected and copied, and it stays 3 seconds, longer for a longer text, and as long as the
// pointer rests on it. Notices shown together stack below each other and close up as they go.
#include <QCoreApplication>
#include <QString>

class QWidget;

namespace zr::host {
class KeyValueStore;
}

namespace zr::ui {

enum class MessageKind { Success, Error };

// Shows `text` over the window that holds `parent`.
void showMessage(QWidget* parent, MessageKind kind, const QString& text);

// Tells the user, over `page`'s window, each time the store keeps its damaged file aside.
void tellWhenStoreIsKeptAside(host::KeyValueStore& store, QWidget* page);
inline constexpr char kStoreKeptAside[] = QT_TRANSLATE_NOOP("Messages", "设置文件已损坏，已另存为: ");

// How long a short notice stays, in milliseconds.
inline constexpr int kMessageDurationMs = 3000;
// A text of up to this many characters is short; each further one adds to its time, up to
// the longest time a notice stays by itself.
inline constexpr int kShortMessageLength = 40;
inline constexpr int kMessageMsPerExtraCharacter = 60;
inline constexpr int kLongestMessageDurationMs = 30000;

// How long a notice of `text` stays while the pointer is not on it.
int messageDurationMs(const QString& text);

} // namespace zr::ui
