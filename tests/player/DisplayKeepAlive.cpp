// Xvfb resets itself when its last client disconnects, and SFML drops its X
// connection whenever the last texture or context goes away; a test that
// then creates a texture during the reset aborts with "Failed to open X11
// display". One context held for the whole run keeps the connection open.

#include <gtest/gtest.h>

#include <memory>
#include <SFML/Window/Context.hpp>

namespace {

class DisplayKeepAlive : public ::testing::Environment {
public:
    void SetUp() override { context = std::make_unique<sf::Context>(); }
    void TearDown() override { context.reset(); }

private:
    std::unique_ptr<sf::Context> context;
};

[[maybe_unused]] ::testing::Environment* const keepAlive =
    ::testing::AddGlobalTestEnvironment(new DisplayKeepAlive);

}  // namespace
