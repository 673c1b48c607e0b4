#pragma once
#include <vector>
#include <ui/widget.h>
