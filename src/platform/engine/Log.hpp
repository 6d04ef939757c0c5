#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The developer log. Lines are kept in order (a headless dump shows them) and echoed to stderr
// while echo is on; release builds of the game switch the log off at start-up.
class Log {
public:
    static void info(const std::string& line);
    static void warning(const std::string& line);
    static void error(const std::string& line);

    static void setEnabled(bool on);
    static bool enabled();
    static void setEcho(bool on);
    static const std::vector<std::string>& lines();
    static void clear();
};

}  // namespace engine
