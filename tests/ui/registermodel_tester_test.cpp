// The register view's tree model under Qt's model tester: every index, parent, row count and
// role it answers, and every signal it sends, is checked while its values are replaced as the
// Registers tab replaces them: presets of every chip mode, an edit, a late part of the same
// change, the same values again, fading marks, a language change and no registers at all.
#include "config/editormodel.h"
#include "config/fieldkey.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"
#include "ui/registers/registermodel.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

std::vector<generator::DecodedRegister> registersOf(config::EditorModel& model)
{
    const auto settings = generator::parseGenerationRequest(model.buildGenerationRequest());
    EXPECT_TRUE(settings.has_value()) << settings.error();
    return settings ? generator::registerValuesOf(*settings) : std::vector<generator::DecodedRegister> {};
}

TEST(RegisterModelTester, EveryReplacementKeepsTheTreeConsistent)
{
    RegisterModel registers;
    // Fatal: the first inconsistency ends the test program, naming it.
    QAbstractItemModelTester tester {&registers, QAbstractItemModelTester::FailureReportingMode::Fatal};
    config::EditorModel model;
    model.start(); // the list is built and its first row applied

    registers.setRegisters(registersOf(model));
    const int firstCount = registers.rowCount();
    ASSERT_GT(firstCount, 0);
    for (int reg = 0; reg < firstCount; ++reg)
        EXPECT_GT(registers.rowCount(registers.index(reg, 0)), 0) << "register row " << reg << " has no fields";

    // Each preset row (the chip modes list different registers), each a replacement.
    for (int row = 0; row < static_cast<int>(model.configList().size()); ++row) {
        SCOPED_TRACE(row);
        model.selectRow(row);
        registers.setRegisters(registersOf(model));
        EXPECT_GT(registers.rowCount(), 0);
    }
    // An edit, then a late part of the same change beside its marks, then the same values.
    model.formData().set(config::key::channel, 2471);
    registers.setRegisters(registersOf(model));
    model.formData().set(config::key::channel, 2472);
    registers.setRegisters(registersOf(model), RegisterModel::Marks::Add);
    registers.setRegisters(registersOf(model));
    for (const qreal strength : {1.0, 0.5, 0.0})
        registers.setFading(strength);
    registers.retranslate();

    registers.setRegisters({});
    EXPECT_EQ(registers.rowCount(), 0);
    registers.setRegisters(registersOf(model));
    EXPECT_GT(registers.rowCount(), 0);
}

} // namespace
} // namespace zr::ui
