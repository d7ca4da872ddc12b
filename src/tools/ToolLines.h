#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Json.h"
#include "model/Pattern.h"
#include "notation/SiteSwap.h"

// What the tool's commands share: exit statuses, reading times and siteswaps from the
// arguments, and the JSON lines more than one command prints.

inline constexpr int kExitInvalid = 1;
inline constexpr int kExitUsage = 2;

// Prints a usage error with the usage text and returns the exit status for it.
using UsageError = int (*)(const std::string& message);

// A finite time; false for anything else.
bool parseTime(const std::string& text, float& out);
// Reads "--flag T" pairs from args[from] on; false, with the error, on anything else.
bool readTimes(const std::vector<std::string>& args, std::size_t from, const std::string& flag,
               std::vector<float>& times, std::string& error);

// {"siteswap", "valid": false, "reason"}.
std::string refusalLine(const std::string& sequence, const std::string& reason);

// Takes "--style S" out of args: the hand style S names or lists (the default when absent);
// false, with the error, when S is missing or no style.
bool takeStyle(std::vector<std::string>& args, HandStyle& style, std::string& error);

using SiteSwapPair = std::pair<std::shared_ptr<SiteSwap>, std::shared_ptr<SiteSwap>>;
// The two siteswaps a command joins (args[0] into args[1]), or none after printing a refusal
// line for each that is not one.
// Both are laid out in `style`.
std::optional<SiteSwapPair> readFromAndTo(const std::vector<std::string>& args,
                                          const HandStyle& style);

// startLoop, endLoop, maxWidth, maxHeight.
void writeExtent(JsonLine& line, const JPattern& pattern);
// {"time", "balls", "hands"}: where everything is at `time`.
std::string pointsLine(JPattern& pattern, float time);
