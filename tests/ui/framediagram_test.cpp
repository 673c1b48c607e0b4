// The frame diagram as the page uses it: inside the "FrameFormat" frame with 20 px of
// padding above and 60 px below, driven through setModes, setLengths and loadLines.
#include "ui/framediagram/bracketoverlay.h"
#include "ui/formcontrols/fieldbox.h"
#include "ui/framediagram/framediagram.h"
#include "ui/page/groupbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace zr::ui;

namespace {

// Says which vertical edge of the end box the bracket stops at. Boxes stand edge to edge, so the
// left edge of CRC and the right edge of Payload share one x. Keeping the two apart lets a case
// name the box the rule is expressed against.
enum class Edge { Left, Right };

// One bracket described by box labels instead of pixels; the test turns it into coordinates from
// the live box geometry, so a new box size needs no edit here. The level is the distance, in box
// heights from the top of the row, at which a Bottom bracket's short end stands. A Top bracket's
// end stands on the row's bottom edge whatever its level.
struct ExpectedBracket {
    QString group;
    BracketSide side;
    double level;
    QString firstBox;
    QString endBox;  // the bracket's end stands on this box's edge
    Edge endEdge;
};

// Labels and lengths run left to right and must match the row index by index. Brackets are
// compared by position too, so a right set in the wrong order fails.
struct KeyCase {
    int chipMode;
    int workMode;
    const char* key;
    QStringList labels;
    QStringList lengths;  // with txAddrWidth 5, crc 2, txLen 32
    QList<ExpectedBracket> brackets;  // in drawing order
};

// Spelled out here instead of taken from the table's own constants, so a group renamed there shows
// up as a mismatch.
const QString kCrcWhiten = QStringLiteral("CRC/Whiten");
const QString kExcludeAddr = QStringLiteral("CRC/Whiten\r(Exclude Addr)");
const QString kControlField = QStringLiteral("Packet Control Field");

// Work mode 0 gives four boxes, work mode 1 gives seven. The K3M keys differ from the VX ones in
// the 3-byte preamble, and K3M_1 has no Packet Control Field bracket. VX1_1 and VX2_1 share boxes
// and brackets and differ in the Length field alone, 6 bits against 8.
QList<KeyCase> keyCases()
{
    const QStringList normalLabels{"Preamble", "Address", "Payload", "CRC"};
    const QStringList enhanceLabels{"Preamble", "Address", "Length", "PID", "NO_ACK", "Payload", "CRC"};
    const QList<ExpectedBracket> normal{
        {kCrcWhiten, BracketSide::Bottom, 1.5, "Address", "Payload", Edge::Right},
        // The Payload box alone: it ends where CRC begins.
        {kExcludeAddr, BracketSide::Bottom, 1, "Payload", "CRC", Edge::Left},
    };
    const QList<ExpectedBracket> k3mEnhance{
        {kCrcWhiten, BracketSide::Bottom, 1.5, "Address", "Payload", Edge::Right},
        {kExcludeAddr, BracketSide::Bottom, 1, "Length", "Payload", Edge::Right},
    };
    const QList<ExpectedBracket> vxEnhance{
        {kCrcWhiten, BracketSide::Bottom, 1.5, "Address", "Payload", Edge::Right},
        {kControlField, BracketSide::Top, 1, "Length", "NO_ACK", Edge::Right},
        {kExcludeAddr, BracketSide::Bottom, 1, "Length", "Payload", Edge::Right},
    };
    return {
        {0, 0, "K3M_0", normalLabels, {"3bytes", "5bytes", "32bytes", "2bytes"}, normal},
        {0, 1, "K3M_1", enhanceLabels, {"3bytes", "5bytes", "7 bits", "2 bits", "1 bit", "32bytes", "2bytes"}, k3mEnhance},
        {1, 0, "VX1_0", normalLabels, {"1 byte", "5bytes", "32bytes", "2bytes"}, normal},
        {1, 1, "VX1_1", enhanceLabels, {"1 byte", "5bytes", "6 bits", "2 bits", "1 bit", "32bytes", "2bytes"}, vxEnhance},
        {2, 0, "VX2_0", normalLabels, {"1 byte", "5bytes", "32bytes", "2bytes"}, normal},
        {2, 1, "VX2_1", enhanceLabels, {"1 byte", "5bytes", "8 bits", "2 bits", "1 bit", "32bytes", "2bytes"}, vxEnhance},
    };
}

// The diagram in a "FrameFormat" frame shaped as on the page, shown on screen.
class FrameDiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_group = std::make_unique<GroupBox>(QStringLiteral("FrameFormat"));
        m_group->setPaddingTop(20);
        m_group->setPaddingBottom(60);
        m_diagram = new FrameDiagram;
        m_group->setContent(m_diagram);
        // At its full width: a window is opened no wider than the test screen allows, and
        // the diagram now narrows with its window.
        m_group->resize(m_group->sizeHint());
        m_group->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_group.get()));
    }

    // Sets the modes as the mode rule does and waits for the one redraw that follows.
    void showModes(int chipMode, int workMode)
    {
        // The spy must exist before the modes are set, and wait() must then run the event loop,
        // since the redraw comes from timers. Setting the lengths afterwards adds no second
        // redraw: lengths change box texts and leave the brackets alone.
        QSignalSpy drawn(m_diagram, &FrameDiagram::bracketsDrawn);
        m_diagram->setModes(chipMode, workMode);
        m_diagram->setLengths(5, 2, 32);
        ASSERT_TRUE(drawn.wait(3000));
    }

    // Neither stage of a redraw is waiting: nothing more will be drawn without a request.
    bool settled() const { return !m_diagram->mergeTimer().isActive() && !m_diagram->settleTimer().isActive(); }

    // Looks up the first box with this label, in the diagram's coordinates. As a QRectF its
    // right() is the true edge, left plus width, where QRect's right() is one pixel less. A
    // missing label records a failure and yields an empty rectangle, so the caller carries on.
    QRectF box(const QString& label) const
    {
        for (FieldBox* b : m_diagram->boxes()) {
            if (b->label() == label)
                return QRectF(b->geometry());
        }
        ADD_FAILURE() << "no box " << label.toStdString();
        return {};
    }

    QStringList boxLabels() const
    {
        QStringList labels;
        for (FieldBox* b : m_diagram->boxes())
            labels << b->label();
        return labels;
    }

    QStringList boxLengths() const
    {
        QStringList lengths;
        for (FieldBox* b : m_diagram->boxes())
            lengths << b->length();
        return lengths;
    }

    QWidget* frame() const { return m_group->frame(); }

    // The group is the fixture's to delete; the diagram is handed to it as content, so the plain
    // pointer below must not be deleted here.
    std::unique_ptr<GroupBox> m_group;
    FrameDiagram* m_diagram = nullptr;
};

} // namespace

