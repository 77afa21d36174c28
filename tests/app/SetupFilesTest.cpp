// The set-up reads scripts/packages.txt one package per line; the README
// must say why each one is there.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Read(const std::string& relative) {
    // The path starts at VK_SOURCE_DIR, so the working directory does not matter. A file that
    // cannot be opened reads as an empty string rather than an error, so the callers' own checks
    // have to notice it.
    std::ifstream file(std::string(VK_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Packages() {
    std::istringstream in(Read("scripts/packages.txt"));
    std::vector<std::string> packages;
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // The line is kept whole, blanks included, so "git # note" reaches the name check intact
        // and fails there.
        packages.push_back(line);
    }
    return packages;
}

TEST(SetupFiles, EveryPackageLineIsOneDebianName) {
    const std::regex name("[a-z0-9][a-z0-9+.-]+");
    const std::vector<std::string> packages = Packages();
    ASSERT_FALSE(packages.empty());
    for (const std::string& p : packages)
        EXPECT_TRUE(std::regex_match(p, name)) << "'" << p << "': comments go on their own line";
}

TEST(SetupFiles, ReadmeExplainsEveryPackageAndGivesTheTwoCommands) {
    const std::string readme = Read("README.md");
    // The backquotes keep a name from being found inside a longer one: `foo` does not match
    // `foo-dev`.
    for (const std::string& p : Packages()) EXPECT_NE(readme.find("`" + p + "`"), std::string::npos) << p;
    EXPECT_NE(readme.find("    bash scripts/play.sh\n"), std::string::npos);
    EXPECT_NE(readme.find("    bash scripts/test.sh\n"), std::string::npos);
}

}  // namespace
