/*
 * Opens one spdlog sink, stderr when no file is named and a rotating file otherwise, and writes
 * each line to it at a level. Warnings and errors are flushed at once through flush_on and info()
 * flushes for itself, while the info lines of request() may stay buffered until a later flush.
 */
#include "server/http/ServerLog.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace server {

ServerLog::ServerLog(const LogSettings& settings) {
    const auto level = spdlog::level::from_str(settings.level);
    // from_str answers "off" for a word it does not know.
    if (level == spdlog::level::off && settings.level != "off")
        throw std::runtime_error("unknown log level \"" + settings.level + "\"");
    spdlog::sink_ptr sink;
    try {
        if (settings.file.empty())
            sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        else
            sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(settings.file, settings.maxFileBytes,
                                                                          settings.keptFiles);
    } catch (const spdlog::spdlog_ex& e) {
        throw std::runtime_error(std::string("the log cannot be opened: ") + e.what());
    }
    logger_ = std::make_shared<spdlog::logger>("pokotama-server", sink);
    // The Z is literal text, so it holds only because the pattern is given UTC time.
    logger_->set_pattern("%Y-%m-%dT%H:%M:%S.%eZ %l %v", spdlog::pattern_time_type::utc);
    logger_->set_level(level);
    logger_->flush_on(spdlog::level::warn);
}

ServerLog::~ServerLog() { logger_->flush(); }

void ServerLog::request(int status, const std::string& line) {
    // With the level set to warn, a 200 is dropped here while a 404 and a 503 are kept.
    const auto level = status >= 500 ? spdlog::level::err : status >= 400 ? spdlog::level::warn : spdlog::level::info;
    logger_->log(level, line);
}

void ServerLog::info(const std::string& line) {
    logger_->info(line);
    logger_->flush();
}

void ServerLog::warn(const std::string& line) {
    logger_->warn(line);
    logger_->flush();
}

void ServerLog::error(const std::string& line) { logger_->error(line); }

}  // namespace server
