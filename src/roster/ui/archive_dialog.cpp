/*
 * Offers the .def files of one kind found in an archive as a tick list and adds the chosen ones.
 * Prepare reads the archive into a plan and fills the list, the user edits the ticks, and Accept
 * writes them back into the plan and carries it out; Run chains these steps. Accept needs a
 * successful Prepare before it, since it works on the path, the plan and the row mapping stored
 * there.
 */
#include "roster/ui/archive_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/error.h"
#include "ui/qt_text.h"
#include "ui/ui_language.h"

namespace kdr {

namespace {

// Archives this large show the progress of their unpacking.
constexpr std::uint64_t kProgressFrom = std::uint64_t{4} << 20;

}  // namespace

TfFromArchive::TfFromArchive(Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_desktop(desktop) {
    setObjectName("TfFromArchive");
    setWindowTitle(Tr("Add from archive"));
    auto* column = new QVBoxLayout(this);
    lbArchive = new QLabel(this);
    lbArchive->setObjectName("lbArchive");
    column->addWidget(lbArchive);
    lbDefs = new QListWidget(this);
    lbDefs->setObjectName("lbDefs");
    column->addWidget(lbDefs, 1);
    ckZipped = new QCheckBox(Tr("Keep the zip zipped in chars/"), this);
    ckZipped->setObjectName("ckZipped");
    column->addWidget(ckZipped);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(Tr("Aggiungere"), this);
    btOK->setObjectName("btOK");
    btOK->setDefault(true);
    btCancel = new QPushButton(Tr("Cancel"), this);
    btCancel->setObjectName("btCancel");
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    column->addLayout(buttons);
    // QDialog's accept only closes the dialog with the Accepted result; the adding is done
    // afterwards by Accept, with a capital.
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 360);
}

bool TfFromArchive::Prepare(const std::string& mugenPath, const std::string& file,
                            ArchiveDefKind kind) {
    m_mugenPath = mugenPath;
    m_plan = ReadArchivePlan(file);
    // A repeated Prepare starts over, because an index kept from an earlier archive would point
    // into the wrong plan.
    m_listed.clear();
    lbDefs->clear();
    lbArchive->setText(ToQt(file));
    if (!m_plan.refused.empty()) {
        m_desktop.ShowError(file + ": " + m_plan.refused);
        return false;
    }
    for (std::size_t i = 0; i < m_plan.defs.size(); ++i) {
        const ArchiveDef& def = m_plan.defs[i];
        if (def.kind != kind)
            continue;
        auto* item = new QListWidgetItem(ToQt(def.entry + " <" + def.name), lbDefs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(def.picked ? Qt::Checked : Qt::Unchecked);
        // Grows in step with the list, since skipped kinds make row and plan index differ: for
        // defs stage, character, character, listing characters maps row 0 to index 1 and row 1 to
        // index 2.
        m_listed.push_back(i);
    }
    if (m_listed.empty()) {
        m_desktop.ShowError(kind == ArchiveDefKind::Character
                                ? "The archive holds no character."
                                : "The archive holds no stage.");
        return false;
    }
    // Only characters are read zipped.
    ckZipped->setVisible(m_plan.isZip && kind == ArchiveDefKind::Character);
    ckZipped->setChecked(false);
    return true;
}

std::optional<AddedRows> TfFromArchive::Accept() {
    // Clears the plan's own picks first, so that a .def of the other kind, which has no row here,
    // does not stay picked.
    for (ArchiveDef& def : m_plan.defs)
        def.picked = false;
    for (int row = 0; row < lbDefs->count(); ++row) {
        if (lbDefs->item(row)->checkState() == Qt::Checked)
            m_plan.defs[m_listed[static_cast<std::size_t>(row)]].picked = true;
    }
    // isHidden asks about the box itself. isVisible would be false once exec has closed the
    // dialog, and the user's choice would be lost.
    const AddWay way = !ckZipped->isHidden() && ckZipped->isChecked() ? AddWay::Zipped
                                                                      : AddWay::Unpack;
    const std::vector<std::string> existing = ExistingTargets(m_mugenPath, m_plan, way);
    if (!existing.empty()) {
        std::string list;
        for (const std::string& target : existing)
            list += "\n" + target;
        if (!m_desktop.Confirm("These are there already. Replace them?" + list))
            return std::nullopt;
    }
    std::optional<QProgressDialog> progress;
    if (m_plan.unpackedBytes > kProgressFrom) {
        progress.emplace(Tr(ToQt("Unpacking\x85")), Tr("Cancel"), 0, 1000, this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
    }
    const auto step = [&](std::uint64_t done, std::uint64_t total) {
        if (!progress)
            return true;
        // Scales to thousandths, so that large byte counts fit an int: 3 MB of 12 MB gives 250. A
        // total of zero shows 0 instead of dividing by it.
        progress->setValue(total == 0 ? 0 : static_cast<int>(done * 1000 / total));
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    };
    // With targets already there, this point is reached only after the user agreed, so the
    // non-empty list doubles as the permission to replace.
    AddedRows rows = AddFromArchive(m_mugenPath, m_plan, way, !existing.empty(), step);
    if (rows.cancelled)
        return std::nullopt;
    return rows;
}

std::optional<AddedRows> TfFromArchive::Run(const std::string& mugenPath, const std::string& file,
                                            ArchiveDefKind kind) {
    if (!Prepare(mugenPath, file, kind))
        return std::nullopt;
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Accept();
}

}  // namespace kdr
