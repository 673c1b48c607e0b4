#include "config/internal/rules.h"
#include "ui/widget.h"
