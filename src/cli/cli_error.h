#pragma once
// How the command-line tool fails: one message for the user and the exit status that goes with it.

#include <stdexcept>
#include <string>

namespace solimbra::cli {

// Exit statuses of solimbra-cli.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitCorpusMismatch = 1;  // --check found a result that differs
inline constexpr int kExitBadInput = 2;        // bad command line, scene or file
inline constexpr int kExitInternal = 3;        // a fault of the tool itself (out of memory, ...)

// A failure that ends the run. The message names the place (a file, a scene field) first.
class CliError : public std::runtime_error {
public:
    explicit CliError(const std::string& message, int status = kExitBadInput)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// A fault of a scene, named by its place in the scene ("steps[2].b.scale: expected 3 numbers");
// the caller adds the scene file's path.
class SceneError : public CliError {
public:
    explicit SceneError(const std::string& message) : CliError(message, kExitBadInput) {}
};

}  // namespace solimbra::cli
