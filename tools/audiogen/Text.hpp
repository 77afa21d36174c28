#pragma once
// The recipe and score files are line based: words split at blanks, "..."
// keeps blanks inside one word, '#' starts a comment. Options are key=value
// words; every key a reader does not take is reported, so typos fail loudly.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace audiogen {

struct SourceLine {
    int number = 0;  // 1-based, for messages
    std::vector<std::string> words;
};

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<SourceLine> ReadSourceLines(const std::string& path);

// a value that changes over an event: "a" (constant), "a>b" (from a to b),
// "a>b^c" (the move follows x^c over the event's normalised time x)
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    double curve = 1.0;
    bool set = false;

    double Linear(double x) const;
    double Exponential(double x) const;  // for frequencies: equal ratios per time
};

class Options {
public:
    Options(const std::vector<std::string>& words, size_t first, std::string where);
    bool Has(const std::string& key) const;
    double Number(const std::string& key, double fallback);
    int Integer(const std::string& key, int fallback);
    std::string Text(const std::string& key, const std::string& fallback);
    Sweep SweepOf(const std::string& key, double fallback);
    // "a:b:c,d:e:f" -> rows of numbers
    std::vector<std::vector<double>> Table(const std::string& key);
    // throws when a key was given that nobody read
    void CheckAllUsed() const;
    const std::string& Where() const { return where_; }

private:
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> used_;
    std::string where_;
};

double ParseNumber(const std::string& text, const std::string& where);

}  // namespace audiogen
