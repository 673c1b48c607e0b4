/*
 * Drives the editor model as the page would, through rows clicked, fields written and modes
 * chosen, and checks the record, the multi-pipe editor's state and what observers are told. A row
 * or configuration is applied first, then rules derive further fields such as the receive mode and
 * the timing; later form edits run the timing rule again when one of its inputs changes. The
 * fixture's model is not started by its constructor, so each test chooses whether to call start.
 * The last test compares presets taken without a page with those a clicked row leaves.
 */
#include "config/editormodel.h"
#include "tests/config/support/addresseditorwatcher.h"
#include "config/internal/parameterrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace zr::config;
using zr::config::testing::AddressEditorWatcher;

namespace {

using Fields = std::vector<std::pair<FieldKey, FieldValue>>;

// Holds one model with two listeners: the watcher keeps the states loaded into the multi-pipe
// editor, and frameModes collects the chip and work mode after each action that changes either.
class EditorModelTest : public ::testing::Test {
protected:
    EditorModelTest()
    {
        // What the frame diagram is told: the page passes the modes on after each action.
        modes = model.formData().observe({key::chipMode, key::workMode}, [this](const auto&) {
            // Reads both modes from the record instead of the reported change, so an entry is a
            // full pair even if only one of them moved.
            frameModes.emplace_back(model.record().numberOr(key::chipMode, 0), model.record().numberOr(key::workMode, 0));
        });
    }

    // Checks only the listed fields. Tests that must notice an unexpected extra field compare the
    // whole record's JSON instead.
    void expectFields(const Fields& expected)
    {
        for (const auto& [key, value] : expected)
            EXPECT_EQ(model.record().value(key), value) << key.name();
    }

    EditorModel model;
    AddressEditorWatcher editor {model};
    std::vector<std::pair<int, int>> frameModes;
    // Declared last and so destroyed first: the observer, which writes to frameModes and reads the
    // model, ends before either is gone.
    Subscription modes;
};

// The texts a list row carries for display. They are absent after the start and appear in the
// record once a row is clicked.
const FieldKey kDisplayTexts[] = {key::channelName, key::chipModeName, key::workModeName, key::dataRateName,
                                  key::crcName,     key::enDPLName,    key::enWhiteName};

} // namespace

TEST_F(EditorModelTest, StartAppliesTheFirstRowWithoutDisplayTexts)
{
    model.start();

    // Starts from the defaults and names only the preset's fields, so the JSON comparison also
    // fails if the start changes some other field.
    auto expected = ChipConfig::withDefaults();
    for (const auto& [key, value] : Fields {{key::chipMode, 0}, {key::trxMode, 1}, {key::workMode, 0}, {key::channel, 2402},
                                            {key::txPower, 3}, {key::crc, 2}, {key::txLen, 32}, {key::rxLen, 32},
                                            {key::enWhite, 1}, {key::isDef, true}})
        expected.set(key, value);
    EXPECT_EQ(model.record().toJson().dump(), expected.toJson().dump());
    for (const FieldKey text : kDisplayTexts)
        EXPECT_FALSE(model.record().has(text)) << text.name();
    EXPECT_EQ(model.selectedRow(), 0);
    // The start loads the editor once, not once for each field it writes.
    ASSERT_EQ(editor.appliedLoads.size(), 1u);
    EXPECT_EQ(editor.appliedLoads.front(), addressEditorStateOf(0, ChipConfig::withDefaults().value(key::rxAddr)));
    EXPECT_EQ(model.document().addressEditor, editor.appliedLoads.front());
}

