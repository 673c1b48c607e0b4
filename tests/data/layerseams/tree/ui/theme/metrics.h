#pragma once
#include "ui/theme/colours.h"
#include <ui/common/notice.h>
