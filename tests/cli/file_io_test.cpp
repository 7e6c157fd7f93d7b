/*
 * Exercises the file helpers on real files, with a fresh scratch folder for each test. Successful
 * calls are checked by reading the bytes back and listing the folder, which would show a left-over
 * temporary file. Failing calls go through messageOf, which turns the CliError into text to
 * compare.
 */
#include "cli/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_error.h"
#include "cli_test_support.h"

namespace solimbra::cli {
namespace {

namespace fs = std::filesystem;

// The action is a plain function pointer, so only lambdas without captures fit, and the path has
// to be passed as an argument. When nothing is thrown the returned text fails the caller's prefix
// check.
std::string messageOf(void (*action)(const fs::path&), const fs::path& path) {
    try {
        action(path);
    } catch (const CliError& error) {
        EXPECT_EQ(error.status(), kExitBadInput);
        return error.what();
    }
    return "(no error)";
}

TEST(FileIoTest, WritesReplaceTheFileWholeAndLeaveNothingElse) {
    test::ScratchFolder folder;
    const fs::path target = folder.path() / "result.obj";
    // The length is given because the string holds a zero byte, at which the constructor would
    // otherwise stop.
    const std::string binary("a\0b\r\n\x1a end", 10);
    // The longer text goes first, so any tail that survived the second write would show.
    writeFileAtomically(target, "first version, longer than the second");
    writeFileAtomically(target, binary);
    EXPECT_EQ(readFile(target), binary);  // bytes unchanged, no text-mode translation
    EXPECT_EQ(folder.listing(), "result.obj");
}

TEST(FileIoTest, FailedWritesNameThePathAndChangeNothing) {
    test::ScratchFolder folder;
    const fs::path missingFolder = folder.path() / "missing" / "result.obj";
    std::string message =
        messageOf([](const fs::path& p) { writeFileAtomically(p, "x"); }, missingFolder);
    // Only the start is compared, as the reason after the colon may differ between systems.
    EXPECT_EQ(message.rfind("cannot write " + missingFolder.string() + ": ", 0), 0u) << message;

    // A folder where the file should go: the folder stays, no temporary file is left.
    const fs::path taken = folder.path() / "taken.obj";
    fs::create_directory(taken);
    fs::path inside = taken / "keep";
    writeFileAtomically(inside, "kept");
    message = messageOf([](const fs::path& p) { writeFileAtomically(p, "x"); }, taken);
    EXPECT_EQ(message.rfind("cannot write " + taken.string() + ": ", 0), 0u) << message;
    EXPECT_EQ(readFile(inside), "kept");
    EXPECT_EQ(folder.listing(), "taken.obj");
}

TEST(FileIoTest, UnreadableFilesNameThePath) {
    test::ScratchFolder folder;
    const fs::path missing = folder.path() / "scene.json";
    const std::string message = messageOf([](const fs::path& p) { readFile(p); }, missing);
    EXPECT_EQ(message.rfind("cannot read " + missing.string() + ": ", 0), 0u) << message;
    EXPECT_THROW(readFile(folder.path()), CliError);  // a folder is no file
}

TEST(FileIoTest, MakeFolderCreatesParentsButNotOverAFile) {
    test::ScratchFolder folder;
    // Neither a nor b exists yet, so one call has to make both levels.
    makeFolder(folder.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b"));
    writeFileAtomically(folder.path() / "file", "x");
    EXPECT_THROW(makeFolder(folder.path() / "file"), CliError);
}

}  // namespace
}  // namespace solimbra::cli
