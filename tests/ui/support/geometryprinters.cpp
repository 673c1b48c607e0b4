/*
 * Prints a point as "(x, y)" and a polyline as its points, without separators.
 */
#include "tests/ui/support/geometryprinters.h"

void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

void PrintTo(const QPolygonF& line, std::ostream* os)
{
    for (const QPointF& p : line)
        PrintTo(p, os);
}
