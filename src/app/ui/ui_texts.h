#pragma once

// Texts of the editing aids of the windows (undo, unsaved changes, find, drops), as code-page
// bytes like every caption of the tool, so that the translation can take them.
namespace kdr::texts {

inline constexpr const char* kUndo = "Desfazer";
inline constexpr const char* kRedo = "Refazer";
inline constexpr const char* kFindLabel = "Localizar:";
inline constexpr const char* kUnsavedQuestion =
    "Existem altera\xE7\xF5"
    "es n\xE3o salvas. Deseja salv\xE1-las?";
// Before changes that cannot be saved are lost (the installation is open read-only).
inline constexpr const char* kUnsavedReadOnly =
    "Esta instala\xE7\xE3o est\xE1 aberta somente para leitura: as altera\xE7\xF5"
    "es n\xE3o podem ser salvas. Descart\xE1-las?";
inline constexpr const char* kCharOutsideChars =
    "O arquivo n\xE3o est\xE1 na pasta chars do Mugen:";
inline constexpr const char* kStageOutsideEngine = "O arquivo n\xE3o est\xE1 na pasta do Mugen:";

}  // namespace kdr::texts
