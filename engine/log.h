// Plain-text debug lines. No severities: a line is a line.
#pragma once
#include <functional>
#include <string>

namespace eng {

void logLine(const std::string& text);

// Tests capture the lines instead of printing them; pass an empty function to restore stdout.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
