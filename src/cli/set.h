#pragma once

#include <string>
#include <vector>

#include "platform/error.h"

namespace kdr {

struct Workspace;

// A field name or value that `kdr set` refuses before anything is written: the command's
// wrong usage (exit 64). The message names the field.
class FieldError : public Error {
public:
    using Error::Error;
};

// One NAME=VALUE argument of `kdr set`; the value is UTF-8, as the dump prints texts.
struct FieldEdit {
    std::string name;
    std::string value;
};

// Splits "NAME=VALUE" at its first "="; throws FieldError without one or without a name.
FieldEdit ParseFieldEdit(const std::string& argument);

// Sets the field that `edit.name` names by its place in the JSON of `kdr dump`
// ("config.tbOptionsDifficulty", "motif.edInfoName", "fight.edFightSff", "options.Backup",
// "roster.arcade.2", "roster.chars.4.music", "roster.stages.0.nome") as the window's edit
// handler sets it: a slider takes a whole number within its range, a number field a whole
// number (within the window's limits), a list a row (-1 for none), a check box true or false,
// every other field a text (turned from UTF-8 into the bytes of the file's code page: the
// roster's into select.def's, the rest into Windows-1252). Throws
// FieldError, naming the field, for an unknown name or a value of the wrong kind; the workspace is
// then as it was.
void SetField(Workspace& ws, const FieldEdit& edit);

// `kdr set NAME=VALUE ... [--engine DIR]`: the reading of `kdr resave`, every edit, then the
// save of the Save button; prints the dump's JSON. Exit 0 done, 1 a reading or saving error
// (nothing written after a reading error), 2 no engine folder, 64 a refused name or value
// (nothing written).
int RunSet(const std::vector<std::string>& arguments);

}  // namespace kdr
