#pragma once
#include "config/internal/rules.h"
#include "widget.h"
#include "cli/commands.h"
#include "generated/version.h"
