// One OpenGL context for the whole test binary: SFML 2.5 on X11 drops its
// display connection whenever the last context goes away, and after enough
// texture loads without a window the X server refuses a new one.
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
