// Bracket routes and label points, from rectangles alone.
#include "ui/framediagram/bracketgeometry.h"
#include "tests/ui/support/geometryprinters.h"

#include <gtest/gtest.h>

using namespace zr::ui;

namespace {

// Two neighbouring boxes, 120 wide and 50 high, whose tops stand at y = 20.
const QRectF kLeftBox(100, 20, 120, 50);
const QRectF kRightBox(220, 20, 120, 50);

struct RouteCase {
    const char* name;
    QRectF first;
    QRectF last;
    BracketPlacement placement;
    QPolygonF expected;
    QPointF expectedHalf;
};

} // namespace

TEST(BracketGeometry, RoutesAndLabelPointsFollowPlacement)
{
    const RouteCase cases[] = {
        // 80 down, 240 across, 30 up: half of 350 is 95 into the run.
        {"below, level 1, to the right edge", kLeftBox, kRightBox, {BracketSide::Bottom, 1, 1},
         QPolygonF({{100, 20}, {100, 100}, {340, 100}, {340, 70}}), {195, 100}},
        // Half a box height deeper; the end stops half a box height below the row.
        // 105 down, 240 across, 30 up: half of 375 is 82.5 into the run.
        {"below, level 1.5", kLeftBox, kRightBox, {BracketSide::Bottom, 1.5, 1},
         QPolygonF({{100, 20}, {100, 125}, {340, 125}, {340, 95}}), {182.5, 125}},
        // end_dy 0 ends at the last box's left edge: 80 + 120 + 30, half of 230 is 35 into the run.
        {"below, end at the left edge", kLeftBox, kRightBox, {BracketSide::Bottom, 1, 0},
         QPolygonF({{100, 20}, {100, 100}, {220, 100}, {220, 70}}), {135, 100}},
        // Above the row: the level is ignored, the end runs down to the last box's bottom.
        {"above", kLeftBox, kRightBox, {BracketSide::Top, 3, 1},
         QPolygonF({{100, 20}, {100, -10}, {340, -10}, {340, 70}}), {245, -10}},
        // The depth follows the last box's height, not the first's: half of 70 + 240 + 30 is 100 into the run.
        {"below, last box lower", kLeftBox, QRectF(220, 20, 120, 40), {BracketSide::Bottom, 1, 1},
         QPolygonF({{100, 20}, {100, 90}, {340, 90}, {340, 60}}), {200, 90}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPolygonF line = bracketPolyline(c.first, c.last, c.placement);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(pointAtHalfLength(line), c.expectedHalf);
    }
}

TEST(BracketGeometry, HalfLengthCountsEverySegment)
{
    // Falls on a corner, and on a later segment when the first is short.
    EXPECT_EQ(pointAtHalfLength(QPolygonF({{0, 0}, {0, 10}, {10, 10}})), QPointF(0, 10));
    EXPECT_EQ(pointAtHalfLength(QPolygonF({{0, 0}, {0, 2}, {20, 2}, {20, 0}})), QPointF(10, 2));
    EXPECT_EQ(pointAtHalfLength(QPolygonF()), QPointF());
}

TEST(BracketGeometry, LabelIsOneLineCentredWithSidePadding)
{
    EXPECT_EQ(labelText(QStringLiteral("CRC/Whiten\r(Exclude Addr)")), QStringLiteral("CRC/Whiten (Exclude Addr)"));
    EXPECT_EQ(labelRect({50, 50}, {40, 16}), QRectF(25, 42, 50, 16));
}
