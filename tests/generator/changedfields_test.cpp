// The bit fields two configurations write differently, as `zr540 diff` names them: exactly
// those whose values differ, each with the pipe and the settings that feed it.
#include "config/generationrequest.h"
#include "generator/registervalues.h"
#include "generator/requestparser.h"
#include "tests/generator/support/documents.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zr::generator::test {
namespace {

namespace key = config::key;

// Takes the document through the request text and its parser, so the compared settings are those a
// generation request would give. A refused request fails the test but returns default settings, so
// the caller runs on.
RadioSettings settingsOf(const config::ConfigDocument& document)
{
    const auto settings = parseGenerationRequest(config::generationRequestOf(document));
    EXPECT_TRUE(settings) << settings.error();
    return settings.value_or(RadioSettings {});
}

TEST(ChangedFieldsTest, MultiPipeSwitchedOnNamesTheEnableBitsThatChangedAndNoOther)
{
    const config::ConfigDocument off = presetDocument(1); // multi-pipe reception off
    config::ConfigDocument on = off;
    on.config.set(key::enMultiPipe, 1);
    // Index 0 is pipe 1, so pipes 1 and 3 are selected. Pipes 2, 4 and 5 stay off on both sides
    // and must not be named.
    on.addressEditor.selectedPipes = {true, false, true, false, false};
    const auto changed = changedFieldsOf(settingsOf(off), settingsOf(on));
    // An assertion, because the lines below index both entries. The higher bit comes first, so
    // EN_P3 is expected before EN_P1.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].name, "EN_RXADDR.EN_P3");
    EXPECT_EQ(changed[0].pipe, 3);
    EXPECT_EQ(changed[1].name, "EN_RXADDR.EN_P1");
    EXPECT_EQ(changed[1].pipe, 1);
    EXPECT_EQ(changed[1].before, 0u);
    EXPECT_EQ(changed[1].after, 1u);
    // Both the pipe's selection and the multi-pipe switch decide this bit, so both are its
    // sources.
    EXPECT_EQ(changed[1].field->sources, (std::vector<config::FieldKey> {key::rxAddr, key::enMultiPipe}));
}

TEST(ChangedFieldsTest, RandomPairsNameEveryChangedFieldAndNoUnchangedOne)
{
    // The fixed seed repeats the same pairs on every run, so a failing pair number can be run
    // again.
    std::mt19937 random(4242);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const RadioSettings a = settingsOf(randomDocument(random));
        const RadioSettings b = settingsOf(randomDocument(random));
        std::set<std::string> named;
        for (const ChangedField& c : changedFieldsOf(a, b))
            EXPECT_TRUE(named.insert(c.name).second) << c.name << " named twice";
        // The expected answer is worked out separately, by comparing the two sets of register
        // values field by field. Registers are paired by index, hence the check of their number.
        const auto before = registerValuesOf(a);
        const auto after = registerValuesOf(b);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t r = 0; r < before.size(); ++r) {
            for (std::size_t f = 0; f < before[r].fields.size(); ++f) {
                const std::string name = std::string(before[r].name) + "." + std::string(before[r].fields[f].name);
                // Comparing two truth values catches both mistakes: a changed field left out and
                // an unchanged one named.
                EXPECT_EQ(named.contains(name), before[r].fields[f].value != after[r].fields[f].value) << name;
            }
        }
    }
}

} // namespace
} // namespace zr::generator::test
