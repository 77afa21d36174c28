// SFML 2.5 on X11 loses a display connection each time the last OpenGL
// context of the process goes away and a new one is made; after a few
// hundred room loads without a window (each makes and drops render textures)
// the X server refuses the next one. One context kept for the whole test
// binary, as the game's window does, avoids that.
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace {

class KeepGlContext : public ::testing::Environment {
public:
    void SetUp() override { context.emplace(); }
    void TearDown() override { context.reset(); }

private:
    std::optional<sf::Context> context;
};

const ::testing::Environment* const kKeepGlContext = ::testing::AddGlobalTestEnvironment(new KeepGlContext);

}  // namespace
