#pragma once
#include "platform/services/Clipboard.hpp"

namespace engine {

// The system clipboard through SDL (needs the window's video subsystem running).
class SdlClipboard : public services::Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override;
};

}  // namespace engine