TEST_F(FrameDiagramTest, EachKeyShowsItsBoxesAndBrackets)
{
    // One diagram goes through all the keys in turn, so each pass also checks that nothing of the
    // previous key's row or brackets is left over.
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.key);
        showModes(c.chipMode, c.workMode);
        EXPECT_EQ(m_diagram->key(), QString::fromLatin1(c.key));
        EXPECT_EQ(boxLabels(), c.labels);
        EXPECT_EQ(boxLengths(), c.lengths);

        // 20 px around a row of equal boxes standing edge to edge.
        const QList<FieldBox*> boxes = m_diagram->boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.first()->geometry().topLeft(), QPoint(20, 20));
        // QRect::right() is the last pixel inside the box, hence the +1. The row spans 900 - 40 =
        // 860 px.
        EXPECT_EQ(boxes.last()->geometry().right() + 1, 900 - 20);
        EXPECT_EQ(m_diagram->height(), boxes.first()->height() + 40);
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->x(), boxes[i - 1]->geometry().right() + 1);
            // Whole pixels do not always divide evenly: 860 px over four boxes is 215 each, but
            // over seven it is about 122.86, so widths of 122 and 123 must both pass.
            EXPECT_LE(std::abs(boxes[i]->width() - boxes[0]->width()), 1);
        }

        const QList<Bracket> brackets = m_diagram->brackets();
        // Fatal, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(brackets.size(), c.brackets.size());
        for (qsizetype i = 0; i < brackets.size(); ++i) {
            const ExpectedBracket& want = c.brackets[i];
            const Bracket& got = brackets[i];
            SCOPED_TRACE(want.group.toStdString());
            EXPECT_EQ(got.group, want.group);
            const QRectF first = box(want.firstBox);
            const QRectF end = box(want.endBox);
            const double xE = want.endEdge == Edge::Left ? end.left() : end.right();
            const double top = first.top();
            const double h = first.height();
            // The four points run from the first box's top-left corner to the level of the run,
            // along it, and back to the end box. Fatal, as the points are indexed next.
            ASSERT_EQ(got.line.size(), 4);
            EXPECT_EQ(got.line[0], QPointF(first.left(), top));
            // With top 20 and a box height of 40, a Bottom bracket of level 1.5 runs at 20 + 60 +
            // 30 = 110 and a Top one at 20 - 30 = -10. Both lie outside the diagram, which would
            // be 80 px high, and so in the frame's padding.
            const double run = want.side == BracketSide::Bottom ? top + want.level * h + 30 : top - 30;
            EXPECT_EQ(got.line[1], QPointF(first.left(), run));
            EXPECT_EQ(got.line[2], QPointF(xE, run));
            // The closing leg is 30 px long for a Bottom bracket. For a Top bracket it crosses the
            // whole box: with the same numbers it goes from -10 down to 60.
            const double endY = want.side == BracketSide::Bottom ? top + want.level * h : top + h;
            EXPECT_EQ(got.line[3], QPointF(xE, endY));
            // The label sits on the run, centred on its own point.
            EXPECT_DOUBLE_EQ(got.labelCentre.y(), run);
            EXPECT_GT(got.labelCentre.x(), first.left());
            EXPECT_LT(got.labelCentre.x(), xE);
            EXPECT_EQ(got.labelRect.center(), got.labelCentre);
        }
    }
}

