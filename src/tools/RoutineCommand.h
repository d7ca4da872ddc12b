#pragma once

#include <string>
#include <vector>

#include "ToolLines.h"

// `siteswap routine P:N... [--points-every D]` (or `--routine-file F`, or one argument that
// is a routine file): the routine's segments and end, then its points every D time units
// from 0 to its end.
int runRoutineCommand(const std::vector<std::string>& args, UsageError usage);
