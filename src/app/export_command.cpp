#include "export_command.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app_globals.h"
#include "cli/mesh_file.h"
#include "croatian_texts.h"
#include "document.h"
#include "file_access.h"
#include "file_dialogs.h"

namespace solimbra {

namespace {

// The dialog's filters, in this order (numbered from 1).
constexpr cli::MeshFormat kFormats[] = {cli::MeshFormat::Obj, cli::MeshFormat::Stl,
                                        cli::MeshFormat::Ply};

// The filter chosen last, STL at first (what printers take); kept for the next export.
int lastFilter = 2;

const cli::StepOutcome* outcomeOf(const SceneObject* object) {
    if (object == nullptr || !object->solid || !object->solid->outcome) return nullptr;
    return &*object->solid->outcome;
}

// The path with the extension of the format the filter chose, unless it has it already.
std::string withExtension(const std::string& path, cli::MeshFormat format) {
    const std::string extension = cli::extensionOf(format);
    if (cli::formatOfPath(path) == format) return path;
    return path + extension;
}

}  // namespace

const cli::StepOutcome* exportableOutcome() {
    if (const cli::StepOutcome* result = outcomeOf(resultObject.get())) return result;
    return outcomeOf(objectA.get());
}

void exportResult() {
    const cli::StepOutcome* outcome = exportableOutcome();
    if (outcome == nullptr) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    // The dialog starts in the scene file's folder, if there is one.
    const std::string& scene = sceneFile();
    const std::size_t slash = scene.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : scene.substr(0, slash + 1);
    const std::optional<ChosenFile> chosen =
        askFileToSave(texts::kExportTitle, texts::kMeshFilter, lastFilter, nullptr, folder);
    if (!chosen) return;
    const int filter = chosen->filter >= 1 && chosen->filter <= 3 ? chosen->filter : 2;
    lastFilter = filter;
    const cli::MeshFormat format = kFormats[filter - 1];
    const std::string path = withExtension(chosen->path, format);
    // The dialog asked about replacing the name as typed; a name that got its extension here is
    // asked about now.
    if (path != chosen->path && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::string question = path + "\r\n\r\n" + texts::kReplaceFile;
        if (MessageBoxA(mainWindow, question.c_str(), texts::kExportTitle,
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }
    std::string error;
    const std::string bytes =
        cli::meshFileBytes(*outcome, cli::Frame::World, cli::MeshShape::Conforming, format);
    if (!writeWholeFile(path, bytes, error)) {
        const std::string message =
            std::string(texts::kCannotExport) + "\r\n" + path + "\r\n\r\n" + error;
        MessageBoxA(mainWindow, message.c_str(), texts::kProgramName, MB_OK | MB_ICONERROR);
    }
}

}  // namespace solimbra
