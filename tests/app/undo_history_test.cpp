/*
 * Checks the undo history with small named states in place of real ones. record stores the state
 * before a command, while undo and redo take the current state and hand back the one to return to.
 * The footprint function is passed to the history, which uses it to hold the stored states within
 * a byte limit.
 */
#include "undo_history.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace solimbra {
namespace {

// A state holding a "solid" by name, of a size; what two states share is counted once.
struct State {
    std::string solid;
    std::size_t bytes = 0;
};

// Adds the bytes of the first state of each name, so two states named "a" of 10 bytes weigh 10
// together.
std::size_t footprint(const std::vector<const State*>& states) {
    std::set<std::string> seen;
    std::size_t total = 0;
    for (const State* s : states) {
        if (seen.insert(s->solid).second) total += s->bytes;
    }
    return total;
}

TEST(UndoHistory, UndoAndRedoGoBackAndForth) {
    UndoHistory<State> history(10, 1000, &footprint);
    EXPECT_FALSE(history.canUndo());
    // With nothing recorded, undo returns no state.
    EXPECT_FALSE(history.undo({"now"}));
    history.record({"first"});
    history.record({"second"});
    auto back = history.undo({"third"});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->solid, "second");
    ASSERT_TRUE(history.canRedo());
    // Redo hands back "third", the state given to the undo before it, and "second" becomes
    // undoable again.
    auto forward = history.redo({"second"});
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->solid, "third");
    // A new command after an Undo drops what Redo could bring back.
    history.undo({"third"});
    history.record({"second"});
    EXPECT_FALSE(history.canRedo());
    // The last undo left only "first", and recording "second" makes two steps.
    EXPECT_EQ(history.undoSteps(), 2u);
}

TEST(UndoHistory, StaysWithinItsStepsAndBytes) {
    struct Case {
        const char* why;
        std::size_t maxSteps;
        std::size_t maxBytes;
        std::vector<State> recorded;
        std::size_t kept;
        const char* oldestKept;
    };
    // In the byte case, the third state makes 30 bytes and pushes out "a", and the fourth pushes
    // out "b", leaving "c" and "d" at 20. In the last case "huge" alone exceeds the 25 bytes, yet
    // stays because it is the newest.
    const Case cases[] = {
        {"the step bound drops the oldest",
         3,
         1000,
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}},
         3,
         "b"},
        {"the byte bound drops the oldest too",
         10,
         25,
         {{"a", 10}, {"b", 10}, {"c", 10}, {"d", 10}},
         2,
         "c"},
        {"what the states share counts once",
         10,
         25,
         {{"a", 10}, {"a", 10}, {"b", 10}, {"b", 10}},
         4,
         "a"},
        {"the last command can always be undone, however large",
         10,
         25,
         {{"a", 10}, {"huge", 100}},
         1,
         "huge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UndoHistory<State> history(c.maxSteps, c.maxBytes, &footprint);
        for (const State& s : c.recorded) history.record(s);
        EXPECT_EQ(history.undoSteps(), c.kept);
        // Undo walks from the newest state to the oldest, so the last one returned before it runs
        // dry is the oldest kept.
        std::string oldest;
        while (auto back = history.undo({"now", 0})) oldest = back->solid;
        EXPECT_EQ(oldest, c.oldestKept);
    }
}

}  // namespace
}  // namespace solimbra
