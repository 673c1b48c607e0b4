// Every layer reads the one field table: for each descriptor, the form's control, the
// configuration list's column and the service's request parser agree with it on caption,
// options, bounds and unit, and the parser refuses a value just outside the bounds.
#include "ui/page/addresstab.h"
#include "ui/page/basicsettingtab.h"
#include "ui/formcontrols/boundnumberinput.h"
#include "ui/formcontrols/boundselect.h"
#include "ui/configlist/configlistmodel.h"
#include "config/editormodel.h"
#include "ui/formcontrols/fieldrow.h"
#include "config/fieldtable.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <QLabel>
#include <fmt/format.h>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace zr {
namespace {

using config::FieldDescriptor;
using config::FieldKind;
namespace key = config::key;

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

class FieldTableTest : public ::testing::Test {
protected:
    FieldTableTest()
    {
        model.start();
        list.reload();
        for (QWidget* pane : {static_cast<QWidget*>(&basic), static_cast<QWidget*>(&address)}) {
            for (auto* select : pane->findChildren<ui::BoundSelect*>())
                controls[std::string(select->key().name())] = select;
            for (auto* input : pane->findChildren<ui::BoundNumberInput*>())
                controls[std::string(input->key().name())] = input;
        }
    }

    // What the number input keeps of a typed value once the user presses Enter.
    config::FieldValue keptAfterTyping(ui::BoundNumberInput* input, int typed)
    {
        input->selectAll();
        QTest::keyClicks(input, QString::number(typed));
        QTest::keyClick(input, Qt::Key_Return);
        return model.record().value(input->key());
    }

    // The parser's answer to the first preset's request with one value replaced.
    Result<generator::RadioSettings> parsedWith(const FieldDescriptor& field, const nlohmann::json& value)
    {
        auto document = nlohmann::ordered_json::parse(generator::test::presetRequest(0));
        document[field.key.str()] = value;
        return generator::parseGenerationRequest(document.dump());
    }

    void expectRefused(const FieldDescriptor& field, const nlohmann::json& value, const std::string& problem)
    {
        const auto parsed = parsedWith(field, value);
        ASSERT_FALSE(parsed.has_value()) << value.dump();
        // One line, naming the field first.
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
        EXPECT_TRUE(parsed.error().starts_with(field.key.str() + ": ")) << parsed.error();
        EXPECT_NE(parsed.error().find(problem), std::string::npos) << parsed.error();
    }

    config::EditorModel model;
    ui::BasicSettingTab basic {model};
    ui::AddressTab address {model.formData()};
    ui::ConfigListModel list {model};
    std::map<std::string, QWidget*> controls;
};

TEST_F(FieldTableTest, FormListAndServiceAgreeWithEachDescriptor)
{
    int formControls = 0;
    int listColumns = 0;
    for (const FieldDescriptor& field : config::fieldTable()) {
        SCOPED_TRACE(field.key.str());

        // The form: a control with the field's caption, options or bounds, and unit.
        const auto found = controls.find(std::string(field.key.name()));
        const bool hasControl = !field.caption.empty() && field.kind != FieldKind::HexText;
        ASSERT_EQ(found != controls.end(), hasControl);
        if (hasControl) {
            ++formControls;
            QWidget* control = found->second;
            EXPECT_EQ(control->objectName(), qtext(field.caption));
            auto* cell = qobject_cast<ui::FieldRow*>(control->parentWidget());
            ASSERT_NE(cell, nullptr);
            if (auto* unit = cell->unitArea()->findChild<QLabel*>(QStringLiteral("unitText")); unit && unit->isVisibleTo(cell))
                EXPECT_EQ(unit->text(), qtext(field.unit));
            if (auto* select = qobject_cast<ui::BoundSelect*>(control)) {
                ASSERT_EQ(select->count(), qsizetype(field.options.size()));
                for (int i = 0; i < select->count(); ++i) {
                    EXPECT_EQ(select->itemData(i).toInt(), field.options[std::size_t(i)].value);
                    EXPECT_EQ(select->itemText(i), qtext(field.options[std::size_t(i)].label));
                }
            } else {
                auto* input = qobject_cast<ui::BoundNumberInput*>(control);
                ASSERT_NE(input, nullptr);
                ASSERT_TRUE(field.bounds.min && field.bounds.max);
                // In the mode where the control takes input; enhance mode lowers some maxima.
                const int workMode = field.editableWhen == config::EditableWhen::EnhanceMode ? 1 : 0;
                model.formData().set(key::workMode, workMode);
                const config::NumberBounds bounds = config::boundsIn(field, workMode);
                EXPECT_EQ(keptAfterTyping(input, *bounds.max + 1), *bounds.max);
                EXPECT_EQ(keptAfterTyping(input, *bounds.min - 1), *bounds.min);
                EXPECT_EQ(keptAfterTyping(input, *bounds.max), *bounds.max);
                model.formData().set(key::workMode, 0);
            }
        }

        // The list: a column titled as the table says, showing the display text where the
        // field has one.
        if (!field.listTitle.empty()) {
            ++listColumns;
            int column = -1;
            for (int c = 0; c < list.columnCount(); ++c) {
                if (list.headerData(c, Qt::Horizontal).toString() == qtext(field.listTitle))
                    column = c;
            }
            ASSERT_GE(column, 0);
            const config::ChipConfig& row = model.configList().front();
            const QString shown = list.index(0, column).data().toString();
            if (field.displayKey)
                EXPECT_EQ(shown.toStdString(), row.text(*field.displayKey));
            else if (field.key == key::trxMode)
                EXPECT_EQ(shown, QStringLiteral("TX"));
            else
                EXPECT_EQ(shown, QString::number(row.numberOr(field.key, -1)));
        }

        // The service's parser: the same options and bounds, refusing what lies just outside.
        if (field.kind == FieldKind::Number || field.kind == FieldKind::Flag) {
            if (!field.options.empty()) {
                for (const auto& option : field.options)
                    EXPECT_TRUE(parsedWith(field, option.value).has_value()) << option.value;
                expectRefused(field, field.options.back().value + 1,
                              fmt::format("{} is not a valid choice", field.options.back().value + 1));
            } else {
                ASSERT_TRUE(field.bounds.min && field.bounds.max);
                EXPECT_TRUE(parsedWith(field, *field.bounds.min).has_value());
                EXPECT_TRUE(parsedWith(field, *field.bounds.max / field.multipleOf * field.multipleOf).has_value());
                expectRefused(field, *field.bounds.min - 1, fmt::format("{} is out of range", *field.bounds.min - 1));
                expectRefused(field, *field.bounds.max + 1, fmt::format("{} is out of range", *field.bounds.max + 1));
            }
        } else if (field.kind == FieldKind::HexText && field.key != key::whiteInit) {
            EXPECT_TRUE(parsedWith(field, "A").has_value());
            expectRefused(field, "1FF", "\"1FF\" is not a byte");
        } else if (field.key == key::whiteInit) { // held as text, sent as its byte value
            expectRefused(field, *field.bounds.max + 1, "is out of range");
        }
    }
    // Every control of the two panes and every column but the row number came from the table.
    EXPECT_EQ(formControls, int(controls.size()));
    EXPECT_EQ(listColumns, list.columnCount() - 1);
}

} // namespace
} // namespace zr