TEST_F(EditorModelTest, ListRowsShowTheirPresetsWithDisplayTexts)
{
    model.start();
    // chipMode_name, trxMode, workMode_name, channel_name, enDPL_name, enTxNoAck
    const std::vector<std::vector<FieldValue>> shown = {
        {"K3M", 1, "normal", "2402MHz", "disable", 1},  {"K3M", 0, "normal", "2402MHz", "disable", 1},
        {"K3M", 1, "enhance", "2402MHz", "enable", 0},  {"K3M", 0, "enhance", "2402MHz", "enable", 0},
        {"VX1", 1, "normal", "2410MHz", "disable", 1},  {"VX2", 1, "normal", "2480MHz", "disable", 1},
    };
    // Fatal on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(model.configList().size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const ChipConfig& row = model.configList()[i];
        EXPECT_EQ(row.value(key::chipModeName), shown[i][0]);
        EXPECT_EQ(row.value(key::trxMode), shown[i][1]);
        EXPECT_EQ(row.value(key::workModeName), shown[i][2]);
        EXPECT_EQ(row.value(key::channelName), shown[i][3]);
        EXPECT_EQ(row.value(key::enDPLName), shown[i][4]);
        EXPECT_EQ(row.value(key::enTxNoAck), shown[i][5]);
        EXPECT_EQ(row.text(key::dataRateName), "1M");
        EXPECT_EQ(row.text(key::crcName), "2bytes");
        EXPECT_EQ(row.text(key::enWhiteName), "enable");
        // Rows keep the stored defaults; only the live record gets the rules' values.
        EXPECT_EQ(row.number(key::rxMode), 2);
        EXPECT_EQ(row.number(key::rxTimeoutUs), 0);
        EXPECT_EQ(row.value(key::isDef), true);
    }
}

TEST_F(EditorModelTest, ApplySequencesGiveTheRulesValuesOfTheLastRow)
{
    // The rows are indexes from 0, while the remarks beside the cases count from 1: index 2 is row
    // 3.
    struct Sequence {
        std::vector<int> rows; // clicked after start
        Fields expected;
    };
    // A transmitter in this mode gets a receive timeout of 802 and no delay. The receiver below
    // gets the reverse, a delay of 281 and no timeout, so a change of role must also clear the
    // other value.
    const Fields enhanceTx {{key::workMode, 1}, {key::trxMode, 1}, {key::enDPL, 1}, {key::enTxNoAck, 0}, {key::rxMode, 0},
                            {key::txMode, 0}, {key::rxTimeoutUs, 802}, {key::tRxDelayTimeUs, 0}};
    const Fields enhanceRx {{key::workMode, 1}, {key::trxMode, 0}, {key::enDPL, 1}, {key::enTxNoAck, 0}, {key::rxMode, 0},
                            {key::txMode, 0}, {key::rxTimeoutUs, 0}, {key::tRxDelayTimeUs, 281}};
    // Expected after the bare start and again after going to row 3 and back, which shows that no
    // timing or rxMode of the enhance row stays behind.
    const Fields normalTx {{key::workMode, 0}, {key::trxMode, 1}, {key::enDPL, 0}, {key::enTxNoAck, 1}, {key::rxMode, 2},
                           {key::txMode, 0}, {key::rxTimeoutUs, 0}, {key::tRxDelayTimeUs, 0}};
    const std::vector<Sequence> sequences = {
        {{}, normalTx},
        {{2}, enhanceTx},           // row 3 after row 1
        {{2, 3}, enhanceRx},        // row 4 after row 3: only the role changes
        {{2, 2}, enhanceTx},        // the same row twice
        {{3, 3}, enhanceRx},
        {{3, 2}, enhanceTx},        // an enhance row after another: rxMode 0, not the stored 2
        {{2, 0}, normalTx},
        {{4}, {{key::chipMode, 1}, {key::channel, 2410}, {key::endian, 1}, {key::rxMode, 2}, {key::chipModeName, "VX1"}}},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(::testing::PrintToString(sequence.rows));
        // Hides the fixture's model on purpose: each sequence begins on a fresh one, so what an
        // earlier sequence clicked cannot affect it.
        EditorModel model;
        model.start();
        for (int row : sequence.rows)
            model.selectRow(row);
        for (const auto& [key, value] : sequence.expected)
            EXPECT_EQ(model.record().value(key), value) << key.name();
    }
}

