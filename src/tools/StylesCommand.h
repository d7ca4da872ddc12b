#pragma once

#include <string>
#include <vector>

#include "ToolLines.h"

// `siteswap styles`: each built-in hand style as a JSON line, its name, its text and its
// lines ({catch}{throw} per throw, centimetres in the throwing hand's frame).
int runStylesCommand(const std::vector<std::string>& args, UsageError usage);
