// The field table and what is built on it: the checks a document's value goes through,
// and a value shown as the form shows it.
#include "config/chipconfig.h"
#include "config/fieldcheck.h"
#include "config/fieldtable.h"
#include "config/fieldtext.h"

#include <gtest/gtest.h>

#include <set>

using namespace zr::config;

TEST(FieldTable, EachKeyOnceAndTheDefaultsInTableOrder)
{
    // insert returns false in second for a name already in the set, so a key that occurs twice in
    // the table fails here by name.
    std::set<std::string_view> seen;
    std::vector<std::string> withDefault;
    for (const FieldDescriptor& field : fieldTable()) {
        EXPECT_TRUE(seen.insert(field.key.name()).second) << field.key.name();
        // The lookup has to return the table's own entry, so addresses are compared. That works
        // because the loop takes each field by reference; a copy would have another address.
        EXPECT_EQ(findField(field.key.name()), &field);
        if (field.defaultValue)
            withDefault.push_back(field.key.str());
        // A field with a display text shows it in the list.
        if (field.displayKey)
            EXPECT_FALSE(field.listTitle.empty()) << field.key.name();
    }
    std::vector<std::string> defaults;
    const ChipConfig record = ChipConfig::withDefaults();
    for (const auto& [name, value] : record.fields())
        defaults.push_back(name);
    // Comparing the vectors checks order as well as membership: a default that is missing, extra
    // or swapped with its neighbour in the record fails.
    EXPECT_EQ(defaults, withDefault);
    EXPECT_EQ(fieldTable().back().key, key::txAddr);
    EXPECT_EQ(findField("chipMdoe"), nullptr);
}

TEST(FieldTable, EnhanceModeLowersOnlyThePayloadLengths)
{
    // The second argument is the work mode, 0 for normal and 1 for enhance. txLen drops from 128
    // to 64 in enhance mode, while the channel keeps 2485.
    EXPECT_EQ(boundsIn(descriptorOf(key::txLen), 0).max, 128);
    EXPECT_EQ(boundsIn(descriptorOf(key::txLen), 1).max, 64);
    EXPECT_EQ(boundsIn(descriptorOf(key::rxLen), 1).max, 64);
    EXPECT_EQ(boundsIn(descriptorOf(key::channel), 1).max, 2485);
}

TEST(FieldCheck, ValuesFromADocument)
{
    // An empty problem means the value is accepted. 2402.0 passes although it is held as a double,
    // because it has no fraction. 1e30 is whole too but far beyond an int, so it gets a range
    // message without bounds. 300 fails because it leaves 50 over after one step of 250; 500 is
    // exactly two steps.
    const struct {
        FieldKey key;
        FieldValue value;
        std::optional<std::string> problem;
    } cases[] = {
        {key::channel, 2402, std::nullopt},
        {key::channel, 2402.0, std::nullopt},
        {key::channel, 2486, "2486 is out of range, expected 2400 to 2485"},
        {key::channel, nullptr, "has no value (the field was left empty); enter a number"},
        {key::channel, "2402", "expected a number, got a text (\"2402\")"},
        {key::channel, 2402.5, "2402.5 is not a whole number"},
        {key::channel, 1e30, "1e+30 is out of range"},
        {key::chipMode, 3, "3 is not a valid choice, expected one of 0 (K3M), 1 (VX1), 2 (VX2)"},
        {key::enWhite, true, "expected a number, got a boolean (true)"},
        {key::autoDelayUs, 300, "300 is not a multiple of 250"},
        {key::autoDelayUs, 500, std::nullopt},
        {key::txAddr0, "", std::nullopt}, // reads as 0xCC
        {key::txAddr0, "a", std::nullopt},
        {key::txAddr0, "1FF", "\"1FF\" is not a byte, expected one or two hex digits"},
        {key::bleHead0, 0, "expected a hex byte text, got a number (0)"},
        {key::isDef, 1, "expected true or false, got a number (1)"},
        {key::chipModeName, "K3M", std::nullopt},
        {key::rxAddr, "none", "expected a list, got a text (\"none\")"},
    };
    for (const auto& c : cases)
    {
        // describe runs only when there is a problem; otherwise both sides must be empty, so one
        // comparison covers acceptance and exact wording.
        const auto problem = problemWithValue(descriptorOf(c.key), c.value);
        EXPECT_EQ(problem ? std::optional(describe(*problem)) : std::nullopt, c.problem)
            << c.key.name() << " " << c.value.dump();
    }
}

TEST(FieldText, AsTheFormShowsItAndNamedInMessages)
{
    EXPECT_EQ(formTextOf(descriptorOf(key::chipMode), 1), "VX1");
    // A number that matches no option shows as empty text, not as a bare 7.
    EXPECT_EQ(formTextOf(descriptorOf(key::chipMode), 7), "");
    EXPECT_EQ(formTextOf(descriptorOf(key::enDPL), 1), "enable");
    EXPECT_EQ(formTextOf(descriptorOf(key::channel), 2402), "2402");
    EXPECT_EQ(formTextOf(descriptorOf(key::channel), nullptr), "");
    EXPECT_EQ(formTextOf(descriptorOf(key::txAddr0), "A"), "A");
    EXPECT_EQ(fieldNameInMessages(descriptorOf(key::txLen)), "txLen (TxLength)");
    EXPECT_EQ(fieldNameInMessages(descriptorOf(key::bleHeadNum)), "bleHeadNum");
}
