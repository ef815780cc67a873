// What an Error says, alike on every system.
#include "platform/call_error.hpp"

namespace platform {
namespace {

class RefusalCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "platform"; }
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
            case Refusal::not_regular_file:
                return "not a regular file";
        }
        // An `error_code` can carry any integer in this category, so values outside `Refusal`
        // still get a text.
        return "refused";
    }
};

}  // namespace

// Error categories compare by address, so every code must refer to this one object.
const std::error_category& refusal_category() noexcept {
    static const RefusalCategory category;
    return category;
}

std::string Error::text() const {
    std::string text = call_;
    // Without a path this part is dropped, giving `write: ...`.
    if (!path_.empty()) text += " `" + path_ + '`';
    return text + ": " + system_text();
}

}  // namespace platform
