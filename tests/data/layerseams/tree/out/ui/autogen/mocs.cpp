// What Qt's moc writes in a build folder: its outputs by names relative to it.
#include "gen/moc_page.cpp"
#include "ui/widget.h"
