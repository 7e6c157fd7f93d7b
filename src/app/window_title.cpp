/*
 * Joins the unsaved mark, the scene's bare file name and the program title into one caption.
 */
#include "window_title.h"

namespace solimbra {

std::string windowTitle(const std::string& appTitle, const std::string& scenePath, bool unsaved) {
    std::string title = unsaved ? "*" : "";
    if (!scenePath.empty()) {
        // The colon counts too: "C:a.json" gives "a.json".
        const std::size_t slash = scenePath.find_last_of("\\/:");
        title += scenePath.substr(slash == std::string::npos ? 0 : slash + 1);
        title += " - ";
    }
    title += appTitle;
    return title;
}

}  // namespace solimbra
