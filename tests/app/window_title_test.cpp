/*
 * Checks the window title built from the program name, the scene path and the unsaved flag, one
 * table row for each combination.
 */
#include "window_title.h"

#include <gtest/gtest.h>

namespace solimbra {
namespace {

TEST(WindowTitle, NamesTheSceneFileAndMarksUnsavedSteps) {
    struct Case {
        const char* why;
        // Empty means no file yet, and the title is then the program name alone. Both kinds of
        // slash must end the folder part.
        const char* path;
        bool unsaved;
        const char* title;
    };
    const Case cases[] = {
        {"no file yet, nothing to save", "", false, "Solimbra"},
        {"no file yet, steps to save", "", true, "*Solimbra"},
        {"a saved scene shows its name, not its folder", "Z:\\tmp\\lanac.json", false,
         "lanac.json - Solimbra"},
        {"steps since the last save", "C:\\dijelovi\\stol.json", true, "*stol.json - Solimbra"},
        {"a path with forward slashes", "Z:/tmp/x.json", false, "x.json - Solimbra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(windowTitle("Solimbra", c.path, c.unsaved), c.title);
    }
}

}  // namespace
}  // namespace solimbra
