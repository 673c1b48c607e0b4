#pragma once
#include "ui/theme/colours.h"
