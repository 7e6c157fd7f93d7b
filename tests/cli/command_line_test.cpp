/*
 * Feeds argument lists to parseCommandLine and checks the Options it returns or the CliError it
 * throws. The accepted lists cover the spellings of option values, the defaults, and formats taken
 * from a file name or from another option. The refused lists go through one loop that compares the
 * exit status and the whole message.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_error.h"

namespace solimbra::cli {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLineTest, ReadsASceneRunWithItsOptions) {
    // The list begins with the first real argument, without the program's name. A value may be the
    // next argument, as after -o, or follow an equals sign, as in --each=steps.
    const Options o = parseCommandLine({"scene.json", "-o", "out/result.stl", "--each=steps",
                                        "--frame", "model", "--stats", "--paths=reference"});
    EXPECT_EQ(o.mode, Mode::Run);
    EXPECT_EQ(o.scene, "scene.json");
    EXPECT_EQ(o.output, std::filesystem::path("out/result.stl"));
    // Taken from the .stl ending of the output name, since the list has no --format.
    EXPECT_EQ(o.outputFormat, MeshFormat::Stl);
    EXPECT_EQ(o.each, std::filesystem::path("steps"));
    EXPECT_EQ(o.eachFormat, MeshFormat::Stl);  // follows -o when --format is not given
    EXPECT_EQ(o.frame, Frame::Model);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.paths, AlgorithmPaths::Reference);
    EXPECT_EQ(o.shape, MeshShape::Conforming);
    // The conforming shape is the default; this flag alone switches it.
    EXPECT_EQ(parseCommandLine({"scene.json", "--as-computed"}).shape, MeshShape::AsComputed);

    // A short option may have its value joined on: -oresult.obj reads as -o result.obj.
    const Options d = parseCommandLine({"--format", "ply", "-oresult.obj", "--", "-scene.json"});
    EXPECT_EQ(d.paths, builtInAlgorithmPaths());  // the build's, normally the accelerated paths
    EXPECT_EQ(d.scene, "-scene.json");            // after "--" a leading dash is a file name
    // --format ply sets this format only; the output below keeps the OBJ of its own file name.
    EXPECT_EQ(d.eachFormat, MeshFormat::Ply);
    EXPECT_EQ(d.outputFormat, MeshFormat::Obj);
    EXPECT_EQ(d.frame, Frame::World);
    EXPECT_FALSE(d.stats);
}

TEST(CommandLineTest, HelpVersionAndCorpusModes) {
    // Help wins even when a scene file came before it.
    EXPECT_EQ(parseCommandLine({"scene.json", "--help"}).mode, Mode::Help);
    EXPECT_EQ(parseCommandLine({"-V"}).mode, Mode::Version);
    EXPECT_EQ(parseCommandLine({"-h", "--bogus"}).mode, Mode::Help)
        << "a later fault is not reached";
    const Options check = parseCommandLine({"--check", "tests/corpus"});
    EXPECT_EQ(check.mode, Mode::Check);
    EXPECT_EQ(check.corpus, "tests/corpus");
    EXPECT_EQ(parseCommandLine({"--update=corpus"}).mode, Mode::Update);
    EXPECT_NE(helpText().find("Exit status"), std::string::npos);
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // version number free.
    EXPECT_EQ(versionText().rfind("solimbra-cli ", 0), 0u);
}

TEST(CommandLineTest, UnusableCommandLinesAreRefusedWithAReason) {
    struct Case {
        const char* why;
        Arguments arguments;
        const char* message;
    };
    // Each row gives the first line of the message exactly. The option is quoted without its value
    // part, so '--each=' is reported as '--each', with the same wording as an '-o' that ends the
    // list.
    const Case cases[] = {
        {"nothing to run", {}, "no scene file given"},
        {"two scenes", {"a.json", "b.json"}, "one scene file at a time, got 'b.json' too"},
        {"an unknown option", {"a.json", "--colour"}, "unknown option '--colour'"},
        {"a value at the end is missing", {"a.json", "-o"}, "option '-o' needs a value"},
        {"an empty value", {"a.json", "--each="}, "option '--each' needs a value"},
        {"a flag with a value", {"a.json", "--stats=yes"}, "option '--stats' takes no value"},
        {"the other flag with a value",
         {"a.json", "--as-computed=no"},
         "option '--as-computed' takes no value"},
        {"an unknown output format",
         {"a.json", "-o", "result.3ds"},
         "-o result.3ds: unknown mesh format; the file name must end in .obj, .stl or .ply"},
        {"an unknown --format",
         {"a.json", "--format", "off"},
         "--format: expected obj, stl or ply, got 'off'"},
        {"an unknown frame",
         {"a.json", "--frame", "local"},
         "--frame: expected 'world' or 'model', got 'local'"},
        {"unknown paths",
         {"a.json", "--paths", "fast"},
         "--paths: expected 'accelerated' or 'reference', got 'fast'"},
        {"the corpus with a scene",
         {"--check", "corpus", "a.json"},
         "--check runs the corpus alone; it takes no scene or output options"},
        {"the corpus with an output option",
         {"--update", "corpus", "--stats"},
         "--update runs the corpus alone; it takes no scene or output options"},
        {"check and update at once",
         {"--check", "c", "--update", "c"},
         "--check and --update exclude each other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            parseCommandLine(c.arguments);
            // Reached only when nothing was thrown; without it an accepted list would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const CliError& error) {
            EXPECT_EQ(error.status(), kExitBadInput);
            // The hint on the second line is the same for every refusal, so the table omits it and
            // it is appended here.
            EXPECT_EQ(std::string(error.what()),
                      std::string(c.message) + "\nTry 'solimbra-cli --help' for more information.");
        }
    }
}

}  // namespace
}  // namespace solimbra::cli
