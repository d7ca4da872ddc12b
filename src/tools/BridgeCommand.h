#pragma once

#include <string>
#include <vector>

#include "ToolLines.h"

// `siteswap bridge FROM TO [--beat K] [--count N]`: the N shortest bridges of real throws
// from FROM, left at its beat K, into TO, shortest first, one JSON line each.
int runBridgeCommand(const std::vector<std::string>& args, UsageError usage);
