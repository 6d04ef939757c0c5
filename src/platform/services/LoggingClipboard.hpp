#pragma once
#include "platform/services/Clipboard.hpp"

namespace services {

// A clipboard of the process's own. The log says that text was copied but not what: the game
// copies the account identifier, which stays out of logs.
class LoggingClipboard : public Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override { return text_; }

private:
    std::string text_;
};

}  // namespace services
