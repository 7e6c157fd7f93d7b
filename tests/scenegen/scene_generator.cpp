/*
 * Makes scenes from a family and a seed, and finds them again by name. A generated name holds the
 * family and the full seed, so sceneNamed can parse it and run generateScene again instead of
 * looking up a stored scene. The measured chains and the pipe tee take no seed and are recognised
 * by their own names first.
 */
#include "scene_generator.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "measured_chains.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

// familyNamed searches this list, so a family left out of it cannot be found by name, even if
// familyName knows it.
constexpr std::array<Family, 6> kFamilies = {Family::Random,  Family::Rows,    Family::Drilled,
                                             Family::Pockets, Family::Stacked, Family::Models};

// The longest measured chain that a name may ask for: far beyond the measurements (400 boxes,
// 200 holes), small enough that a mistyped name cannot ask for a scene that takes days.
constexpr int kMaxChainLength = 10000;

std::string hex16(uint64_t value) {
    // Sixteen digits and the terminating zero. The padding keeps the width fixed, which sceneNamed
    // relies on: 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The whole of `text` as a number in the given base; nothing if anything else is there.
template <typename T>
std::optional<T> wholeNumber(std::string_view text, int base) {
    T value{};
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and is
    // turned down only because `end` falls short of the text's end. A number too large for T sets
    // `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
    if (!whole) return std::nullopt;
    return value;
}

// "union-100" and the like: the chain's length after the prefix.
std::optional<int> chainLength(std::string_view name, std::string_view prefix) {
    // substr shortens the count for a name shorter than the prefix, so such a name just compares
    // unequal.
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const auto length = wholeNumber<int>(name.substr(prefix.size()), 10);
    if (!length || *length < 1 || *length > kMaxChainLength) return std::nullopt;
    return length;
}

}  // namespace

std::span<const Family> allFamilies() { return kFamilies; }

std::string_view familyName(Family family) {
    switch (family) {
        case Family::Random: return "random";
        case Family::Rows: return "rows";
        case Family::Drilled: return "drilled";
        case Family::Pockets: return "pockets";
        case Family::Stacked: return "stacked";
        case Family::Models: return "models";
    }
    return "unknown";
}

std::optional<Family> familyNamed(std::string_view name) {
    for (const Family family : kFamilies) {
        if (familyName(family) == name) return family;
    }
    return std::nullopt;
}

GeneratedScene generateScene(Family family, uint64_t seed) {
    // The family function gets a generator fresh from the seed, so changing the order or number of
    // its draws changes the scene behind an existing name.
    SplitMix64 rng(seed);
    GeneratedScene generated;
    generated.name = std::string(familyName(family)) + "-" + hex16(seed);
    switch (family) {
        case Family::Random: generated.scene = randomChain(rng); break;
        case Family::Rows: generated.scene = rowsAndGrids(rng); break;
        case Family::Drilled: generated.scene = drilledSlab(rng); break;
        case Family::Pockets: generated.scene = flushPockets(rng); break;
        case Family::Stacked: generated.scene = stackedParts(rng); break;
        case Family::Models: generated.scene = handBuiltModel(rng); break;
    }
    return generated;
}

std::vector<GeneratedScene> generateScenes(uint64_t seed, std::size_t count,
                                           std::span<const Family> families) {
    std::vector<GeneratedScene> scenes;
    // Without this the index below would take a remainder by zero.
    if (families.empty()) return scenes;
    SplitMix64 seeds(seed);
    scenes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Families take turns while each scene gets the next seed: two families and a count of 3
        // give first, second, first. A larger count only extends the same list.
        scenes.push_back(generateScene(families[i % families.size()], seeds.next()));
    }
    return scenes;
}

std::optional<GeneratedScene> sceneNamed(std::string_view name) {
    if (name == "pipe-tee") return GeneratedScene{std::string(name), pipeTee()};
    if (const auto boxes = chainLength(name, "union-")) {
        return GeneratedScene{std::string(name), unionChain(*boxes)};
    }
    if (const auto holes = chainLength(name, "drill-")) {
        return GeneratedScene{std::string(name), drillChain(*holes)};
    }
    // The last dash must leave exactly 16 characters: "rows-00000000000000ff" has 21 with the dash
    // at 4, and 21 - 4 - 1 = 16.
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != 16) return std::nullopt;
    const auto family = familyNamed(name.substr(0, dash));
    const auto seed = wholeNumber<uint64_t>(name.substr(dash + 1), 16);
    if (!family || !seed) return std::nullopt;
    return generateScene(*family, *seed);
}

}  // namespace solimbra::scenegen
