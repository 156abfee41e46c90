#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kdr {

class Desktop;
struct FightFiles;
struct AppState;
class TfFightEdit;

// The fight screen window (fight.def): the [Files] references and the display sections, whose
// values the value dialog changes; both reach the file on Save.
class TfMFight : public QWidget {
    Q_OBJECT

public:
    // What the fight window shows and changes.
    struct Models {
        FightFiles& fight;
        const AppState& state;
    };

    TfMFight(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The value dialog that the grid's double click opens (created once by the main window).
    void SetFightEdit(TfFightEdit* dialog);

    // Fills the [Files] fields from the model.
    void ShowModel();
    // Selects the first section, "Lifebar", and shows it afresh: the navigation does this
    // every time it brings the window up.
    void ShowLifebar();

    QLabel* lbFightSff = nullptr;
    QLabel* lbFightSnd = nullptr;
    QLabel* lbFightFXSff = nullptr;
    QLabel* lbFightFXAir = nullptr;
    QLabel* lbFightCommonSnd = nullptr;
    QLabel* lbFightFont1 = nullptr;
    QLabel* lbFightFont2 = nullptr;
    QLabel* lbFightFont3 = nullptr;
    QLabel* lbFightFont4 = nullptr;
    QLabel* lbFightFont5 = nullptr;
    QLabel* lbFightFont6 = nullptr;
    QLabel* lbFightFont7 = nullptr;
    QLabel* lbFightFont8 = nullptr;
    QLabel* lbFightFont9 = nullptr;
    QLineEdit* edFightSff = nullptr;
    QLineEdit* edFightSnd = nullptr;
    QLineEdit* edFightFXSff = nullptr;
    QLineEdit* edFightFXAir = nullptr;
    QLineEdit* edFightCommonSnd = nullptr;
    QLineEdit* edFightFont1 = nullptr;
    QLineEdit* edFightFont2 = nullptr;
    QLineEdit* edFightFont3 = nullptr;
    QLineEdit* edFightFont4 = nullptr;
    QLineEdit* edFightFont5 = nullptr;
    QLineEdit* edFightFont6 = nullptr;
    QLineEdit* edFightFont7 = nullptr;
    QLineEdit* edFightFont8 = nullptr;
    QLineEdit* edFightFont9 = nullptr;
    // The "..." buttons, in the order of the fields they fill.
    QPushButton* btPesqSff = nullptr;
    QPushButton* btPesqSnd = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;

public slots:
    // Shows the section chosen in ListBox1, read afresh from the fight file.
    void ListBox1Click();
    // Opens the value dialog for the selected row; the blank row of an empty section has no
    // key to change and opens nothing.
    void StringGrid1DblClick();
    // The "..." buttons: the file dialog, then the chosen file into the field.
    void btPesqSffClick() { ChooseFile(0); }
    void btPesqSndClick() { ChooseFile(1); }
    void Button1Click() { ChooseFile(2); }
    void Button2Click() { ChooseFile(3); }
    void Button4Click() { ChooseFile(4); }
    void Button5Click() { ChooseFile(5); }
    void Button6Click() { ChooseFile(6); }
    void Button7Click() { ChooseFile(7); }
    void Button8Click() { ChooseFile(8); }
    void Button9Click() { ChooseFile(9); }
    void Button10Click() { ChooseFile(10); }
    void Button11Click() { ChooseFile(11); }
    void Button12Click() { ChooseFile(12); }
    void Button13Click() { ChooseFile(13); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChooseFile(std::size_t field);
    void ShowValueStored(const std::string& section, const std::string& key, const QString& value);

    Models m_ws;
    Desktop& m_desktop;
    TfFightEdit* m_fightEdit = nullptr;
    int m_sectionAtPress = -1;  // the section chosen when the mouse went down on the list
    std::array<QLineEdit*, 14> m_fields{};
    std::array<QPushButton*, 14> m_choosers{};
};

}  // namespace kdr
