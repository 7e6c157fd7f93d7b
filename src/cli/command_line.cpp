/*
 * Turns the argument list into an Options value, or throws CliError with a usage message.
 * parseCommandLine goes through the arguments once from left to right, storing each option's value
 * and collecting scene names in a separate list. settle then judges the combination, because
 * whether a scene is needed, and which format the step files get, is known only when the last
 * argument has been seen. Bad values are reported as they are met, so the leftmost one wins over
 * any later fault.
 */
#include "cli/command_line.h"

#include "cli/cli_error.h"

#ifndef SOLIMBRA_VERSION
#error "the build defines SOLIMBRA_VERSION"
#endif

namespace solimbra::cli {
namespace {

// Marked noreturn so that frameNamed can end with this call and needs no return after it. The
// status is CliError's default, kExitBadInput.
[[noreturn]] void usageError(const std::string& message) {
    throw CliError(message + "\nTry 'solimbra-cli --help' for more information.");
}

// Decides whether a value must be fetched before the option itself is handled. A name added here
// also needs its own branch in parseCommandLine: without one it would fall into the last else
// there and be taken for --update.
bool takesValue(const std::string& name) {
    return name == "-o" || name == "--output" || name == "--each" || name == "--format" ||
           name == "--frame" || name == "--paths" || name == "--check" || name == "--update";
}

Frame frameNamed(const std::string& value) {
    if (value == "world") return Frame::World;
    if (value == "model") return Frame::Model;
    usageError("--frame: expected 'world' or 'model', got '" + value + "'");
}

// There is no fallback: an extension that formatOfPath does not know ends the run, even with
// --format given, since that option sets the format of the step files and not that of -o.
MeshFormat outputFormatOf(const std::filesystem::path& path) {
    const std::optional<MeshFormat> format = formatOfPath(path);
    if (!format) {
        usageError("-o " + path.string() +
                   ": unknown mesh format; the file name must end in .obj, .stl or .ply");
    }
    return *format;
}

// Checks that the options belong together and fills in what follows from them.
void settle(Options& options, const std::vector<std::string>& scenes, bool formatGiven,
            bool runOptionGiven) {
    // The corpus modes return before the scene checks below, which would refuse their empty scene
    // list. The test asks whether a run option was written, not whether it changed anything:
    // '--check DIR --frame world' is refused although world is the default.
    if (options.mode == Mode::Check || options.mode == Mode::Update) {
        const char* name = options.mode == Mode::Check ? "--check" : "--update";
        if (!scenes.empty() || runOptionGiven) {
            usageError(std::string(name) +
                       " runs the corpus alone; it takes no scene or output "
                       "options");
        }
        return;
    }
    if (scenes.empty()) usageError("no scene file given");
    if (scenes.size() > 1) usageError("one scene file at a time, got '" + scenes[1] + "' too");
    options.scene = scenes[0];
    if (options.output) options.outputFormat = outputFormatOf(*options.output);
    // '-o part.stl --each out' makes the step files STL too, while an added '--format ply' keeps
    // them PLY. The order of the arguments does not matter, since this runs after the loop.
    if (!formatGiven && options.outputFormat) options.eachFormat = *options.outputFormat;
}

}  // namespace

// A repeated option overwrites its earlier value, so '--frame=world --frame=model' gives the model
// frame. --check and --update are the exception: a second one is refused.
Options parseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> scenes;
    bool optionsEnded = false;
    // Needed beside eachFormat, whose default is OBJ: the value alone cannot tell an explicit
    // '--format obj', which settle must keep, from no --format at all.
    bool formatGiven = false;
    bool runOptionGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone '-' and an empty argument are shorter than two characters and count as scene
        // names. After '--' so does '-x.json'.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            scenes.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        // The option's name and its value, inline ("--frame=model", "-oFILE") or the next argument.
        std::string name = argument;
        std::optional<std::string> value;
        if (argument.rfind("--", 0) == 0) {
            // The first equals sign splits, so later ones stay in the value: '--output=a=b.obj'
            // gives the name '--output' and the value 'a=b.obj'.
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
        } else if (argument.rfind("-o", 0) == 0 && argument.size() > 2) {
            // The rest of the argument is taken as it stands, with no sign skipped between option
            // and value.
            name = "-o";
            value = argument.substr(2);
        }

        // Returns default options with just the mode set. Later arguments are not looked at and
        // settle does not run, so '--stats --help' works without a scene; a bad argument before it
        // still throws first.
        if (name == "-h" || name == "--help" || name == "-V" || name == "--version") {
            Options only;
            only.mode = name == "-h" || name == "--help" ? Mode::Help : Mode::Version;
            return only;
        }
        if (name == "--stats" || name == "--as-computed") {
            // A value can be present here only when written inline, as the next argument has not
            // been fetched yet. '--stats=1' is refused, whereas in '--stats 1' the 1 becomes a
            // scene name.
            if (value) usageError("option '" + name + "' takes no value");
            if (name == "--stats")
                options.stats = true;
            else
                options.shape = MeshShape::AsComputed;
            runOptionGiven = true;
            continue;
        }
        if (!takesValue(name)) usageError("unknown option '" + name + "'");
        if (!value) {
            if (i + 1 >= arguments.size()) usageError("option '" + name + "' needs a value");
            // Advancing i keeps the loop from reading the value again as a scene or an option. A
            // leading dash makes no difference: '-o --stats' gives -o the value '--stats'.
            value = arguments[++i];
        }
        // Catches an inline form with nothing after the equals sign, such as '--format=', as well
        // as an empty next argument.
        if (value->empty()) usageError("option '" + name + "' needs a value");

