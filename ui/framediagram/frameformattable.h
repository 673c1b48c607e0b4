#pragma once
// The frame format table: for each chip mode and work mode, the fields of the packet left
// to right with their length texts and groups, and where each group's bracket goes.
#include "ui/framediagram/bracketgeometry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zr::ui {

inline const QString kGroupCrcWhiten = QStringLiteral("CRC/Whiten");
inline const QString kGroupCrcWhitenExcludeAddr = QStringLiteral("CRC/Whiten\r(Exclude Addr)");
inline const QString kGroupPacketControlField = QStringLiteral("Packet Control Field");

struct FrameField {
    QString id;
    QString label;
    QString length;       // the fixed length text; empty for the fields that follow the configuration
    QStringList groups;   // in order
};

struct GroupPlacement {
    QString group;
    BracketPlacement placement;
};

struct FrameFormat {
    QString key;
    QList<FrameField> list;
    QList<GroupPlacement> positionConfig;

    // Every group named in `list` has one; the default placement otherwise.
    BracketPlacement placementOf(const QString& group) const;
};

// A group and its member fields as indices into `list`, in the order of `list`.
struct BracketGroup {
    QString name;
    QList<int> members;
};

// The configuration values the live length texts follow; empty while the input is.
struct FrameLengths {
    std::optional<int> txAddrWidth;
    std::optional<int> crc;
    std::optional<int> txLen;
};

const QList<FrameFormat>& frameFormatTable();

// The chip mode's label, an underscore and the work mode: "VX1_1".
QString frameFormatKey(int chipMode, int workMode);

// The entry with this key, or nullptr.
const FrameFormat* findFrameFormat(const QString& key);

// Groups in the order of their first occurrence, reading fields left to right and each
// field's groups in order.
QList<BracketGroup> bracketGroups(const FrameFormat& format);

// The field's fixed text, or for Address, Payload and CRC the live value followed by "bytes".
QString lengthText(const FrameField& field, const FrameLengths& lengths);

} // namespace zr::ui
