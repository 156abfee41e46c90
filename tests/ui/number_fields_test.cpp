#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/ui/main_window.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "config/engine_config.h"
#include "config/ui/setup_window.h"
#include "fight/fight_files.h"
#include "fight/ui/mfight_window.h"
#include "motif/system_def.h"
#include "motif/ui/msystem_window.h"
#include "roster/ui/addchar_dialog.h"
#include "roster/ui/chars_window.h"
#include "support/sample_window.h"
#include "ui/number_validator.h"
#include "ui/spin_edit.h"

namespace kdr {
namespace {

class NumberFieldsTest : public test::SampleWindowTest {
protected:
    // What the field named `name` in `parent` takes: the kind of its validator, of its number
    // field, or None for an edit field without one. A control of another kind fails.
    static NumberKind Takes(QWidget* parent, const char* name) {
        if (const auto* spin = parent->findChild<SpinEdit*>(name))
            return spin->Numbers();
        if (const auto* edit = parent->findChild<QLineEdit*>(name))
            return ValidatedNumbers(edit);
        ADD_FAILURE() << name << " is no edit field";
        return NumberKind::None;
    }
};

// Driven by the key tables: a numeric key added to a table without a validator on its field
// fails here.
TEST_F(NumberFieldsTest, EveryEditableFieldOfANumericKeyHasItsValidator) {
    int checked = 0;
    for (const ConfigKey& key : ConfigKeys()) {
        if (key.numbers == NumberKind::None)
            continue;
        EXPECT_EQ(Takes(window->fSetup, key.control), key.numbers) << key.control;
        ++checked;
    }
    EXPECT_EQ(checked, 11) << "Life, Team.1VS2Life, the three [Rules], GameSpeed, Width, "
                              "Height, PanningWidth, PlayerCache, Expires";
    checked = 0;
    for (const MotifKey& key : MotifKeys()) {
        if (key.numbers == NumberKind::None)
            continue;
        ++checked;
        // A key edited only through its number fields (the versus positions and scales).
        if (window->fMSystem->findChild<QLineEdit*>(key.name) == nullptr ||
            window->fMSystem->findChild<SpinEdit*>(key.name) != nullptr) {
            ASSERT_NE(key.previewX, nullptr) << key.name << " has no field";
            EXPECT_EQ(Takes(window->fMSystem, MotifFieldName(key.previewX).c_str()),
                      NumberKind::Integer)
                << key.name;
            continue;
        }
        EXPECT_EQ(Takes(window->fMSystem, key.name), key.numbers) << key.name;
    }
    EXPECT_GT(checked, 100);
    for (const MotifTextField& field : MotifPreviewFields())
        EXPECT_EQ(Takes(window->fMSystem, field.name), NumberKind::Integer) << field.name;
    // fight.def's [Files] keys are all file names; none of them takes numbers only.
    for (const FightFileKey& key : kFightFileKeys)
        EXPECT_EQ(Takes(window->fMFight, key.field), NumberKind::None) << key.field;
    EXPECT_EQ(Takes(window->fAddchar, "edCharOrder"), NumberKind::Integer);
    // select.def's max matches: a whole number a field.
    for (int k = 1; k <= 10; ++k) {
        for (const char* prefix : {"edArcadeOrd", "edTeamOrd"}) {
            const std::string name = prefix + std::to_string(k);
            EXPECT_EQ(Takes(window->fChars, name.c_str()), NumberKind::Integer) << name;
        }
    }
    // The texts and file names stay free.
    for (const char* text : {"edInfoName", "edFilesSpr", "edTitleArcade", "edWinText"})
        EXPECT_EQ(Takes(window->fMSystem, text), NumberKind::None) << text;
    EXPECT_EQ(Takes(window->fSetup, "edMotif"), NumberKind::None);
}

TEST_F(NumberFieldsTest, TypedTextThatIsNoNumberDoesNotEnterTheField) {
    window->btAbreMugen->click();
    QLineEdit* attack = window->fSetup->edDefAtk;
    attack->clear();
    attack->setFocus();
    QTest::keyClicks(attack, "lots");
    EXPECT_EQ(attack->text(), "");
    QTest::keyClicks(attack, "0.75");
    EXPECT_EQ(ws.config.defaultAttackLifeToPowerMul, "0.75");

    QLineEdit* order = window->fAddchar->edCharOrder;
    order->setText("");
    QTest::keyClicks(order, "abc2");
    EXPECT_EQ(order->text(), "2");
}

TEST_F(NumberFieldsTest, SaveRefusesAnEditedNumberTheEngineCannotReadBeforeWritingAnything) {
    const std::string cfg = dir.Read("data/mugen.cfg");
    const std::string select = dir.Read("data/select.def");
    window->btAbreMugen->click();
    QLineEdit* attack = window->fSetup->edDefAtk;
    attack->clear();
    attack->setFocus();
    QTest::keyClicks(attack, "-");  // a beginning of a number, left so
    ASSERT_EQ(ws.config.defaultAttackLifeToPowerMul, "-");
    std::swap(ws.roster.chars[0], ws.roster.chars[1]);  // an edit of another file
    QApplication::processEvents();

    window->btSalvar->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0],
              "data/mugen.cfg, [Rules] Default.Attack.LifeToPowerMul: '-' is not a valid "
              "floating point value");
    EXPECT_EQ(dir.Read("data/mugen.cfg"), cfg);
    EXPECT_EQ(dir.Read("data/select.def"), select) << "nothing is written";
    EXPECT_TRUE(window->History()->Dirty());
}

TEST_F(NumberFieldsTest, TheAddDialogRefusesAnOrderThatIsNoNumber) {
    TfAddchar* dialog = window->fAddchar;
    const std::size_t rows = ws.roster.chars.size();
    dialog->AbrirAlterar();
    dialog->AddcharMode = "add";
    dialog->edCharOrder->setText("abc");  // as a paste that bypassed the typing
    dialog->btOK->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0], "The character's order: 'abc' is not a valid integer value");
    EXPECT_EQ(ws.roster.chars.size(), rows);
}

}  // namespace
}  // namespace kdr
