/*
 * Hands each line to the sink if one is set, otherwise prints it to stdout and flushes, so it is
 * not left in the buffer.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void logLine(const std::string& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace eng
