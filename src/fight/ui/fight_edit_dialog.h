#pragma once

#include <QDialog>
#include <string>

#include "engine/files_read.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kdr {

class Desktop;
struct AppState;

// The value dialog of the fight screen window: one key of a display section and its raw
// text, written into the fight file at once on OK.
class TfFightEdit : public QDialog {
    Q_OBJECT

public:
    // What the value dialog shows and changes.
    struct Models {
        const AppState& state;
        // The value is written at once: what the dialog wrote is noted as read.
        FilesRead& readFiles;
    };

    TfFightEdit(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The key and its raw text into the dialog, for the section they were read from.
    void Prepare(const std::string& section, const std::string& key, const std::string& value);

    QLabel* lbChave = nullptr;
    QLineEdit* edValor = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

signals:
    // The text that OK takes, given before it is written, so the grid shows it whether or not
    // the file takes it.
    void valueStored(const QString& value);

public slots:
    // OK: the text of edValor, unchanged, becomes the key's whole value part in the file. A
    // refused write is shown; the dialog closes all the same.
    void BitBtn1Click();
    // Cancel: closes and changes nothing.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Models m_ws;
    Desktop& m_desktop;
    std::string m_section;
    std::string m_key;
};

}  // namespace kdr
