#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/localized_desktop.h"

class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;
class QPushButton;
class QCloseEvent;

namespace kdr {

class Desktop;
class IniDocument;
struct Workspace;
class TfChars;
class TfStages;
class TfSetup;
class TfMSystem;
class TfMFight;
class TfAddchar;
class TfAutoSearch;
class TfFightEdit;
class TfScreenPacks;
class TfPreview;
class TfOpcoes;
class TfProblems;
class HealthView;
enum class RowTable;
class UndoHub;
class GridTools;

// The main window: the top bar with the screenpack label and the navigation buttons, the
// title bar with Play and Save, and the client area that shows one editor window at a time.
// Its first showing runs the start-up sequence.
class PreviewScreens;

class TfMain : public QMainWindow {
    Q_OBJECT

public:
    TfMain(Workspace& ws, Desktop& desktop, std::string startFolder, QWidget* parent = nullptr);
    ~TfMain() override;

    // How the program ends (Play with AutoClose, or a start without engine folder); the
    // program's entry leaves the event loop with the code.
    void SetExitHandler(std::function<void(int)> handler) { m_exit = std::move(handler); }
    // The engine folder named on the command line; the start-up then does not look for one.
    void SetEngineFolder(std::string folder) { m_engineFolder = std::move(folder); }

    // The system's locale name that a first start takes its language from (QLocale's by
    // default).
    void SetLocaleName(std::string name) { m_localeName = std::move(name); }

    // Puts the texts of kdr.ini's [Translate] on the captions of every window.
    void Traduzir(const IniDocument& settings);
    // Shows every window in the language of the options, then the texts of [Translate] when
    // it is on.
    void ShowLanguage();
    // The main window or one of the windows it created, by class name.
    QWidget* WindowNamed(const std::string& name);

    // The editor window shown in the client area.
    QWidget* CurrentEditor() const;

    // The undo history of every window's edits; its clean state is the files' content.
    UndoHub* History() const { return m_history; }
    // Before unsaved changes would be lost: asks Save / Discard / Cancel when there are any.
    // True when the action may go on (saved, discarded, or nothing to lose).
    bool MayDiscardChanges();
    // The keys, find field and drag and drop of the characters, stages and screenpack grids.
    GridTools* CharsTools() const { return m_charsTools; }
    GridTools* StagesTools() const { return m_stagesTools; }
    GridTools* PacksTools() const { return m_packsTools; }

    QToolButton* btDesfazer = nullptr;
    QToolButton* btRefazer = nullptr;

    QLabel* Label2 = nullptr;
    QLabel* lbScreenPack = nullptr;
    QPushButton* btProblemas = nullptr;  // the health check's counts; opens the list
    QToolButton* btAbreChars = nullptr;
    QToolButton* btAbreStages = nullptr;
    QToolButton* btAbreMugen = nullptr;
    QToolButton* btAbreSystem = nullptr;
    QToolButton* btAbreFight = nullptr;
    QToolButton* btAbreScreenpacks = nullptr;
    QToolButton* btAbreOpcoes = nullptr;
    QLabel* lbTitulo = nullptr;
    QPushButton* btJogar = nullptr;
    QPushButton* btSalvar = nullptr;
    QTimer* Timer1 = nullptr;

    TfChars* fChars = nullptr;
    TfStages* fStages = nullptr;
    TfSetup* fSetup = nullptr;
    TfMSystem* fMSystem = nullptr;
    TfMFight* fMFight = nullptr;
    TfAddchar* fAddchar = nullptr;
    TfAutoSearch* fAutoSearch = nullptr;
    TfFightEdit* fFightEdit = nullptr;
    TfScreenPacks* fScreenPacks = nullptr;
    TfPreview* fPreview = nullptr;
    TfOpcoes* fOpcoes = nullptr;
    TfProblems* fProblemas = nullptr;
    HealthView* Health() const { return m_health; }

public slots:
    void btAbreCharsClick();
    void btAbreStagesClick();
    void btAbreMugenClick();
    void btAbreSystemClick();
    void btAbreFightClick();
    void btAbreScreenpacksClick();
    void btAbreOpcoesClick();
    void btSalvarClick();
    void btJogarClick();
    void Timer1Timer();
    void btProblemasClick();
    // After a window read the engine's files again.
    void AfterReload();
    // After the options window changed the language.
    void AfterLanguage();
    void AfterLanguageShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What an editor does with the blinking of the screenpack label: stop it, let it run and
    // start it, or stop it and start it again (a whole interval before the next blink).
    enum class TimerUse { Off, On, Restart };
    // One of the seven editors of the client area, with the code kdr.ini's [KDR] Window stores.
    struct Editor {
        const char* code;
        QWidget* window;
        const char* titleKey;  // the translation key of its title, or nullptr for its own title
        TimerUse timer;
    };
    std::array<Editor, 7> Editors() const;
    // A navigation button: the editor of `code` is shown and becomes the one kdr.ini keeps.
    void OpenEditor(const char* code);

    void BuildLayout();
    void CreateWindows();
    void FormShow();
    // Refills every editor window from its model, after a read.
    void ShowModels();
    // SaveAll, then the windows show again the settings of another program that it took in.
    void SaveAllAndShowSettings();
    void ShowEditorByCode(const std::string& code);
    void ShowEditor(QWidget* editor, const QString& title);
    QString EditorTitle(QWidget* editor) const;
    void TakePlacement();
    void PlaceSaved();
    void KeepOnScreen();
    void UpdateMaximized();
    void End(int code);
    void ShowHealth();
    void ShowProblemRow(RowTable table, std::size_t row);
    // Save enabled, or disabled with the reason in its tip (SaveRefusal).
    void UpdateSaveState();

    // Undo, unsaved changes, shortcuts, find and drag and drop (main_editing.cpp).
    void SetUpEditing();
    void SetUpGrids();
    void UpdateCaption();
    void ShowHelp();
    bool SaveNow();
    void ShowAfterUndo();
    void DropChars(const QStringList& files, std::size_t row);
    void DropStages(const QStringList& files, std::size_t row);

    Workspace& m_ws;
    LocalizedDesktop m_localized;
    Desktop& m_desktop;
    std::string m_startFolder;
    std::optional<std::string> m_engineFolder;
    std::string m_localeName;
    // kdr.ini as read at the start when [Translate] Translate is on.
    std::unique_ptr<IniDocument> m_translate;
    std::unique_ptr<PreviewScreens> m_previewScreens;
    QStackedWidget* m_client = nullptr;
    HealthView* m_health = nullptr;
    std::function<void(int)> m_exit;
    bool m_started = false;
    bool m_ending = false;
    UndoHub* m_history = nullptr;
    GridTools* m_charsTools = nullptr;
    GridTools* m_stagesTools = nullptr;
    GridTools* m_packsTools = nullptr;
};

}  // namespace kdr