TEST_F(EditorModelTest, ARowGivesTheSameRecordWhicheverRowCameBefore)
{
    model.start();
    const auto rows = model.configList().size();
    std::vector<ChipConfig> afterStart;
    for (std::size_t b = 0; b < rows; ++b) {
        // Row 0 is clicked before each row to give all the references the same predecessor. The
        // record straight after start would not do as one, as it lacks the display texts.
        model.selectRow(0);
        model.selectRow(static_cast<int>(b));
        afterStart.push_back(model.record());
    }
    // Goes through each ordered pair, a row after itself included; with six rows that is 36 pairs.
    // A field that a row fails to overwrite shows up as a difference from the reference.
    for (std::size_t a = 0; a < rows; ++a) {
        for (std::size_t b = 0; b < rows; ++b) {
            model.selectRow(static_cast<int>(a));
            model.selectRow(static_cast<int>(b));
            EXPECT_EQ(model.record().toJson().dump(), afterStart[b].toJson().dump()) << "row " << b + 1 << " after row " << a + 1;
        }
    }
}

TEST_F(EditorModelTest, RowFiveSwitchesTheFrameDiagramAndCarriesItsTexts)
{
    model.start();
    // The first row has modes 0 and 0, which change nothing, so the observer is not called.
    EXPECT_TRUE(frameModes.empty()) << "row 1 keeps the diagram's start modes";
    model.selectRow(4);
    EXPECT_EQ(model.selectedRow(), 4);
    // Only the chip mode moved, from 0 to 1, yet the entry holds both modes.
    EXPECT_EQ(frameModes, (std::vector<std::pair<int, int>> {{1, 0}}));
    expectFields({{key::channelName, "2410MHz"}, {key::chipModeName, "VX1"}, {key::workModeName, "normal"},
                  {key::dataRateName, "1M"}, {key::crcName, "2bytes"}, {key::enDPLName, "disable"},
                  {key::enWhiteName, "enable"}});
}

TEST_F(EditorModelTest, ApplyingARowDiscardsEditsButLeavesTheRowAlone)
{
    model.start();
    model.selectRow(1);
    // Three edits of different kinds: a number, the multi-pipe switch and an address byte.
    // Clicking the row has to take back all of them.
    model.formData().set(key::channel, 2450);
    model.formData().set(key::enMultiPipe, 1);
    model.formData().set(key::rxAddr0, "12");
    EXPECT_EQ(model.record().text(key::channelName), "2402MHz") << "texts describe the clicked row, not the edits";

    // The row is already the selected one. The click must still apply it, or the edits would stay.
    model.selectRow(1);
    expectFields({{key::channel, 2402}, {key::enMultiPipe, 0}, {key::rxAddr0, "CC"}});
    // Edits go to the live record and not to the list's copy; otherwise the second click would
    // bring 2450 back.
    EXPECT_EQ(model.configList()[1].number(key::channel), 2402);
    // One load for the start and one for each of the two clicks; the three form edits add none.
    EXPECT_EQ(editor.appliedLoads.size(), 3u) << "the address editor is reloaded after every application";
}

