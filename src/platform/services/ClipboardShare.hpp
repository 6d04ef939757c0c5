#pragma once
#include "platform/services/Clipboard.hpp"
#include "platform/services/Share.hpp"

namespace services {

// The share of a desktop, which has no share sheet: the message and the link go to the
// clipboard, ready to paste into a post, and the picture stays where it was written; the player
// is told both.
class ClipboardShare : public Share {
public:
    explicit ClipboardShare(Clipboard& clipboard) : clipboard_(clipboard) {}
    std::string share(const std::string& text, const std::string& link, const std::filesystem::path& image) override;

private:
    Clipboard& clipboard_;
};

}  // namespace services