TEST_F(FrameDiagramTest, BracketsReachIntoTheFramePaddingUnclipped)
{
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.key);
        showModes(c.chipMode, c.workMode);
        BracketOverlay* overlay = m_diagram->overlay();
        ASSERT_EQ(overlay->parentWidget(), frame());
        EXPECT_EQ(overlay->geometry(), frame()->rect());
        // Brackets are kept in the diagram's coordinates while the overlay covers the whole frame,
        // so points and label rectangles need this offset before they are compared with the
        // overlay.
        const QPointF origin = m_diagram->mapTo(frame(), QPoint());
        const QRectF visible = QRectF(overlay->rect());
        for (const Bracket& b : m_diagram->brackets()) {
            SCOPED_TRACE(b.text.toStdString());
            EXPECT_TRUE(visible.contains(b.labelRect.translated(origin))) << "label clipped";
            for (const QPointF& p : b.line)
                EXPECT_TRUE(visible.contains(p + origin)) << "line clipped at " << p.x() << "," << p.y();
        }
    }

    // In pixels: the deepest run, below the diagram's own rectangle, is drawn in the line
    // colour, and the label hides the line behind it.
    showModes(1, 1);
    // For VX1_1 the first bracket is CRC/Whiten at level 1.5, half a box height below the level 1
    // bracket.
    const Bracket deepest = m_diagram->brackets().first();
    ASSERT_EQ(deepest.group, kCrcWhiten);
    const QPoint origin = m_diagram->mapTo(frame(), QPoint());
    const QImage image = frame()->grab().toImage();
    // Three pixels right of the lower left corner keeps the sample off the vertical leg and on the
    // horizontal run.
    const QPoint onRun = (deepest.line[1] + QPointF(3, 0)).toPoint() + origin;
    // Guards the premise of the pixel check: a widget's painting is clipped to its own rectangle,
    // so a point below the diagram can get its colour from the overlay but not from the diagram.
    ASSERT_GT(onRun.y(), m_diagram->geometry().bottom());
    EXPECT_EQ(image.pixelColor(onRun), QColor(0x90, 0x93, 0x99));
    // Two pixels inside the label's left edge, at the height of the run: the line would show here
    // if the label had no background.
    const QPoint labelPadding = QPointF(deepest.labelRect.left() + 2, deepest.line[1].y()).toPoint() + origin;
    EXPECT_EQ(image.pixelColor(labelPadding), QColor(0xf5, 0xf5, 0xf5));
}

TEST_F(FrameDiagramTest, OverlayIgnoresTheMouseFollowsTheFrameAndStaysRaised)
{
    showModes(1, 1);
    BracketOverlay* overlay = m_diagram->overlay();

    // A click on a box reaches the box, not the overlay above it.
    const QPoint inBox = m_diagram->boxes()[2]->geometry().center();
    // childAt() passes over widgets that are transparent for mouse events and returns the deepest
    // child, which may be a widget inside the box. Hence the ancestor check below.
    QWidget* hit = frame()->childAt(m_diagram->mapTo(frame(), inBox));
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, overlay);
    EXPECT_TRUE(hit == m_diagram->boxes()[2] || m_diagram->boxes()[2]->isAncestorOf(hit));

    m_group->resize(m_group->width() + 120, m_group->height() + 40);
    // The overlay's geometry is polled, as it need not have followed by the time resize() returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->geometry() == frame()->rect(); }, 3000));

    // A new child is appended to the parent's list, and the last sibling is drawn on top. The
    // overlay must therefore raise itself again when a widget joins the frame.
    auto* later = new QLabel(QStringLiteral("later"), frame());
    later->show();
    EXPECT_EQ(frame()->children().last(), overlay);
}