TEST_F(EditorModelTest, ApplyConfigWritesPipeZeroTextsAndForcesEndian)
{
    struct Case {
        FieldValue rxAddr;
        int chipMode;
        std::vector<std::string> pipe0Texts;
        int endian;
    };
    // Builds a six-pipe list around the given pipe 0. The other five end in their own number, so
    // they can be told apart.
    const auto pipes = [](FieldValue pipe0) {
        auto list = FieldValue::array({std::move(pipe0)});
        for (int i = 1; i < 6; ++i)
            list.push_back(FieldValue::array({true, {1, 2, 3, 4, i}}));
        return list;
    };
    // Bytes become upper-case hex without a leading zero: 10 gives "A" and 0 gives "0". A byte
    // missing from the list gives "CC". The byte order goes from 0 to 1 in chip modes 0 and 1, and
    // stays 0 in chip mode 2.
    const std::vector<Case> cases = {
        {pipes(FieldValue::array({true, {0x12, 10, 0, 0xCC, 0xFF}})), 0, {"12", "A", "0", "CC", "FF"}, 1},
        {pipes(FieldValue::array({true, {0x12, 10}})), 1, {"12", "A", "CC", "CC", "CC"}, 1}, // absent bytes
        {pipes(FieldValue::array({true, {1, 2, 3, 4, 5}})), 2, {"1", "2", "3", "4", "5"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rxAddr.dump());
        auto config = ChipConfig::withDefaults();
        config.set(key::chipMode, c.chipMode);
        // Set to 0 in all the cases, so that a 1 afterwards can only come from the rule.
        config.set(key::endian, 0);
        config.set(key::rxAddr, c.rxAddr);
        config.set(key::enMultiPipe, 1);
        model.applyConfig(config);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(model.record().text(key::rxAddrBytes[i]), c.pipe0Texts[i]) << i;
        EXPECT_EQ(model.record().number(key::endian), c.endian);
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // loaded.
        ASSERT_FALSE(editor.appliedLoads.empty());
        EXPECT_EQ(editor.appliedLoads.back(), addressEditorStateOf(1, c.rxAddr));
        EXPECT_EQ(model.addressEditorState(), editor.appliedLoads.back());
    }
}

TEST_F(EditorModelTest, EnhanceReceiverNormalSequenceFromTheForm)
{
    model.start();
    // Choosing the mode by hand leaves enTxNoAck at 1, whereas the enhance presets carry 0. The
    // timing is the same 802 as for the transmitter preset.
    model.chooseWorkMode(1);
    expectFields({{key::enDPL, 1}, {key::enTxNoAck, 1}, {key::rxMode, 0}, {key::txMode, 0}, {key::crcSkipAddr, 0},
                  {key::scrSkipAddr, 0}, {key::rxTimeoutUs, 802}, {key::tRxDelayTimeUs, 0}});

    // The address width is an input of the timing rule: writing 3 brings the timeout from 802 to
    // 786 at once, without a new choice of mode.
    model.formData().set(key::txAddrWidth, 3);
    EXPECT_EQ(model.record().number(key::rxTimeoutUs), 786);
    model.formData().set(key::txAddrWidth, 5);

    // The timeout is a result of the rule and not an input, so writing it does not start the rule
    // and the typed number stands.
    model.formData().set(key::rxTimeoutUs, 5000); // typed by the user: stays until an input changes
    EXPECT_EQ(model.record().number(key::rxTimeoutUs), 5000);

    // The role is an input, so the rule runs again. It overwrites the typed 5000 with 0 and gives
    // the receiver its delay.
    model.formData().set(key::trxMode, 0);
    expectFields({{key::tRxDelayTimeUs, 281}, {key::rxTimeoutUs, 0}});

    model.chooseWorkMode(0);
    expectFields({{key::tRxDelayTimeUs, 0}, {key::rxTimeoutUs, 0}, {key::enTxNoAck, 1}, {key::enDPL, 0}, {key::rxMode, 2}});
    // Each choice writes several fields but is reported once, after the last. The width, timeout
    // and role edits between them add no entry.
    EXPECT_EQ(frameModes, (std::vector<std::pair<int, int>> {{0, 1}, {0, 0}})) << "once per choice";
}

TEST_F(EditorModelTest, ChoosingAWorkModeClearsAddressSkippingOnlyForChipModeZero)
{
    for (int chipMode : {0, 1, 2}) {
        SCOPED_TRACE(chipMode);
        // Starting the same model again applies the first row anew, so the flags of the previous
        // pass do not carry over.
        model.start();
        // Written as a plain field, so that chooseWorkMode is the only choice made here and the
        // one that clears the flags.
        model.formData().set(key::chipMode, chipMode);
        model.formData().set(key::crcSkipAddr, 1);
        model.formData().set(key::scrSkipAddr, 1);
        model.chooseWorkMode(1);
        const int kept = chipMode == 0 ? 0 : 1;
        expectFields({{key::crcSkipAddr, kept}, {key::scrSkipAddr, kept}, {key::enDPL, 1}});
    }
}

TEST_F(EditorModelTest, ChoosingAChipModeAppliesItsRulesToDisabledControls)
{
    struct Case {
        int chipMode;
        Fields expected;
    };
    const std::vector<Case> cases = {
        {0, {{key::endian, 1}, {key::crcSkipAddr, 0}, {key::scrSkipAddr, 0}}},
        {1, {{key::endian, 1}, {key::crcSkipAddr, 1}, {key::scrSkipAddr, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chipMode);
        model.start();
        // Chip mode 2 keeps a byte order of 0 and both skip flags at 1. Passing through it sets up
        // values that the next choice has to correct or keep.
        model.chooseChipMode(2);
        model.formData().set(key::endian, 0);
        model.formData().set(key::crcSkipAddr, 1);
        model.formData().set(key::scrSkipAddr, 1);
        model.chooseChipMode(c.chipMode);
        expectFields(c.expected);
        // Looks at the last entry only, since the choice of mode 2 above adds entries of its own.
        EXPECT_EQ(frameModes.back(), std::make_pair(c.chipMode, 0));
    }
    model.chooseChipMode(2);
    // The loop ended in chip mode 1, which forced the order to 1, so 0 has to be written again
    // before the second choice can show that it is kept.
    model.formData().set(key::endian, 0);
    model.chooseChipMode(2);
    EXPECT_EQ(model.record().number(key::endian), 0) << "chip mode 2 offers both byte orders";
}

TEST_F(EditorModelTest, AutoDelayMustBeAMultipleOf250)
{
    struct Case {
        FieldValue typed;
        FieldValue kept;
        bool message;
    };
    // A wrong delay is put to 0, not rounded: 300 gives 0 and a message. Zero counts as a
    // multiple, an empty field stays empty without a message, and the fraction in 250.5 makes it
    // wrong although 250 would pass.
    const std::vector<Case> cases = {
        {300, 0, true}, {500, 500, false}, {4000, 4000, false}, {0, 0, false}, {nullptr, nullptr, false},
        {250.5, 0, true},
    };
    model.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.dump());
        model.formData().set(key::autoDelayUs, c.typed);
        const auto message = model.checkAutoDelay();
        EXPECT_EQ(model.record().value(key::autoDelayUs), c.kept);
        if (c.message)
            EXPECT_EQ(message, problemOf(ProblemId::AutoDelayNotMultiple, 250));
        else
            EXPECT_EQ(message, std::nullopt);
    }
    // The window words it (ui::ProblemWords); the core says what and the step.
    EXPECT_EQ(describe(problemOf(ProblemId::AutoDelayNotMultiple, kAutoDelayStepUs)),
              "The auto delay must be a multiple of 250");
}

// The multi-pipe editor is a view of the model's state: each action that loads, replaces or
// edits it is told once, at its end, with the state it left; actions on fields alone are not.
TEST_F(EditorModelTest, TheEditorsObserversHearOfEachActionThatLoadsReplacesOrEditsItsState)
{
    using Change = AddressEditorChange;
    // Stores a copy of the state as read inside the callback, so an observer told before the new
    // state is in place would be caught.
    std::vector<std::pair<Change, AddressEditorState>> heard;
    const Subscription watching = model.observeAddressEditor([&](Change change) {
        heard.emplace_back(change, model.addressEditorState());
    });

    // One byte is left empty, as in a half-finished entry; the model has to keep and hand back
    // such a state unchanged.
    AddressEditorState typed;
    typed.sharedBytes = {"12", "34", "", "78"};
    typed.pipeBytes = {"1", "2", "3", "A", "FF"};
    typed.selectedPipes = {true, false, true, false, true};
    auto multiPipe = ChipConfig::withDefaults();
    multiPipe.set(key::enMultiPipe, 1);
    auto rxAddr = FieldValue::array({FieldValue::array({true, {1, 2, 3, 4, 5}})});
    // Pipe 3 is the only one switched off, and each pipe ends in its own number, so the loaded
    // state differs from both the default and the typed one.
    for (int pipe = 1; pipe < 6; ++pipe)
        rxAddr.push_back(FieldValue::array({pipe != 3, {0xA0, 0xA1, 0xA2, 0xA3, pipe}}));
    multiPipe.set(key::rxAddr, rxAddr);
    // Both expected states are worked out from a record, without the model under test.
    const AddressEditorState loaded = addressEditorStateOf(1, rxAddr);
    const AddressEditorState untouched = addressEditorStateOf(0, ChipConfig::withDefaults().value(key::rxAddr));

    // One action and the news it must give, in order. An empty list means the observers hear
    // nothing.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::pair<Change, AddressEditorState>> heard;
    };
    // The steps share one model and depend on their order: the undo needs the edit just before it,
    // and the redo needs that undo. The file step reuses the record applied before it, which is
    // why its first news shows the loaded state.
    const std::vector<Step> steps = {
        {"the start", [&] { model.start(); }, {{Change::Applied, untouched}}},
        {"a field", [&] { model.formData().set(key::channel, 2450); }, {}},
        {"a row, also with the same pipes", [&] { model.selectRow(2); }, {{Change::Applied, untouched}}},
        {"the user's edit", [&] { model.editAddressEditor(typed); }, {{Change::Edited, typed}}},
        {"the edit undone", [&] { model.history().undo(); }, {{Change::Replaced, untouched}}},
        {"redone", [&] { model.history().redo(); }, {{Change::Replaced, typed}}},
        {"an export", [&] { (void)model.buildGenerationRequest(); }, {}},
        {"a configuration applied", [&] { model.applyConfig(multiPipe); }, {{Change::Applied, loaded}}},
        {"a file: the row's road, then its own state",
         [&] { model.openDocument({model.record(), typed}); },
         {{Change::Applied, loaded}, {Change::Replaced, typed}}},
        {"an edit and a row in one action: the row's load is the last",
         [&] {
             // Holds the news back until the batch ends with the lambda. The row replaces the
             // edited state inside the batch, so the edit is not reported on its own and only the
             // final load is heard.
             ChangeBatch action(model.formData());
             model.editAddressEditor(loaded);
             model.selectRow(0);
         },
         {{Change::Applied, untouched}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        heard.clear();
        step.act();
        // Fatal, because the loop below uses the same index on both lists.
        ASSERT_EQ(heard.size(), step.heard.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].first, step.heard[i].first) << i;
            EXPECT_EQ(heard[i].second, step.heard[i].second) << i;
        }
        // Holds after each step, including those that tell the observers nothing: a document taken
        // at any of these points carries the state the editor shows.
        EXPECT_EQ(model.document().addressEditor, model.addressEditorState());
    }
}

