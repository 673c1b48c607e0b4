#include "base/result.h"
#include "config/internal/rules.h"
#include "ui/widget.h"
#include <vector>
