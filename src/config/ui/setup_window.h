#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "config/engine_config.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace kdr {

class Desktop;
struct EngineConfig;
struct AppState;
struct ViewSettings;
class SpinEdit;

// The engine configuration window (mugen.cfg): every setting of the engine configuration in a
// control of its own over eleven pages, and the 44 input assignments by name. It has no save
// button: its controls edit ws.config as they change, and Save writes the model.
class TfSetup : public QWidget {
    Q_OBJECT

public:
    // What the engine configuration window shows and changes.
    struct Models {
        EngineConfig& config;
        const AppState& state;
        ViewSettings& view;
    };

    TfSetup(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // Fills every control from ws.config and selects the page ws.view.WinSetup (page 0 when
    // the window has no such page).
    void ShowModel();

    QTabWidget* pgSetup = nullptr;

    // Opzioni
    QLabel* lbDifficulty = nullptr;
    QSlider* tbOptionsDifficulty = nullptr;
    QLabel* lbOptionsDif = nullptr;
    QLabel* lbTime = nullptr;
    QSlider* tbOptionsTime = nullptr;
    QLabel* lbOptionsTime = nullptr;
    QLabel* lbSpeed = nullptr;
    QSlider* tbOptionsSpeed = nullptr;
    QLabel* lbOptionsSpeed = nullptr;
    QSlider* tbOptionsWavVol = nullptr;
    QLabel* lbOptionsWavVol = nullptr;
    QSlider* tbOptionsMidiVol = nullptr;
    QLabel* lbOptionsMidiVol = nullptr;
    QLabel* lbLife = nullptr;
    SpinEdit* edOptionsLife = nullptr;
    QLineEdit* edMotif = nullptr;
    QPushButton* btPesqMotif = nullptr;
    QGroupBox* gbTeamMode = nullptr;
    QLabel* lbP1Life = nullptr;
    SpinEdit* edOptionsVSLife = nullptr;
    QLabel* lbP1Lose = nullptr;
    QComboBox* cbOptionsLoseko = nullptr;
    // Rules
    QLineEdit* edDefAtk = nullptr;
    QLineEdit* edDefGet = nullptr;
    QLineEdit* edSupTar = nullptr;
    // Config
    SpinEdit* edConfigGameSpeed = nullptr;
    QComboBox* cbConfigDrawshad = nullptr;
    QComboBox* cbConfigHelper = nullptr;
    QComboBox* cbConfigFirst = nullptr;
    // Debug
    QComboBox* cbDebug = nullptr;
    QComboBox* cbDebugMode = nullptr;
    QComboBox* cbDebugKeys = nullptr;
    QComboBox* cbDebugSpeed = nullptr;
    QLineEdit* edDebugStage = nullptr;
    QPushButton* btPesqStage = nullptr;
    // Video
    QLabel* lbRes = nullptr;
    QComboBox* cbVideoRes = nullptr;
    QLineEdit* edVideoWidth = nullptr;
    QLineEdit* edVideoHeight = nullptr;
    QComboBox* cbVideoDepth = nullptr;
    QComboBox* cbVideoStretch = nullptr;
    QComboBox* cbVideoDouble = nullptr;
    QComboBox* cbVideoVesa = nullptr;
    QComboBox* cbVideoVretrace = nullptr;
    // Sound
    QComboBox* cbSound = nullptr;
    QComboBox* cbStereo = nullptr;
    QComboBox* cbSoundReverse = nullptr;
    SpinEdit* edSoundPanning = nullptr;
    QComboBox* cbSoundWavChan = nullptr;
    QComboBox* cbSoundModVoic = nullptr;
    QComboBox* cbSoundWavDevice = nullptr;
    QComboBox* cbSoundMidiDevice = nullptr;
    QComboBox* cbSoundCdaDevice = nullptr;
    QGroupBox* gbVolumes = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* ckSoundPlayMidi = nullptr;
    QCheckBox* ckSoundPlayMp3 = nullptr;
    QCheckBox* ckSoundPlayMod = nullptr;
    QCheckBox* ckSoundPlayCda = nullptr;
    QSlider* tbSoundMasterVol = nullptr;
    QSlider* tbSoundWavVol = nullptr;
    QSlider* tbSoundMidiVol = nullptr;
    QSlider* tbSoundMp3Vol = nullptr;
    QSlider* tbSoundModVol = nullptr;
    QSlider* tbSoundCdaVol = nullptr;
    QLabel* lbSoundMasterVol = nullptr;
    QLabel* lbSoundWavVol = nullptr;
    QLabel* lbSoundMidiVol = nullptr;
    QLabel* lbSoundMp3Vol = nullptr;
    QLabel* lbSoundModVol = nullptr;
    QLabel* lbSoundCdaVol = nullptr;
    // Misc, Arcade, Input
    SpinEdit* edMiscCache = nullptr;
    QComboBox* cbMiscBuffered = nullptr;
    QComboBox* cbMiscUnload = nullptr;
    QLineEdit* edMiscExpires = nullptr;
    QComboBox* cbArcadeAiRandcolor = nullptr;
    QComboBox* cbArcadeAiCheat = nullptr;
    QComboBox* cbInputFeedBack = nullptr;
    // Keyboard, Joystick
    QCheckBox* ckInputP1Key = nullptr;
    QCheckBox* ckInputP2Key = nullptr;
    QComboBox* cbInputP1Joy = nullptr;
    QComboBox* cbInputP2Joy = nullptr;

public slots:
    void FormCreate();
    void tbOptionsDifficultyChange();
    void tbOptionsTimeChange();
    void tbOptionsSpeedChange();
    void tbOptionsWavVolChange();
    void tbOptionsMidiVolChange();
    void tbSoundMasterVolChange();
    void tbSoundWavVolChange();
    void tbSoundMidiVolChange();
    void tbSoundMp3VolChange();
    void tbSoundModVolChange();
    void tbSoundCdaVolChange();
    void btPesqMotifClick();
    void btPesqStageClick();
    void cbVideoResChange();
    void edVideoWidthChange();
    void CheckBox5Click();
    void CheckBox6Click();

private:
    QWidget* BuildOptionsPage();
    QWidget* BuildRulesPage();
    QWidget* BuildConfigPage();
    QWidget* BuildDebugPage();
    QWidget* BuildVideoPage();
    QWidget* BuildSoundPage();
    QWidget* BuildMiscPage();
    QWidget* BuildArcadePage();
    QWidget* BuildInputPage();
    QWidget* BuildKeyboardPage();
    QWidget* BuildJoystickPage();
    QWidget* BuildPad(int player, bool joystick, QWidget* parent);

    QSlider* TrackBar(const char* name, int min, int max, bool ticks, int step, int value);
    QComboBox* List(const char* name);
    QLabel* Caption(const QString& text, QWidget* buddy, const char* name = nullptr);
    // Connects each control of the key table to its state in ws.config.
    void Bind();
    void ShowValueLabel(const char* bar);
    void ShowVideoFields();
    // The chosen file relative to the engine folder, or nothing when the user cancels.
    std::optional<std::string> PickEngineFile(const std::string& title, const std::string& filter,
                                              const std::string& folder);

    Models m_ws;
    Desktop& m_desktop;
    std::vector<QWidget*> m_controls;  // the control of each key-table row; nullptr for Kept
    std::array<QLabel*, kInputCount> m_inputLabels{};
};

}  // namespace kdr
