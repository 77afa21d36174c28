/*
 * Splits recipe files into words and turns key=value words into numbers, sweeps and tables. An
 * Options object is built from one line; each getter marks its key as used, and CheckAllUsed,
 * called last, rejects what was never asked for, so the caller's getter calls define the accepted
 * keys. A missing key yields the fallback or an empty table, while malformed text throws
 * RecipeError with the caller's location.
 */
#include "Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace audiogen {

std::vector<SourceLine> ReadSourceLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw RecipeError("cannot open " + path);
    std::vector<SourceLine> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        SourceLine line;
        // Blank and comment lines are counted too, so error messages match the line shown in an
        // editor.
        line.number = number;
        std::string word;
        bool quoted = false;
        bool hasWord = false;
        for (char c : raw) {
            // Quotes are dropped and may open in mid-word: name="two words" becomes the single
            // word name=two words. Setting hasWord lets "" stand as an empty word.
            if (c == '"') {
                quoted = !quoted;
                hasWord = true;
                continue;
            }
            if (!quoted && c == '#')
                break;
            // The carriage return counts as a blank, so files with Windows line ends read the
            // same.
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
                if (hasWord)
                    line.words.push_back(word);
                word.clear();
                hasWord = false;
                continue;
            }
            word += c;
            hasWord = true;
        }
        if (quoted)
            throw RecipeError(path + ":" + std::to_string(number) + ": unclosed quote");
        // The last word has no blank after it to push it.
        if (hasWord)
            line.words.push_back(word);
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

double ParseNumber(const std::string& text, const std::string& where)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so 12ms is refused by the end check.
    // Empty text needs its own test, because there end equals the start and would pass.
    if (text.empty() || end != text.c_str() + text.size())
        throw RecipeError(where + ": not a number: '" + text + "'");
    return value;
}

// A curve above 1 stays near the start for longer: 100>200^2 at x = 0.5 gives 125.
double Sweep::Linear(double x) const
{
    double shaped = std::pow(std::clamp(x, 0.0, 1.0), curve);
    return from + (to - from) * shaped;
}

// Moves by equal ratios, which suits pitch: 400>100 is at 200 halfway. A zero or negative end has
// no usable ratio and falls back to the linear path.
double Sweep::Exponential(double x) const
{
    if (from <= 0.0 || to <= 0.0)
        return Linear(x);
    double shaped = std::pow(std::clamp(x, 0.0, 1.0), curve);
    return from * std::pow(to / from, shaped);
}

Options::Options(const std::vector<std::string>& words, size_t first, std::string where)
    : where_(std::move(where))
{
    for (size_t i = first; i < words.size(); ++i) {
        // Only the first = splits, so a value may contain more of them.
        size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw RecipeError(where_ + ": expected key=value, got '" + words[i] + "'");
        std::string key = words[i].substr(0, eq);
        if (values_.count(key))
            throw RecipeError(where_ + ": key given twice: " + key);
        values_[key] = words[i].substr(eq + 1);
        used_[key] = false;
    }
}

// Does not mark the key as used, so a key that is only tested here still fails CheckAllUsed.
bool Options::Has(const std::string& key) const { return values_.count(key) != 0; }

double Options::Number(const std::string& key, double fallback)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    used_[key] = true;
    return ParseNumber(it->second, where_ + " " + key);
}

int Options::Integer(const std::string& key, int fallback)
{
    double value = Number(key, fallback);
    if (value != std::floor(value))
        throw RecipeError(where_ + ": " + key + " must be a whole number");
    return static_cast<int>(value);
}

std::string Options::Text(const std::string& key, const std::string& fallback)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    used_[key] = true;
    return it->second;
}

// Reads from>to^curve, where both >to and ^curve are optional; 800 alone holds steady. With the
// key missing, set is not turned on here, which is how RenderGrain knows to bypass a filter.
Sweep Options::SweepOf(const std::string& key, double fallback)
{
    Sweep sweep;
    sweep.from = sweep.to = fallback;
    auto it = values_.find(key);
    if (it == values_.end())
        return sweep;
    used_[key] = true;
    std::string text = it->second;
    std::string where = where_ + " " + key;
    // The curve is cut off first, so the text after the arrow is a plain number.
    size_t caret = text.find('^');
    if (caret != std::string::npos) {
        sweep.curve = ParseNumber(text.substr(caret + 1), where);
        text = text.substr(0, caret);
    }
    size_t arrow = text.find('>');
    if (arrow == std::string::npos) {
        sweep.from = sweep.to = ParseNumber(text, where);
    } else {
        sweep.from = ParseNumber(text.substr(0, arrow), where);
        sweep.to = ParseNumber(text.substr(arrow + 1), where);
    }
    sweep.set = true;
    return sweep;
}

// Commas separate rows and colons cells: 0:1,0.1:1.5 gives {0, 1} and {0.1, 1.5}. Row length is
// left to the caller to check.
std::vector<std::vector<double>> Options::Table(const std::string& key)
{
    std::vector<std::vector<double>> rows;
    auto it = values_.find(key);
    if (it == values_.end())
        return rows;
    used_[key] = true;
    std::stringstream all(it->second);
    std::string row;
    while (std::getline(all, row, ',')) {
        std::vector<double> cells;
        std::stringstream cellStream(row);
        std::string cell;
        while (std::getline(cellStream, cell, ':'))
            cells.push_back(ParseNumber(cell, where_ + " " + key));
        rows.push_back(std::move(cells));
    }
    return rows;
}

void Options::CheckAllUsed() const
{
    for (const auto& [key, used] : used_) {
        if (!used)
            throw RecipeError(where_ + ": unknown key '" + key + "'");
    }
}

}  // namespace audiogen
