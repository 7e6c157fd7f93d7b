// solimbra-cli: runs scenes of CSG steps on the program's geometry core and writes mesh files,
// statistics and regression checks. See helpText() for the command line.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/corpus_check.h"
#include "cli/run_command.h"

namespace {

// Errors are not handled here: they pass to main, which turns them into a message and an exit
// status.
int run(const std::vector<std::string>& arguments) {
    using namespace solimbra::cli;
    const Options options = parseCommandLine(arguments);
    switch (options.mode) {
        case Mode::Help: std::cout << helpText(); return kExitSuccess;
        case Mode::Version: std::cout << versionText(); return kExitSuccess;
        case Mode::Check: return checkCorpus(options.corpus, std::cout);
        case Mode::Update: return updateCorpus(options.corpus, std::cout);
        case Mode::Run: return runSceneCommand(options, std::cout);
    }
    // Reached only if the mode holds a value outside the cases above.
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace solimbra::cli;
    try {
        // Skips argv[0], the program's name.
        const int status = run(std::vector<std::string>(argv + 1, argv + argc));
        // Output may sit in the buffer until now, so a full disk or closed pipe can first show at
        // this flush. The stream's state is therefore tested after it, and a failure replaces even
        // a successful status.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "solimbra-cli: cannot write to standard output\n";
            return kExitBadInput;
        }
        return status;
    } catch (const CliError& error) {
        std::cerr << "solimbra-cli: " << error.what() << "\n";
        return error.status();
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so this handler must stand before the general one
        // to be reached.
        std::cerr << "solimbra-cli: out of memory\n";
        return kExitInternal;
    } catch (const std::exception& error) {
        std::cerr << "solimbra-cli: internal error: " << error.what() << "\n";
        return kExitInternal;
    }
}
