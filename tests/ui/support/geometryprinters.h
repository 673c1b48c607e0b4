#pragma once
// Readable failures for points and polylines: gtest prints them through these.
#include <QPointF>
#include <QPolygonF>

#include <ostream>

void PrintTo(const QPointF& p, std::ostream* os);
void PrintTo(const QPolygonF& line, std::ostream* os);
