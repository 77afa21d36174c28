// One X connection for the whole run: SFML opens the display with its first
// graphics resource and closes it with the last, and a binary that makes and
// drops a window per test would otherwise reconnect every time (under Xvfb
// that ends in "Failed to open X11 display").
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace {

class KeepDisplayOpen : public testing::Environment {
public:
    void SetUp() override { context_.emplace(); }
    void TearDown() override { context_.reset(); }

private:
    std::optional<sf::Context> context_;
};

[[maybe_unused]] testing::Environment* const kKeepDisplayOpen =
    testing::AddGlobalTestEnvironment(new KeepDisplayOpen);

}  // namespace
