/*
 * Declares the window in which a motif's fields are edited, and keeps three views of them in step:
 * the controls, the motif model and the floating preview. Binding lists pair controls with model
 * fields. An edit goes from control to model, is carried over to the other controls of the same
 * key and may then redraw the preview. A drag in the preview enters through SetPreviewField, once
 * for each changed field, and follows the same route as typing. The preview must be linked with
 * SetPreview, and the models must outlive the window.
 */
#pragma once

#include <QWidget>
#include <vector>

#include "motif/motif_model.h"

// The header holds only pointers to these widgets, so declarations are enough here; code that
// calls a member of a control must include that control's Qt header itself.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kdr {

class Desktop;
struct MotifModel;
struct AppState;
struct ScreenPackList;
struct ViewSettings;
class SpinEdit;
class TfPreview;

// The motif window: every field of the active screenpack's system.def on eight pages, a file
// picker beside each file field, and the preview layout fields that drive the select and versus
// preview, with their templates; each number field edits its key at once.
class TfMSystem : public QWidget {
    Q_OBJECT

public:
    // What the motif window shows and changes.
    struct Models {
        // The preview lays out its boxes from a MotifModel and does not read these controls, so an
        // edit must have reached the model before a redraw can show it.
        MotifModel& motif;
        AppState& state;
        ScreenPackList& packs;
        // The preview reads its display choices from a ViewSettings at each drawing, so a changed
        // choice has to be stored here first and drawn afterwards.
        ViewSettings& view;
    };

