/*
 * Collects log lines in one process-wide state that every Log function reaches through state().
 */
#include "platform/engine/Log.hpp"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool enabled = true;
    bool echo = false;
    std::vector<std::string> lines;
};
LogState& state() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}
void write(const char* level, const std::string& line) {
    auto& s = state();
    // While disabled, a line is neither stored nor echoed, and enabling later does not bring it
    // back.
    if (!s.enabled) return;
    s.lines.push_back(line);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}
}  // namespace

void Log::info(const std::string& line) { write("info", line); }
void Log::warning(const std::string& line) { write("warn", line); }
void Log::error(const std::string& line) { write("error", line); }
void Log::setEnabled(bool on) { state().enabled = on; }
bool Log::enabled() { return state().enabled; }
void Log::setEcho(bool on) { state().echo = on; }
const std::vector<std::string>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }

}  // namespace engine