TEST_F(FrameDiagramTest, BurstOfModeChangesGivesOneRedrawAfterTheLast)
{
    showModes(0, 0);
    ASSERT_FALSE(m_diagram->brackets().isEmpty());
    EXPECT_EQ(m_diagram->mergeTimer().interval(), 100);
    EXPECT_EQ(m_diagram->settleTimer().interval(), 100);

    QSignalSpy drawn(m_diagram, &FrameDiagram::bracketsDrawn);
    m_diagram->setModes(1, 0);
    // Old brackets go at once.
    EXPECT_TRUE(m_diagram->brackets().isEmpty());
    // The second request comes while the first stage still waits: the event loop does not run
    // in between, so its timer cannot have fired however slow the machine, and 60 ms is over
    // half its time, so that a stage not restarted would end well before the one restarted.
    QElapsedTimer beforeSecond;
    beforeSecond.start();
    while (beforeSecond.elapsed() < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_diagram->setModes(1, 1);
    QElapsedTimer sinceLast;
    sinceLast.start();
    EXPECT_EQ(boxLabels().size(), 7); // the row is rebuilt at once

    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() >= 1; }, 3000));
    EXPECT_EQ(drawn.count(), 1);
    // Had the second request not restarted the first stage, the redraw would come 150 ms
    // after it.
    EXPECT_GE(sinceLast.elapsed(), 190);
    EXPECT_EQ(m_diagram->brackets().size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 3000));
    EXPECT_EQ(drawn.count(), 1);
}

TEST_F(FrameDiagramTest, RequestDuringSecondStageStartsAnotherCycle)
{
    showModes(0, 0);
    QSignalSpy drawn(m_diagram, &FrameDiagram::bracketsDrawn);
    bool requested = false;
    // Right as the first stage ends, so the second stage is running.
    QObject::connect(&m_diagram->mergeTimer(), &QTimer::timeout, m_diagram, [&] {
        if (!requested) {
            requested = true;
            m_diagram->loadLines();
        }
    });
    m_diagram->loadLines();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() >= 2; }, 3000));
    EXPECT_EQ(drawn.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 3000));
    EXPECT_EQ(drawn.count(), 2);
}

TEST_F(FrameDiagramTest, LengthEditsChangeOnlyTexts)
{
    showModes(1, 1);
    const QList<Bracket> before = m_diagram->brackets();
    const QRectF payload = box(QStringLiteral("Payload"));
    QSignalSpy drawn(m_diagram, &FrameDiagram::bracketsDrawn);

    m_diagram->setLengths(3, 0, 64);
    EXPECT_EQ(boxLengths(), QStringList({"1 byte", "3bytes", "6 bits", "2 bits", "1 bit", "64bytes", "0bytes"}));
    m_diagram->setLengths(std::nullopt, 0, 64);
    EXPECT_EQ(boxLengths()[1], QString());

    // No redraw is on its way: a length is only a text.
    QCoreApplication::processEvents();
    EXPECT_TRUE(settled());
    EXPECT_EQ(drawn.count(), 0);
    EXPECT_EQ(box(QStringLiteral("Payload")), payload);
    ASSERT_EQ(m_diagram->brackets().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(m_diagram->brackets()[i].line, before[i].line);
}

// Stands outside the fixture because the group has to be a page of a tab widget, which takes
// ownership of it.
TEST(FrameDiagramTab, BracketsFollowAChangeMadeWhileTheTabWasHidden)
{
    QTabWidget tabs;
    auto* group = new GroupBox(QStringLiteral("FrameFormat"));
    group->setPaddingTop(20);
    group->setPaddingBottom(60);
    auto* diagram = new FrameDiagram;
    group->setContent(diagram);
    tabs.addTab(group, QStringLiteral("BasicSetting"));
    tabs.addTab(new QWidget, QStringLiteral("Address"));
    // As the page does: the diagram's tab becoming active requests a redraw.
    QObject::connect(&tabs, &QTabWidget::currentChanged, diagram, [&](int index) {
        if (index == 0)
            diagram->loadLines();
    });
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QSignalSpy drawn(diagram, &FrameDiagram::bracketsDrawn);

    tabs.setCurrentIndex(1);
    diagram->setModes(1, 1);
    // The timers run and the signal is emitted even while the tab is hidden; the drawing just ends
    // with no brackets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() >= 1; }, 3000));
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_TRUE(diagram->brackets().isEmpty()); // nothing to place brackets on

    // Going back makes currentChanged request the second redraw, now with visible boxes to
    // measure.
    tabs.setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() >= 2; }, 3000));
    EXPECT_EQ(drawn.count(), 2);
    const QList<Bracket> brackets = diagram->brackets();
    ASSERT_EQ(brackets.size(), 3);
    EXPECT_EQ(brackets[1].group, kControlField);
    // Over Length to NO_ACK as they are now laid out.
    const QList<FieldBox*> boxes = diagram->boxes();
    EXPECT_EQ(brackets[1].line.first(), QPointF(boxes[2]->geometry().topLeft()));
    // Index 4 is NO_ACK, the last box of the group; the +1 turns QRect's last inside pixel into
    // the box's edge.
    EXPECT_EQ(brackets[1].line.last().x(), boxes[4]->geometry().right() + 1);
}
