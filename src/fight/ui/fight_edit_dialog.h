#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kdr {

class Desktop;
struct AppState;

// The value dialog of the fight screen window: one key of a display section and its value
// (without the line's comment), which OK hands to the fight window as an edit.
class TfFightEdit : public QDialog {
    Q_OBJECT

public:
    // What the value dialog shows and changes.
    struct Models {
        const AppState& state;
    };

    TfFightEdit(const Models& ws, Desktop& desktop, QWidget* parent = nullptr);

    // The key and its value into the dialog, for the section they were read from.
    void Prepare(const std::string& section, const std::string& key, const std::string& value);

    QLabel* lbChave = nullptr;
    QLineEdit* edValor = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

signals:
    // The value that OK takes for the section's key.
    void valueStored(const std::string& section, const std::string& key, const QString& value);

public slots:
    // OK: the text of edValor becomes the key's value, its comment kept; Save writes it.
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