TEST_F(EditorModelTest, AnEditorObserverEndsWithItsSubscriptionAndOneThatThrowsStopsNoOther)
{
    int ended = 0;
    int after = 0;
    Subscription ending = model.observeAddressEditor([&](AddressEditorChange) { ++ended; });
    // Subscribed between the two counters, so the last one can count only if the model goes on
    // after the exception. The exception must not leave start() either, or the test would fail
    // there.
    const Subscription throwing = model.observeAddressEditor([](AddressEditorChange) -> void { throw std::runtime_error("view gone"); });
    const Subscription last = model.observeAddressEditor([&](AddressEditorChange) { ++after; });
    model.start();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(after, 1);
    // The cancelled counter stays at 1 while the last one reaches 2. The throwing observer is
    // still subscribed and throws again in this round.
    ending.cancel();
    model.selectRow(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(after, 2);
}

// The command line and the header import take a preset's whole document from here, with no
// view: the record a click on the row leaves and the editor loaded from it.
TEST(PresetDocument, IsWhatThePageHoldsOnceTheRowIsClicked)
{
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EditorModel page;
        page.start();
        // The click is needed for row 0 too: the start applies that row without its display texts,
        // while the preset's document carries them.
        page.selectRow(row);
        const ConfigDocument preset = presetDocument(row);
        EXPECT_EQ(preset.config, page.record());
        EXPECT_EQ(preset.addressEditor, page.addressEditorState());
        // Compares with a state worked out from the record, so the page and the preset cannot
        // agree merely by holding the same wrong editor state.
        EXPECT_EQ(preset.addressEditor,
                  addressEditorStateOf(page.record().numberOr(key::enMultiPipe, 0), page.record().value(key::rxAddr)));
        EXPECT_EQ(preset.addressEditor.sharedBytes[0], "CC") << "loaded, not the empty texts of an editor never loaded";
    }
}
