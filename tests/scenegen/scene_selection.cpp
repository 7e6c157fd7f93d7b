/*
 * Turns command-line arguments into a SceneSelection, then the finished selection into scenes. A
 * caller loops over its arguments with readSelectionOption, which consumes one option per call and
 * leaves foreign arguments to the caller, and calls selectedScenes once the loop is over. Number
 * and family errors surface while reading; a scene name is only looked up in selectedScenes. Both
 * stages report bad input as SelectionError.
 */
#include "scene_selection.h"

#include <algorithm>
#include <charconv>

namespace solimbra::scenegen {
namespace {

// The most scenes one command generates: a long run of a million chains takes days, and a larger
// count is a typing error, not a plan.
constexpr uint64_t kMaxGenerated = 1000000;

// The option's value: after '=' in the same argument, or the next argument.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                        const std::string& option) {
    // In the '=' form i stays put; in the two-argument form it moves onto the value. Either way i
    // ends on the last argument used, so the caller's single ++i steps past the option. An empty
    // value after '=' is returned as it is, for the caller to judge.
    const std::string& argument = arguments[i];
    if (argument.size() > option.size() && argument[option.size()] == '=') {
        return argument.substr(option.size() + 1);
    }
    if (i + 1 >= arguments.size()) throw SelectionError(option + " needs a value");
    return arguments[++i];
}

// The option's name: the argument up to '='.
std::string optionName(const std::string& argument) {
    return argument.substr(0, argument.find('='));
}

// Accepts the text only if from_chars consumes all of it. "0x10" gives 16; a bare "0x" is too
// short to count as hex, so it is read as decimal, stops at the 'x' and is refused. A minus sign,
// an empty text and a value beyond 64 bits are refused too.
uint64_t wholeNumber(const std::string& text, const std::string& option) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (text.empty() || error != std::errc() || end != last) {
        throw SelectionError(option + ": expected a whole number, got '" + text + "'");
    }
    return value;
}

std::vector<Family> familyList(const std::string& text) {
    std::vector<Family> families;
    std::size_t start = 0;
    // The <= lets an empty last name through to the lookup, so "rows," is refused like
    // "rows,,models". Without a further comma the name runs to the end of the text, and start then
    // passes the size and ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        const auto family = familyNamed(name);
        if (!family) {
            throw SelectionError("--families: no family '" + name +
                                 "' (random, rows, drilled, pockets, stacked, models)");
        }
        families.push_back(*family);
        start = comma + 1;
    }
    return families;
}

}  // namespace

const char* const kSelectionHelp =
    "  --generate N        N generated scenes, the families in turn\n"
    "  --seed S            the seed they are drawn from (decimal or 0x hex; default 1)\n"
    "  --families A,B,...  only these families: random, rows, drilled, pockets, stacked, models\n"
    "  --scene NAME        a scene by name: union-N, drill-N, pipe-tee, or a generated scene's\n"
    "                      name (FAMILY-SEED, SEED 16 hex digits); repeatable\n";

bool readSelectionOption(const std::vector<std::string>& arguments, std::size_t& i,
                         SceneSelection& selection) {
    // A repeated --generate, --seed or --families replaces the earlier value, while --scene adds
    // to the list.
    const std::string option = optionName(arguments[i]);
    if (option == "--generate") {
        const uint64_t count = wholeNumber(optionValue(arguments, i, option), option);
        if (count > kMaxGenerated) {
            throw SelectionError(option + ": at most " + std::to_string(kMaxGenerated) + " scenes");
        }
        selection.generate = static_cast<std::size_t>(count);
    } else if (option == "--seed") {
        selection.seed = wholeNumber(optionValue(arguments, i, option), option);
    } else if (option == "--families") {
        selection.families = familyList(optionValue(arguments, i, option));
    } else if (option == "--scene") {
        selection.names.push_back(optionValue(arguments, i, option));
    } else {
        return false;
    }
    ++i;
    return true;
}

std::vector<GeneratedScene> selectedScenes(const SceneSelection& selection) {
    std::vector<GeneratedScene> scenes;
    for (const std::string& name : selection.names) {
        auto scene = sceneNamed(name);
        if (!scene) throw SelectionError("--scene: no scene named '" + name + "'");
        scenes.push_back(std::move(*scene));
    }
    // The span only views the selection's own vector, which outlives the call below.
    const std::span<const Family> families =
        selection.families.empty() ? allFamilies() : std::span<const Family>(selection.families);
    for (auto& scene : generateScenes(selection.seed, selection.generate, families)) {
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

}  // namespace solimbra::scenegen
