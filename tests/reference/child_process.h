#pragma once
// Work run in a child process, watched by the parent: the child sends its results as messages (a
// JSON object a line through a pipe) while it works, so that work that never ends, or that ends
// the process, is reported as what it is and costs the parent nothing but the time it was given.
// POSIX only.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace solimbra::reference {

using Emit = std::function<void(const nlohmann::json&)>;

// Runs `work` in a child process, which sends its messages through the Emit it is given, and hands
// each message to `onMessage` as it arrives. Returns nothing when the work finished, else why it
// did not: "did not finish within N s" when it sent nothing for `timeoutSeconds` (it is then
// killed), "failed: MESSAGE" when it threw, or how it ended its process (a signal, an exit).
std::optional<std::string> runInChild(const std::function<void(const Emit&)>& work,
                                      const std::function<void(const nlohmann::json&)>& onMessage,
                                      double timeoutSeconds);

}  // namespace solimbra::reference
