/*
 * Holds the fixed packet layouts, one per pair of chip and work mode, and answers questions about
 * them. A mode pair becomes a text key, the key selects an entry of the table, and that entry
 * yields the bracket groups, their placement and the length texts. FrameDiagram keeps a pointer to
 * the entry it found, which stays valid because the table is a function-local static that is built
 * once and never changed.
 */
#include "ui/framediagram/frameformattable.h"

#include "config/optiontables.h"

#include <algorithm>

namespace zr::ui {

namespace {

// These texts serve as both id and label. lengthText compares ids with the Address, Payload and
// CRC ones, so a field built from a different text would lose its live length.
const QString kPreamble = QStringLiteral("Preamble");
const QString kAddress = QStringLiteral("Address");
const QString kLength = QStringLiteral("Length");
const QString kPid = QStringLiteral("PID");
const QString kNoAck = QStringLiteral("NO_ACK");
const QString kPayload = QStringLiteral("Payload");
const QString kCrc = QStringLiteral("CRC");

FrameField field(const QString& name, const QString& length, const QStringList& groups = {})
{
    return FrameField{name, name, length, groups};
}

constexpr BracketPlacement below(double level, double endDy = 1)
{
    return BracketPlacement{BracketSide::Bottom, level, endDy};
}

constexpr BracketPlacement above()
{
    return BracketPlacement{BracketSide::Top, 1, 1};
}

// Normal mode: no packet control field, and CRC is covered by the bracket that excludes
// the address, which therefore ends at CRC's left edge.
FrameFormat normalEntry(const QString& key, const QString& preamble)
{
    return FrameFormat{
        key,
        {
            field(kPreamble, preamble),
            field(kAddress, {}, {kGroupCrcWhiten}),
            field(kPayload, {}, {kGroupCrcWhiten, kGroupCrcWhitenExcludeAddr}),
            field(kCrc, {}, {kGroupCrcWhitenExcludeAddr}),
        },
        {
            {kGroupCrcWhiten, below(1.5)},
            {kGroupCrcWhitenExcludeAddr, below(1, 0)},
        },
    };
}

// Enhance mode: Length, PID and NO_ACK between Address and Payload; on VX chips they form
// the packet control field.
FrameFormat enhanceEntry(const QString& key, const QString& preamble, const QString& lengthBits, bool controlField)
{
    QStringList controlGroups{kGroupCrcWhiten, kGroupCrcWhitenExcludeAddr};
    // Both bottom brackets cover Length to Payload, so they get different levels, 1.5 and 1. CRC
    // names no group here, so neither reaches past Payload.
    QList<GroupPlacement> placements{
        {kGroupCrcWhiten, below(1.5)},
        {kGroupCrcWhitenExcludeAddr, below(1)},
    };
    // The group and its placement are added together: without the second, placementOf would fall
    // back to the default placement.
    if (controlField) {
        controlGroups.prepend(kGroupPacketControlField);
        placements.prepend({kGroupPacketControlField, above()});
    }
    return FrameFormat{
        key,
        {
            field(kPreamble, preamble),
            field(kAddress, {}, {kGroupCrcWhiten}),
            field(kLength, lengthBits, controlGroups),
            field(kPid, QStringLiteral("2 bits"), controlGroups),
            field(kNoAck, QStringLiteral("1 bit"), controlGroups),
            field(kPayload, {}, {kGroupCrcWhiten, kGroupCrcWhitenExcludeAddr}),
            field(kCrc, {}),
        },
        placements,
    };
}

} // namespace

BracketPlacement FrameFormat::placementOf(const QString& group) const
{
    for (const GroupPlacement& p : positionConfig) {
        if (p.group == group)
            return p.placement;
    }
    return {};
}

const QList<FrameFormat>& frameFormatTable()
{
    static const QList<FrameFormat> table{
        normalEntry(QStringLiteral("K3M_0"), QStringLiteral("3bytes")),
        enhanceEntry(QStringLiteral("K3M_1"), QStringLiteral("3bytes"), QStringLiteral("7 bits"), false),
        normalEntry(QStringLiteral("VX1_0"), QStringLiteral("1 byte")),
        enhanceEntry(QStringLiteral("VX1_1"), QStringLiteral("1 byte"), QStringLiteral("6 bits"), true),
        normalEntry(QStringLiteral("VX2_0"), QStringLiteral("1 byte")),
        enhanceEntry(QStringLiteral("VX2_1"), QStringLiteral("1 byte"), QStringLiteral("8 bits"), true),
    };
    return table;
}

QString frameFormatKey(int chipMode, int workMode)
{
    const std::string chip = config::labelOf(config::chipModeOptions, chipMode);
    return QString::fromStdString(chip) + QLatin1Char('_') + QString::number(workMode);
}

const FrameFormat* findFrameFormat(const QString& key)
{
    // Iterates by reference, since the address returned must be that of the table's own entry, not
    // of a loop copy.
    for (const FrameFormat& format : frameFormatTable()) {
        if (format.key == key)
            return &format;
    }
    return nullptr;
}

QList<BracketGroup> bracketGroups(const FrameFormat& format)
{
    // For VX1_1, Address (index 1) opens CRC/Whiten, then Length (2) opens Packet Control Field
    // and the exclude-address group; their members end up as 1 to 5, 2 to 4 and 2 to 5.
    QList<BracketGroup> groups;
    for (int i = 0; i < format.list.size(); ++i) {
        for (const QString& name : format.list[i].groups) {
            // Comparing the last member with i keeps a name repeated within one field from adding
            // that field's index twice.
            auto it = std::find_if(groups.begin(), groups.end(), [&](const BracketGroup& g) { return g.name == name; });
            if (it == groups.end())
                groups.append({name, {i}});
            else if (it->members.last() != i)
                it->members.append(i);
        }
    }
    return groups;
}

QString lengthText(const FrameField& field, const FrameLengths& lengths)
{
    // The three configured fields ignore their own length text. A live value of 5 gives "5bytes"
    // and 0 gives "0bytes"; only a missing value yields the empty text.
    std::optional<int> live;
    if (field.id == kAddress)
        live = lengths.txAddrWidth;
    else if (field.id == kPayload)
        live = lengths.txLen;
    else if (field.id == kCrc)
        live = lengths.crc;
    else
        return field.length;
    // An emptied number input shows no length rather than a made-up one.
    return live ? QString::number(*live) + QStringLiteral("bytes") : QString();
}

} // namespace zr::ui
