#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kdr {

class Desktop;
struct RosterModel;
struct AppState;
struct Options;
struct ViewSettings;
class PortraitFrame;
struct ExtraInfo;

// The add or change character dialog. Opening it is split from showing it: AbrirAdicionar and
// AbrirAlterar fill the fields, exec() shows them, btOKClick puts the row into the roster.
class TfAddchar : public QDialog {
    Q_OBJECT

public:
    // What the add dialog shows and changes.
    struct Models {
        RosterModel& roster;
        const AppState& state;
        const Options& options;
        ViewSettings& view;
    };

    TfAddchar(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // Add mode: asks for a character's definition file below chars and offers its names.
    // False when the user cancels or the file has neither name: then nothing is to be shown.
    bool AbrirAdicionar();
    // Change mode: the fields of the roster's selected row.
    void AbrirAlterar();

    // Puts the row into the character table by the mode: "add" inserts it at the roster's
    // selected row with the space lock, any other mode changes the selected row.
    void AddOrChangeCharRow(const std::string& name, const std::string& def,
                            const std::string& music, const std::string& stage,
                            const std::string& order, const std::string& include);

    std::string AddcharMode = "add";

    QLabel* lbNome2 = nullptr;
    QComboBox* cbCharName = nullptr;
    QLabel* lbOrdem2 = nullptr;
    QLineEdit* edCharOrder = nullptr;
    QLabel* lbCaminho2 = nullptr;
    QLineEdit* edCharDef = nullptr;
    QLabel* lbMusica2 = nullptr;
    QLineEdit* edCharMusic = nullptr;
    QPushButton* btPesqMusic = nullptr;
    QLabel* lbCenario2 = nullptr;
    QComboBox* cbCharStage = nullptr;
    QPushButton* btPesqStage = nullptr;
    QCheckBox* ckCharInclude = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QGroupBox* gbExtraInfo = nullptr;
    QComboBox* edManuf = nullptr;
    QComboBox* edGame = nullptr;
    QComboBox* edStyle = nullptr;
    QLineEdit* edAI = nullptr;
    QComboBox* edRace = nullptr;
    QComboBox* edSize = nullptr;
    QLineEdit* edStrenght = nullptr;
    QComboBox* edButtons = nullptr;
    QLineEdit* edCombos = nullptr;
    QCheckBox* ckBoss = nullptr;
    QCheckBox* ckSuperJump = nullptr;
    QCheckBox* ckLevitate = nullptr;
    QCheckBox* ckSecret = nullptr;
    QPushButton* btSalvar = nullptr;
    PortraitFrame* imRetrato = nullptr;  // the chosen character's big portrait

signals:
    // A row was put into the character table.
    void RosterChanged();

public slots:
    void FormShow();
    void btPesqMusicClick();
    void btPesqStageClick();
    void btOKClick();
    void btSalvarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    // Shows or leaves out the Extra Info group by the option, at the dialog's two heights.
    void FitExtraInfo();
    void ShowExtraInfo(const ExtraInfo& info);
    ExtraInfo TakeExtraInfo() const;
    void ShowRetrato();

    Models m_ws;
    Desktop& m_desktop;
};

}  // namespace kdr
