#pragma once
#include "ui/theme/colours.h"
#include <config/internal/rules.h>
