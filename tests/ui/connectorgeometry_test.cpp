// Connector ends, elbow routes and arrowheads, from rectangles alone.
#include "ui/addresseditor/connectorgeometry.h"
#include "tests/ui/support/geometryprinters.h"

#include <gtest/gtest.h>

using namespace zr::ui;

namespace {

void expectNear(const QPolygonF& actual, const QPolygonF& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << name << " point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << name << " point " << i;
    }
}

} // namespace

TEST(ConnectorGeometry, EndsTakeTheSideNearerTheOtherCentreAndLeftOnATie)
{
    struct Case {
        const char* name;
        QRectF from;
        QRectF to;
        QPointF start;
        QPointF end;
    };
    const Case cases[] = {
        // A tag left of the shared block: right side of the tag into the left side of the block.
        {"target to the right", {0, 0, 60, 20}, {200, 40, 100, 60}, {60, 10}, {200, 70}},
        {"target to the left", {200, 40, 100, 60}, {0, 0, 60, 20}, {200, 70}, {60, 10}},
        // One above the other on the same centre x: both sides are equally near, so left.
        {"stacked, same centre", {0, 0, 100, 20}, {0, 100, 100, 20}, {0, 10}, {0, 110}},
        // Overlapping boxes whose centres lean right: the nearer side still wins.
        {"overlapping", {0, 0, 100, 20}, {40, 50, 100, 20}, {100, 10}, {40, 60}},
    };
    for (const Case& c : cases) {
        const ConnectorEnds ends = connectorEnds(c.from, c.to);
        EXPECT_EQ(ends.start, c.start) << c.name;
        EXPECT_EQ(ends.end, c.end) << c.name;
    }
}

TEST(ConnectorGeometry, ElbowRoutesTurnAtTheMiddleXAndLevelEndsRunStraight)
{
    struct Case {
        const char* name;
        QPointF start;
        QPointF end;
        QPolygonF expected;
    };
    const Case cases[] = {
        {"down", {10, 10}, {110, 60}, QPolygonF({{10, 10}, {60, 10}, {60, 60}, {110, 60}})},
        {"up", {10, 60}, {111, 10}, QPolygonF({{10, 60}, {60.5, 60}, {60.5, 10}, {111, 10}})},
        {"level", {10, 30}, {110, 30}, QPolygonF({{10, 30}, {110, 30}})},
    };
    for (const Case& c : cases)
        expectNear(elbowRoute(c.start, c.end), c.expected, c.name);
}

TEST(ConnectorGeometry, ArrowheadIsEightByEightWithItsNotchBehindTheTip)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF tip;
        QPolygonF expected; // tip, back corner, notch, back corner
    };
    const Case cases[] = {
        {"pointing right", {0, 50}, {100, 50}, QPolygonF({{100, 50}, {92, 54}, {95.016, 50}, {92, 46}})},
        {"pointing left", {200, 50}, {100, 50}, QPolygonF({{100, 50}, {108, 46}, {104.984, 50}, {108, 54}})},
        {"pointing down", {30, 0}, {30, 40}, QPolygonF({{30, 40}, {26, 32}, {30, 35.016}, {34, 32}})},
        // A last segment of no length has no direction; the head points right.
        {"no direction", {5, 5}, {5, 5}, QPolygonF({{5, 5}, {-3, 9}, {0.016, 5}, {-3, 1}})},
    };
    for (const Case& c : cases)
        expectNear(arrowhead(c.from, c.tip), c.expected, c.name);
}

TEST(ConnectorGeometry, ConnectorPutsTheArrowheadOnTheLastSegment)
{
    // From a tag at the upper left to a block lower right: an elbow whose last segment is
    // horizontal, so the head points right at the block's left middle.
    const Connector elbow = connectorBetween({0, 0, 60, 20}, {200, 40, 100, 60});
    expectNear(elbow.route, QPolygonF({{60, 10}, {130, 10}, {130, 70}, {200, 70}}), "elbow");
    expectNear(elbow.arrowhead, QPolygonF({{200, 70}, {192, 74}, {195.016, 70}, {192, 66}}), "elbow head");

    // Level ends: a straight line; the head still points along it.
    const Connector straight = connectorBetween({0, 0, 60, 20}, {100, 0, 60, 20});
    expectNear(straight.route, QPolygonF({{60, 10}, {100, 10}}), "straight");
    expectNear(straight.arrowhead, QPolygonF({{100, 10}, {92, 14}, {95.016, 10}, {92, 6}}), "straight head");
}