        if (name == "-o" || name == "--output") {
            options.output = *value;
            runOptionGiven = true;
        } else if (name == "--each") {
            options.each = *value;
            runOptionGiven = true;
        } else if (name == "--format") {
            const std::optional<MeshFormat> format = formatNamed(*value);
            if (!format) usageError("--format: expected obj, stl or ply, got '" + *value + "'");
            options.eachFormat = *format;
            formatGiven = true;
            runOptionGiven = true;
        } else if (name == "--frame") {
            options.frame = frameNamed(*value);
            runOptionGiven = true;
        } else if (name == "--paths") {
            if (*value != "accelerated" && *value != "reference") {
                usageError("--paths: expected 'accelerated' or 'reference', got '" + *value + "'");
            }
            // Only the two accepted names get this far, so anything but 'reference' means
            // 'accelerated'.
            options.paths =
                *value == "reference" ? AlgorithmPaths::Reference : AlgorithmPaths::Accelerated;
            runOptionGiven = true;
        } else {
            const Mode mode = name == "--check" ? Mode::Check : Mode::Update;
            // The mode is still Run unless one of the two options came earlier, so this refuses
            // '--check A --check B' as well as a mix. runOptionGiven stays unset in this branch,
            // because settle would otherwise refuse the corpus mode itself.
            if (options.mode != Mode::Run) usageError("--check and --update exclude each other");
            options.mode = mode;
            options.corpus = *value;
        }
    }
    settle(options, scenes, formatGiven, runOptionGiven);
    return options;
}

// The literals are joined at compile time, so SOLIMBRA_VERSION must be defined as a quoted string.
std::string versionText() { return "solimbra-cli " SOLIMBRA_VERSION "\n"; }

// A raw string: line breaks and leading spaces are printed as they stand here, so the text must
// not be indented with the code. The defaults and option names in it are typed by hand and have to
// be changed together with Options and parseCommandLine.
std::string helpText() {
    return R"(Usage: solimbra-cli SCENE.json [OPTION]...
       solimbra-cli --check CORPUS | --update CORPUS
Runs a chain of CSG steps with Solimbra's geometry and writes the results.

Each step computes exactly what the program's compute command computes for the step's
placements, and its result then becomes object A, as "Postavi kao A" makes it.

Options:
  -o, --output FILE   write the final result to FILE; the extension chooses the format:
                      .obj (Wavefront), .stl (binary STL) or .ply (binary PLY)
      --each DIR      write every step's result to DIR/step-N.EXT (N from 0, zero-padded
                      to the width of the last step's number: step-00 ... step-12)
      --format FMT    format of the --each files: obj, stl or ply
                      (default: that of -o, otherwise obj)
      --frame FRAME   positions in the files: 'world' (default), where the result was
                      computed; 'model', object A's model space, as the program exports it
      --as-computed   write the triangles exactly as computed, with the T-junctions the
                      operations leave; by default the files hold a conforming mesh: each
                      position once, every edge split at the positions lying on it, so
                      that a closed result is a closed 2-manifold (no position moved)
      --stats         print one JSON record per step: triangles, vertices, volume,
                      surfaceArea, closed, openEdges, checksum, timeMs (statistics of the
                      result in world space; checksum of the exported mesh)
      --paths PATHS   'accelerated' (default) or 'reference': the straightforward
                      implementations of the accelerated routines, which give the same
                      results, for timing the two side by side (a build configured with
                      SOLIMBRA_REFERENCE_PATHS runs 'reference' by default)
      --check CORPUS  run CORPUS/scenes/*.json and compare each step with
                      CORPUS/expected/*.json
      --update CORPUS run the corpus and rewrite the expectations that changed
  -h, --help          show this help and exit
  -V, --version       show the version and exit

Scene (JSON; keys not listed here are ignored):
  {"a": {"kind": "box", "pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [100, 10, 100]},
   "sceneYaw": 0, "scenePitch": 0,
   "steps": [{"b": {"kind": "cylinder", "pos": [20, 20, 20], "scale": [20, 100, 20]},
              "op": "difference", "optimize": false}]}
  kind: box (100 on a side) or cylinder (radius 100, height 100); rot in degrees (the
  panel's X, Y, Z fields); scale in percent; op: difference, union, intersection,
  discontinuity or merge. Defaults: pos and rot [0, 0, 0], scale [100, 100, 100],
  sceneYaw, scenePitch 0, optimize false; "b" may be left out for discontinuity and merge.
  Where object A moved or the scene turned along the chain, a step says so with
  "a": {"pos", "rot", "scale"}, "sceneYaw" and "scenePitch" (what it leaves out is as at
  the step before), and "b" may carry its own "sceneYaw" and "scenePitch". The program's
  scene files (File > Save scene) are such scenes.

Files are written whole or not at all (a temporary file, then a rename). Their headers
name the checksum of the computed mesh that --stats prints.

Exit status: 0 success; 1 a corpus result differs from its expectations;
2 bad command line, scene or file; 3 internal error.
)";
}

}  // namespace solimbra::cli
