#pragma once
// The texts the user sees, in Windows-1250, for the ANSI window functions.
//
// The source files are UTF-8; the letters outside ASCII are written as Windows-1250 byte escapes,
// split into separate literals wherever a letter that could continue the escape follows it
// (č = \xE8, ć = \xE6, đ = \xF0, ž = \x9E, Ž = \x8E). The readable text stands in each comment.
// The menu and the About box keep the English of the program's resources (resources/).

namespace solimbra::texts {

// clang-format off
inline constexpr char kOptionsTitle[] = "Opcije";
inline constexpr char kCulling[] = "Selektivno odbacivanje";
inline constexpr char kDrawingMode[] = "Na\xE8in iscrtavanja";             // Način iscrtavanja
inline constexpr char kWireframe[] = "\x8E" "i\xE8" "ani okvir";           // Žičani okvir
inline constexpr char kFilled[] = "Ispunjeni prikaz";
inline constexpr char kObjectA[] = "Objekt A";
inline constexpr char kObjectB[] = "Objekt B";
inline constexpr char kHide[] = "Sakrij";
inline constexpr char kBox[] = "Kvadar";
inline constexpr char kCylinder[] = "Valjak";
inline constexpr char kPosition[] = "Pozicija";
inline constexpr char kRotation[] = "Rotacija";
inline constexpr char kScale[] = "Skala";
inline constexpr char kResult[] = "Rezultat";
inline constexpr char kCsg[] = "CSG";
inline constexpr char kDifference[] = "Razlika";
inline constexpr char kUnion[] = "Unija";
inline constexpr char kIntersection[] = "Presjek";
inline constexpr char kDiscontinuity[] =
    "Uklanjanje podru\xE8ja diskontinuiteta";                                // Uklanjanje područja diskontinuiteta
inline constexpr char kMerging[] = "Spajanje poligona";
inline constexpr char kOptimize[] = "Optimizacija";
inline constexpr char kCompute[] = "Izra\xE8unaj";                          // Izračunaj
inline constexpr char kSetAsA[] = "Postavi kao A";
inline constexpr char kAxisX[] = "X:";
inline constexpr char kAxisY[] = "Y:";
inline constexpr char kAxisZ[] = "Z:";

// The scene files and the export (menu File). The filters are the common dialogs' lists of pairs,
// each part ending in a zero byte and the list in two.
inline constexpr char kProgramName[] = "Solimbra";  // caption of the program's message boxes
inline constexpr char kOpenSceneTitle[] = "Otvori scenu";
inline constexpr char kSaveSceneTitle[] = "Spremi scenu";
inline constexpr char kExportTitle[] = "Izvezi rezultat";
inline constexpr char kSceneFilter[] = "Scena (*.json)\0*.json\0Sve datoteke (*.*)\0*.*\0";
inline constexpr char kMeshFilter[] =
    "Wavefront OBJ (*.obj)\0*.obj\0STL (*.stl)\0*.stl\0PLY (*.ply)\0*.ply\0";
inline constexpr char kUnsavedSteps[] =
    "Lanac objekta A ima nespremljene korake.\r\n\r\n\x8E" "elite li ih spremiti?";
    // Lanac objekta A ima nespremljene korake. Želite li ih spremiti?
inline constexpr char kReplaceFile[] =
    "Datoteka ve\xE6 postoji. \x8E" "elite li je zamijeniti?";  // ... već postoji. Želite li ...
inline constexpr char kNotAScene[] = "Datoteka nije valjana scena i nije otvorena:";
inline constexpr char kCannotReadFile[] = "Datoteka se ne mo\x9E" "e pro\xE8itati:";
    // Datoteka se ne može pročitati:
inline constexpr char kCannotSaveScene[] = "Scena se ne mo\x9E" "e spremiti:";  // ... ne može ...
inline constexpr char kCannotExport[] = "Rezultat se ne mo\x9E" "e izvesti:";   // ... ne može ...
inline constexpr char kOutOfMemory[] = "Nema dovoljno memorije.";
inline constexpr char kLargerThan[] = "ve\xE6" "a je od ";  // veća je od (N MiB)

// Messages of the failures that end or refuse something.
inline constexpr char kNoDirect3D[] =
    "Direct3D 9 nije dostupan. Solimbra se zatvara.";
inline constexpr char kNoDevice[] =
    "Nije mogu\xE6" "e stvoriti Direct3D ure\xF0" "aj. Solimbra se zatvara.";  // Nije moguće stvoriti Direct3D uređaj.
inline constexpr char kNoFont[] =
    "Nije mogu\xE6" "e stvoriti pismo za prikaz teksta. Solimbra se zatvara.";  // Nije moguće stvoriti pismo ...
inline constexpr char kNoPrimitiveMesh[] =
    "Nije mogu\xE6" "e stvoriti mre\x9E" "u tijela. Solimbra se zatvara.";      // Nije moguće stvoriti mrežu tijela.
inline constexpr char kNoResultMesh[] =
    "Rezultat se ne mo\x9E" "e prikazati: nije mogu\xE6" "e stvoriti njegovu mre\x9E" "u.";
    // Rezultat se ne može prikazati: nije moguće stvoriti njegovu mrežu.
// clang-format on

}  // namespace solimbra::texts
