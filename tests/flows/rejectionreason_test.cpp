// The reason shown for a rejecting status: the status and the service's own explanation,
// comment markers dropped, one line, cut to a readable length.
#include "flows/internal/rejectionreason.h"

#include <gtest/gtest.h>

namespace zr::flows {
namespace {

TEST(RejectionReason, NamesTheStatusAndTheServicesExplanation)
{
    // The text must be longer than `kMaxExplanation` for its row to test the cut. The result keeps
    // one character less than the limit and adds an ellipsis, so the explanation is exactly
    // `kMaxExplanation` long.
    const QString longLine = QString(200, u'x');
    struct Row {
        const char* name;
        int status;
        QString body;
        QString reason;
    };
    // Remaining lines are joined with "; " and runs of blanks shrink to one: "busy", an empty line
    // and "  try   again later " become "busy; try again later". Without readable text only the
    // status is left, with no colon.
    const Row rows[] = {
        {"our service's comment", 400,
         "/*\n * zr540-gen-service: request rejected\n *\n *   txLen: has no value\n *   channel: above 2485\n */\n",
         "HTTP 400: zr540-gen-service: request rejected; txLen: has no value; channel: above 2485"},
        {"plain text, blank lines dropped", 503, "busy\r\n\r\n  try   again later \n", "HTTP 503: busy; try again later"},
        {"a comment marker inside plain text stays", 500, "a */ b", "HTTP 500: a */ b"},
        {"empty body", 500, "", "HTTP 500"},
        {"no text", 502, QStringLiteral("PK\u0005\u0006") + QChar(0) + QChar(0), "HTTP 502"},
        {"cut to a readable length", 400, longLine, "HTTP 400: " + QString(kMaxExplanation - 1, u'x') + QChar(0x2026)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(rejectionReason(row.status, row.body), row.reason) << row.name;
}

TEST(RejectionReason, OnlyA2xxStatusIsSuccess)
{
    // Both ends of the range are covered here, 200 and 299; their neighbours 199 and 300 are
    // refused below.
    for (int status : {200, 201, 204, 299})
        EXPECT_TRUE(isSuccessStatus(status)) << status;
    for (int status : {0, 100, 199, 300, 304, 400, 404, 500})
        EXPECT_FALSE(isSuccessStatus(status)) << status;
}

} // namespace
} // namespace zr::flows
