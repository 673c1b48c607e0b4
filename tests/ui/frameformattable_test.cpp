// The frame format table's lookups: keys, group order and the live length texts. The
// entries' contents are checked through the diagram in framediagram_test.cpp.
#include "ui/framediagram/frameformattable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zr::ui;

TEST(FrameFormatTable, KeysNameChipModeLabelAndWorkMode)
{
    const struct {
        int chipMode;
        int workMode;
        const char* key;
    } cases[] = {{0, 0, "K3M_0"}, {0, 1, "K3M_1"}, {1, 0, "VX1_0"}, {1, 1, "VX1_1"}, {2, 0, "VX2_0"}, {2, 1, "VX2_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(frameFormatKey(c.chipMode, c.workMode), QString::fromLatin1(c.key));
        const FrameFormat* format = findFrameFormat(QString::fromLatin1(c.key));
        ASSERT_NE(format, nullptr);
        // Every group a field names has its own placement.
        for (const FrameField& field : format->list) {
            for (const QString& group : field.groups) {
                const bool placed = std::any_of(format->positionConfig.begin(), format->positionConfig.end(),
                                                [&](const GroupPlacement& p) { return p.group == group; });
                EXPECT_TRUE(placed) << field.id.toStdString() << " names an unplaced group";
            }
        }
    }
    EXPECT_EQ(findFrameFormat(frameFormatKey(3, 0)), nullptr);
}

TEST(FrameFormatTable, GroupsInOrderOfFirstOccurrence)
{
    // Packet Control Field is named first on Length, but CRC/Whiten already occurred on Address.
    const QList<BracketGroup> groups = bracketGroups(*findFrameFormat(QStringLiteral("VX1_1")));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, kGroupCrcWhiten);
    EXPECT_EQ(groups[0].members, QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(groups[1].name, kGroupPacketControlField);
    EXPECT_EQ(groups[1].members, QList<int>({2, 3, 4}));
    EXPECT_EQ(groups[2].name, kGroupCrcWhitenExcludeAddr);
    EXPECT_EQ(groups[2].members, QList<int>({2, 3, 4, 5}));
}

TEST(FrameFormatTable, LiveLengthTextsFollowTheirOwnValue)
{
    const FrameFormat& format = *findFrameFormat(QStringLiteral("K3M_1"));
    auto textOf = [&](const QString& id, const FrameLengths& lengths) {
        for (const FrameField& field : format.list) {
            if (field.id == id)
                return lengthText(field, lengths);
        }
        return QStringLiteral("<no field>");
    };
    // Distinct values, so a field wired to the wrong input shows up.
    const FrameLengths lengths{3, 0, 64};
    EXPECT_EQ(textOf(QStringLiteral("Address"), lengths), QStringLiteral("3bytes"));
    EXPECT_EQ(textOf(QStringLiteral("CRC"), lengths), QStringLiteral("0bytes"));
    EXPECT_EQ(textOf(QStringLiteral("Payload"), lengths), QStringLiteral("64bytes"));
    EXPECT_EQ(textOf(QStringLiteral("Length"), lengths), QStringLiteral("7 bits"));
    // An emptied input shows no length.
    EXPECT_EQ(textOf(QStringLiteral("Payload"), FrameLengths{3, 0, std::nullopt}), QString());
}
