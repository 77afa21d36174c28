// One GL context for the whole run: SFML reconnects to the X server whenever
// its last graphics resource goes, and hundreds of reconnections under Xvfb end
// in "Failed to open X11 display". Holding a context keeps one connection.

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
