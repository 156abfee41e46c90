#pragma once

class QDialog;

namespace kdr {

// Gives a dialog of the tool the look a desktop user expects of one: a title bar with its close
// button only (a dialog is neither minimised nor maximised), room between its border and its
// controls, and a default button that Enter presses where it has none yet (its first push
// button that is not a cancel), and Alt-letter shortcuts on its captions at every showing
// (AssignMnemonics). Run once the dialog has its layout and buttons.
void LookAsDialog(QDialog& dialog);

}  // namespace kdr
