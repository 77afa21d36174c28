// SFML opens the X display when its first graphics resource is made and closes
// it with the last one, so a test binary whose fixtures build and drop textures
// test after test reconnects to the X server hundreds of times; under Xvfb
// that ends in "Failed to open X11 display" and an abort. One context held for
// the whole run keeps a single connection open.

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
