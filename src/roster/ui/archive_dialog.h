#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "archive/unpack.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kdr {

class Desktop;

// Add from an archive: lists the characters (or the stages) whose .def files an archive holds,
// with a tick each, and unpacks the ticked ones into the engine folder, or for a zip keeps it
// zipped in chars/, as the user chooses.
class TfFromArchive : public QDialog {
    Q_OBJECT

public:
    TfFromArchive(Desktop& desktop, QWidget* parent = nullptr);

    // Reads the archive and lists its .defs of `kind`, the ones the plan picks ticked. False,
    // with the reason shown, when the archive is refused or holds none of that kind.
    bool Prepare(const std::string& mugenPath, const std::string& file, ArchiveDefKind kind);
    // Adds the ticked ones: asks before replacing what is there already, shows the progress on
    // archives of more than a few MB. Nothing when the user declines or cancels (nothing is then
    // left on disk); throws kdr::Error when the add fails.
    std::optional<AddedRows> Accept();
    // Prepare, show modally, Accept: the rows added, or nothing.
    std::optional<AddedRows> Run(const std::string& mugenPath, const std::string& file,
                                 ArchiveDefKind kind);

    QLabel* lbArchive = nullptr;
    QListWidget* lbDefs = nullptr;
    QCheckBox* ckZipped = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

private:
    Desktop& m_desktop;
    std::string m_mugenPath;
    ArchivePlan m_plan;
    std::vector<std::size_t> m_listed;  // the plan's def of each list row
};

// The file dialog's filter of the archives the pages take.
inline constexpr const char* kArchiveFilter = "Archives (*.zip;*.7z;*.rar)|*.zip;*.7z;*.rar";
// The pages' button and the file dialog's title.
inline constexpr const char* kFromArchive = "From archive\x85";

}  // namespace kdr