    // The Models struct itself may be a temporary, because m_ws is a copy of it. That copy still
    // holds references, so the four models and the desktop must live longer than the window.
    TfMSystem(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The preview window this window opens, zooms and redraws.
    void SetPreview(TfPreview* preview) { m_preview = preview; }

    // Fills every control from the motif model and the view settings.
    void ShowModel();

    // Sets a preview layout field from the program (template, drag) and runs its change
    // handler, as a user's edit would.
    void SetPreviewField(MotifText field, const std::string& value);

    // The controls are plain pointers, null until the pages are built. Once placed in a parent
    // widget they are deleted by Qt together with it, so they must not be deleted through these
    // members.
    QTabWidget* pgSystem = nullptr;
    QTabWidget* PageControl3 = nullptr;

    QLineEdit *edInfoName = nullptr, *edInfoAuthor = nullptr, *edFilesSpr = nullptr;
    QLineEdit *edFilesSnd = nullptr, *edFilesLogo = nullptr, *edFilesIntro = nullptr;
    QLineEdit *edFilesSelect = nullptr, *edFilesFight = nullptr, *edFilesFont1 = nullptr;
    QLineEdit *edFilesFont2 = nullptr, *edFilesFont3 = nullptr, *edFilesFont4 = nullptr;
    QLineEdit *edFilesFont5 = nullptr, *edFilesFont6 = nullptr, *edFilesFont7 = nullptr;
    QLineEdit *edFilesFont8 = nullptr, *edFilesFont9 = nullptr, *edMusicTitle = nullptr;
    QLineEdit *edMusicSelect = nullptr, *edMusicVersus = nullptr, *edTitleMenuPos = nullptr;
    QLineEdit *edTitleMenuFont = nullptr, *edTitleMenuAct = nullptr, *edTitleMenuSpacing = nullptr;
    QLineEdit *edTitleArcade = nullptr, *edTitleVersus = nullptr, *edTitleTeamArcade = nullptr;
    QLineEdit *edTitleTeamVersus = nullptr, *edTitleTeamCoop = nullptr, *edTitleTraining = nullptr;
    QLineEdit *edTitleWatch = nullptr, *edTitleOptions = nullptr, *edTitleExit = nullptr;
    QLineEdit *edTitleMenuMarg = nullptr, *edTitleMenuVisible = nullptr,
              *edTitleBoxCurCoords = nullptr;
    QLineEdit *edTitleCursorMsnd = nullptr, *edTitleCursorDsnd = nullptr,
              *edTitleCancelSnd = nullptr;
    QLineEdit *edSelectRows = nullptr, *edSelectCols = nullptr, *edSelectPos = nullptr;
    QLineEdit *edCellSize = nullptr, *edCellSpacing = nullptr, *edCellBgSpr = nullptr;
    QLineEdit *edCellRandomSpr = nullptr, *edCellRandomSwTime = nullptr,
              *edP1CurStartCell = nullptr;
    QLineEdit *P1CurActiveSpr = nullptr, *edP1CurDoneSpr = nullptr, *edP1CurMoveSnd = nullptr;
    QLineEdit *edP1CurDoneSnd = nullptr, *edP1RandMoveSnd = nullptr, *edP2CurStartCell = nullptr;
    QLineEdit *P2CurActiveSpr = nullptr, *edP2CurDoneSpr = nullptr, *edP2CurMoveSnd = nullptr;
    QLineEdit *edP2CurDoneSnd = nullptr, *edP2RandMoveSnd = nullptr, *edStageMoveSnd = nullptr;
    QLineEdit *edStageDoneSnd = nullptr, *edSelectCancelSnd = nullptr,
              *edSelectPortOffset = nullptr;
    QLineEdit *edSelectPortScale = nullptr, *edSelectTitleOffset = nullptr,
              *edSelectTitleFont = nullptr;
    QLineEdit *edP1FaceOffset = nullptr, *edP1FaceScale = nullptr, *edP1FaceFacing = nullptr;
    QLineEdit *edP2FaceOffset = nullptr, *edP2FaceScale = nullptr, *edP2FaceFacing = nullptr;
    QLineEdit *edP1NameOffset = nullptr, *edP1NameFont = nullptr, *edP2NameOffset = nullptr;
    QLineEdit *edP2NameFont = nullptr, *edStagePos = nullptr, *edStageActFont = nullptr;
    QLineEdit *edStageAct2Font = nullptr, *edStageDoneFont = nullptr, *edP1TeamPos = nullptr;
    QLineEdit *edP1TeamBgSpr = nullptr, *edP1TeamSelfFont = nullptr, *edP1TeamSelfText = nullptr;
    QLineEdit *edP1TeamEnemyFont = nullptr, *edP1TeamEnemyText = nullptr,
              *edP1TeamMoveSnd = nullptr;
    QLineEdit *edP1TeamValueSnd = nullptr, *edP1TeamDoneSnd = nullptr, *edP1TeamOffset = nullptr;
    QLineEdit *edP1TeamSpacing = nullptr, *edP1TeamFont = nullptr, *edP1TeamActiveFont = nullptr;
    QLineEdit *edP1TeamActive2Font = nullptr, *edP1TeamCursorOffset = nullptr,
              *edP1CursorAnim = nullptr;
    QLineEdit *edP1TeamValIconOffset = nullptr, *edP1TeamValIconSpr = nullptr,
              *edP1TeamValEmptyOffset = nullptr;
    QLineEdit *edP1TeamValEmptySpr = nullptr, *edP1TeamValueSpacing = nullptr,
              *edP2TeamPos = nullptr;
    QLineEdit *edP2TeamBgSpr = nullptr, *edP2TeamSelfFont = nullptr, *edP2TeamSelfText = nullptr;
    QLineEdit *edP2TeamEnemyFont = nullptr, *edP2TeamEnemyText = nullptr,
              *edP2TeamMoveSnd = nullptr;
    QLineEdit *edP2TeamValueSnd = nullptr, *edP2TeamDoneSnd = nullptr, *edP2TeamOffset = nullptr;
    QLineEdit *edP2TeamSpacing = nullptr, *edP2TeamFont = nullptr, *edP2TeamActiveFont = nullptr;
    QLineEdit *edP2TeamActive2Font = nullptr, *edP2TeamCursorOffset = nullptr,
              *edP2CursorAnim = nullptr;
    QLineEdit *edP2TeamValIconOffset = nullptr, *edP2TeamValIconSpr = nullptr,
              *edP2TeamValEmptyOffset = nullptr;
    QLineEdit *edP2TeamValEmptySpr = nullptr, *edP2TeamValueSpacing = nullptr,
              *edVersusTime = nullptr;
    // The versus positions, scales and name positions are edited in their number fields.
    QLineEdit *edVersusP1Facing = nullptr, *edVersusP2Facing = nullptr;
    QLineEdit* edVersusP1NameFont = nullptr;
    QLineEdit *edVersusP2NameFont = nullptr, *edWaitTime = nullptr, *edEndTime = nullptr;
    QLineEdit *edWaitCycles = nullptr, *edOverStoryboard = nullptr, *edWinText = nullptr;
    QLineEdit *edWinFont = nullptr, *edWinOffset = nullptr, *edWinDisplayTime = nullptr;
    QLineEdit *edWinLayerno = nullptr, *edWinFadeinTime = nullptr, *edWinPoseTime = nullptr;
    QLineEdit *edWinFadeoutTime = nullptr, *edEndStoryboard = nullptr,
              *edCreditsStoryboard = nullptr;
    QLineEdit *edOptCurMoveSnd = nullptr, *edOptCurDoneSnd = nullptr, *edOptCancelSnd = nullptr;

    QCheckBox *ckMusicTitleLoop = nullptr, *ckMusicSelectLoop = nullptr,
              *ckMusicVersusLoop = nullptr;
    QCheckBox *ckTitleBoxCurVis = nullptr, *ckSelectWrapping = nullptr, *ckSelectShowEmp = nullptr;
    QCheckBox *ckSelectMoveOver = nullptr, *ckSelectMoveCancel = nullptr,
              *ckSelectTeamWrap = nullptr;
    QCheckBox *ckDemoMode = nullptr, *ckDisplaySelect = nullptr, *ckDisplayVersus = nullptr;
    QCheckBox *ckPlayBgMusic = nullptr, *ckDisplayBars = nullptr, *ckDebugInfo = nullptr;
    QCheckBox *ckContinue = nullptr, *ckGameOver = nullptr, *ckWinScreen = nullptr;
    QCheckBox *ckEnding = nullptr, *ckCredits = nullptr;

    // These number fields repeat values that also belong to motif keys. PreviewFieldChange carries
    // a change from here to the key's field and KeyFieldChange carries it back, so both directions
    // have to agree on which fields belong to a key.
    SpinEdit *edPrevIconRows = nullptr, *edPrevIconCols = nullptr, *edPrevIconPosX = nullptr;
    SpinEdit *edPrevIconPosY = nullptr, *edPrevIconSizeX = nullptr, *edPrevIconSizeY = nullptr;
    SpinEdit *edPrevIconEsp = nullptr, *edPrevCellScaleX = nullptr, *edPrevCellScaleY = nullptr;
    SpinEdit *edPrevTitlePosX = nullptr, *edPrevTitlePosY = nullptr, *edPrevP1PosX = nullptr;
    SpinEdit *edPrevP1PosY = nullptr, *edPrevP2PosX = nullptr, *edPrevP2PosY = nullptr;
    SpinEdit *edPrevP1ScaleX = nullptr, *edPrevP1ScaleY = nullptr, *edPrevP2ScaleX = nullptr;
    SpinEdit *edPrevP2ScaleY = nullptr, *edPrevP1NamePosX = nullptr, *edPrevP1NamePosY = nullptr;
    SpinEdit *edPrevP2NamePosX = nullptr, *edPrevP2NamePosY = nullptr, *edPrevVsP1PosX = nullptr;
    SpinEdit *edPrevVsP1PosY = nullptr, *edPrevVsP2PosX = nullptr, *edPrevVsP2PosY = nullptr;
    SpinEdit *edPrevVsP1ScaleX = nullptr, *edPrevVsP1ScaleY = nullptr, *edPrevVsP2ScaleX = nullptr;
    SpinEdit *edPrevVsP2ScaleY = nullptr, *edPrevVsP1NameX = nullptr, *edPrevVsP1NameY = nullptr;
    SpinEdit *edPrevVsP2NameX = nullptr, *edPrevVsP2NameY = nullptr;
    QComboBox* cbP2CurBlink = nullptr;
    QComboBox* cbModelos = nullptr;
    QCheckBox *ckShowNomes = nullptr, *ckShowEspacos = nullptr, *ckAutoScale = nullptr;
    QCheckBox* ckShowRetratos = nullptr;  // the preview draws portraits, else only boxes
    // Qt makes radio buttons exclusive among those with the same parent, so putting these two into
    // different containers would allow both to be checked at once.
    QRadioButton *ckNome = nullptr, *ckPasta = nullptr;

    QPushButton *btPesqSprite = nullptr, *btPesqSound = nullptr, *btPesqSelect = nullptr;
    QPushButton *btPesqFight = nullptr, *btPesqLogo = nullptr, *btPesqIntro = nullptr;
    QPushButton *btPesqFont1 = nullptr, *btPesqFont2 = nullptr, *btPesqFont3 = nullptr;
    QPushButton *btPesqFont4 = nullptr, *btPesqFont5 = nullptr, *btPesqFont6 = nullptr;
    QPushButton *btPesqFont7 = nullptr, *btPesqFont8 = nullptr, *btPesqFont9 = nullptr;
    QPushButton *btPesqMusicTitle = nullptr, *btPesqMusicSelect = nullptr,
                *btPesqMusicVersus = nullptr;
    QPushButton *btPesqGameOver = nullptr, *btPesqEnding = nullptr, *btPesqCredits = nullptr;
    QPushButton *btPreviewSelect = nullptr, *btZoomSelect = nullptr;
    QPushButton *btPreviewVersus = nullptr, *btZoomVersus = nullptr;

public slots:
    void edInfoNameChange();
    // The change handler of every preview layout field: its key's motif field follows it, and
    // the field decides the redraw rule.
    void PreviewFieldChange(MotifText field);
    // A typed motif field: the preview fields of its key follow it.
    void KeyFieldChange(MotifText field);
    void ckShowNomesClick();
    void ckShowEspacosClick();
    // The preview's own portrait drawing runs only when there is no engine picture; with one,
    // Paint ignores the portrait list it is given.
    void ckShowRetratosClick();
    void ckNomeClick();
    void ckPastaClick();
    void ckAutoScaleClick();
    // Qt's index signals also carry -1 when nothing is current, so the index is not always a
    // usable position. Adding the first tab already emits currentChanged, so a handler connected
    // early can run while later controls are still null.
    void PageControl3Change(int index);
    void cbModelosChange(int index);
    // Opening goes through the preview's Abrir, which sets the zoom back to 1 and forgets a drag
    // in progress. It guards its own drawing, so the window still appears when a field cannot be
    // drawn. An empty rectangle for the place beside leaves the preview where it was.
    void btPreviewSelectClick();
    void btPreviewVersusClick();
    // The preview's popup menu calls this directly in either mode, so it must not assume the
    // select screen. That call has no guard around it, so errors from the redraw have to be
    // handled in here. At zoom 2 the drawing is 320 * 2 by 240 * 2, that is 640 by 480 pixels,
    // which fills the preview's fixed picture; a larger zoom would not fit.
    void btZoomSelectClick();
    // One picker per "..." button; see the picker table in the source.
    void btPesqClick(int picker);

private:
    // Where the preview stands beside: the main window with its frame.
    QRect MainWindowFrame() const;
    struct TextBinding {
        QLineEdit* edit;
        MotifText field;
    };
    struct FlagBinding {
        QCheckBox* box;
        MotifFlag field;
    };
    // Number fields are bound to MotifText, the same kind as line edits, because the model keeps
    // their values as text. A key can therefore hold something that is not a whole number, and
    // drawing the preview then throws.
    struct SpinBinding {
        SpinEdit* spin;
        MotifText field;
    };

    QLineEdit* Text(MotifText field);
    // The caption is passed in because a check box draws its own label, while a line edit has
    // none.
    QCheckBox* Flag(const QString& caption, MotifFlag field);
    SpinEdit* Spin(MotifText field, int minimum);
    // The number must be the one btPesqClick receives for this button, as that slot has nothing
    // else to tell the buttons apart.
    QPushButton* Picker(int picker);
    // Finds the control from the field, which is what SetPreviewField needs, since its caller
    // knows only the field. Being const, it cannot add a binding, so the field's number control
    // must have been bound before.
    SpinEdit* SpinOf(MotifText field) const;

    QWidget* PageInfoFiles();
    QWidget* PageMusic();
    QWidget* PageTitle();
    QWidget* PageSelect();
    QWidget* PageSelectInfo();
    // Both players' pages come from this one builder, yet their controls are separate P1 and P2
    // members, so a control added for one player needs its counterpart for the other.
    QWidget* PagePlayer(int player);
    QWidget* PageSelectPreview();
    QWidget* PageVersus();
    QWidget* PageDemo();
    QWidget* PageWin();
    QWidget* PageOptions();

    // Filling controls from code also emits signals in Qt: setText emits textChanged but not
    // textEdited, and setChecked emits toggled but not clicked. The signal a handler is connected
    // to decides whether a refill counts as an edit.
    void ShowFields();
    // The motif field of the key whose preview field `preview` is, shown again.
    void ShowKeyOf(MotifText preview);
    // A closed preview ignores the request, because its drawing methods return at once while its
    // open flag is false. An open one can throw on a field that is not a whole number.
    void RefreshPreview();
    void ShowCellScaleState();

    Models m_ws;
    Desktop& m_desktop;
    // Not owned, and null until SetPreview has run. The preview holds a pointer back to this
    // window, so the two are created first and linked afterwards.
    TfPreview* m_preview = nullptr;
    // The bindings hold plain pointers to the controls, so a control must not be deleted or
    // replaced while its entry remains.
    std::vector<TextBinding> m_texts;
    std::vector<FlagBinding> m_flags;
    std::vector<SpinBinding> m_spins;
};

}  // namespace kdr
