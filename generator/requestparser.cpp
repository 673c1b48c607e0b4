#include "generator/requestparser.h"

#include "config/fieldcheck.h"
#include "config/fieldtable.h"
#include "config/generationrequest.h"
#include "config/hexbyte.h"
#include "config/pipeaddressentry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <fmt/format.h>

namespace zr::generator {

namespace {

using config::FieldDescriptor;
using config::FieldKey;
using config::FieldValue;
using config::Problem;
using config::ProblemId;
using config::problemOf;
using config::withParts;
namespace key = config::key;

// "field: reason" lines, one a problem, as the service answers them.
std::string linesOf(const RequestProblems& problems)
{
    std::string text;
    for (const config::FileProblem& p : problems)
        text += fmt::format("{}{}: {}", text.empty() ? "" : "\n", p.field, config::describe(p.reason));
    return text;
}

// Where each checked value goes. Fields without a place here are checked and not read:
// the address texts, whose bytes come from the numeric lists.
const std::pair<FieldKey, int RadioSettings::*> kTargets[] = {
    {key::endian, &RadioSettings::endian},
    {key::chipMode, &RadioSettings::chipMode},
    {key::channel, &RadioSettings::channel},
    {key::dataRate, &RadioSettings::dataRate},
    {key::workMode, &RadioSettings::workMode},
    {key::txPower, &RadioSettings::txPower},
    {key::crc, &RadioSettings::crc},
    {key::enDPL, &RadioSettings::enDPL},
    {key::enWhite, &RadioSettings::enWhite},
    {key::whiteInit, &RadioSettings::whiteInit},
    {key::enTxNoAck, &RadioSettings::enTxNoAck},
    {key::crcSkipAddr, &RadioSettings::crcSkipAddr},
    {key::scrSkipAddr, &RadioSettings::scrSkipAddr},
    {key::txLen, &RadioSettings::txLen},
    {key::rxLen, &RadioSettings::rxLen},
    {key::tRxDelayTimeUs, &RadioSettings::tRxDelayTimeUs},
    {key::rxTimeoutUs, &RadioSettings::rxTimeoutUs},
    {key::autoDelayUs, &RadioSettings::autoDelayUs},
    {key::autoMaxCnt, &RadioSettings::autoMaxCnt},
    {key::txAddrWidth, &RadioSettings::txAddrWidth},
    {key::rxAddrWidth, &RadioSettings::rxAddrWidth},
    {key::enMultiPipe, &RadioSettings::enMultiPipe},
    {key::enManuPid, &RadioSettings::enManuPid},
    {key::enRxPlLenLimit, &RadioSettings::enRxPlLenLimit},
    {key::bleHeadNum, &RadioSettings::bleHeadNum},
    {key::bleHead0, &RadioSettings::bleHead0},
    {key::bleHead1, &RadioSettings::bleHead1},
    {key::s2S8Mode, &RadioSettings::s2S8Mode},
    {key::lengthFilterMode, &RadioSettings::lengthFilterMode},
    {key::whilteListOffset, &RadioSettings::whiteListOffset},
    {key::whilteListMatchMode, &RadioSettings::whiteListMatchMode},
    {key::whilteListLen, &RadioSettings::whiteListLen},
    {key::spiClk, &RadioSettings::spiClk},
    {key::rxMode, &RadioSettings::rxMode},
    {key::txMode, &RadioSettings::txMode},
    {key::trxMode, &RadioSettings::trxMode},
};

int RadioSettings::* targetOf(FieldKey field)
{
    for (const auto& [key, member] : kTargets) {
        if (key == field)
            return member;
    }
    return nullptr;
}

// The field as the request carries it: `whiteInit` is held as a hex text but sent as its
// byte value, within the field's bounds.
FieldDescriptor asSent(const FieldDescriptor& field)
{
    FieldDescriptor sent = field;
    if (field.key == key::whiteInit) {
        sent.kind = config::FieldKind::Number;
        sent.canBeEmpty = false;
    }
    return sent;
}

// Reads the table's fields from the parsed body, each looked up by its key: keys the table
// lacks are never visited, so a body of many unknown keys costs no more than its parsing.
class Reader {
public:
    explicit Reader(const nlohmann::json& document) : m_document(document) {}

    // One field of the table, checked against its kind, options, bounds and steps; the
    // bounds are the widest the form ever admits (those of normal mode), since a length
    // typed in normal mode stays when the user switches to enhance and is sent as it stands.
    void field(const FieldDescriptor& field, int* out)
    {
        const FieldValue* value = present(field.key);
        if (!value)
            return;
        if (const auto what = config::problemWithValue(field, *value)) {
            problem(field.key.name(), *what);
            return;
        }
        if (!out)
            return;
        *out = field.kind == config::FieldKind::HexText ? hexByteOf(*value) : *config::wholeNumberOf(*value);
    }

    void byteList(FieldKey key, std::array<int, 5>& out)
    {
        const FieldValue* value = present(key);
        if (!value)
            return;
        if (!value->is_array() || value->size() != out.size()) {
            problem(key.name(), problemOf(ProblemId::ExpectedByteList, config::shownInMessage(*value)));
            return;
        }
        readBytes(key.str(), *value, out);
    }

    void pipeList(FieldKey key, std::array<config::PipeAddressEntry, 6>& out)
    {
        const FieldValue* value = present(key);
        if (!value)
            return;
        const FieldValue& list = *value;
        if (!list.is_array() || list.size() != out.size()) {
            problem(key.name(), problemOf(ProblemId::ExpectedPipeList, config::shownInMessage(list)));
            return;
        }
        for (std::size_t pipe = 0; pipe < out.size(); ++pipe) {
            const std::string name = fmt::format("{}[{}]", key.name(), pipe);
            const FieldValue& entry = list[pipe];
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_boolean() || !entry[1].is_array()
                || entry[1].size() != 5) {
                problem(name, problemOf(ProblemId::ExpectedPipeEntry, config::shownInMessage(entry)));
                continue;
            }
            const config::PipeAddressBytes read = config::pipeAddressBytesOf(entry);
            out[pipe].enabled = read.enabled;
            readBytes(name, entry[1], out[pipe].bytes);
        }
    }

    // A key beyond the record's (config/generationrequest.h): absent, `out` keeps its default.
    void ownByte(std::string_view key, int& out)
    {
        const auto found = m_document.find(key);
        if (found == m_document.end())
            return;
        const auto value = config::wholeNumberOf(*found);
        if (!value || *value < 0 || *value > 255) {
            problem(key, problemOf(ProblemId::ExpectedByteValue, config::shownInMessage(*found)));
            return;
        }
        out = *value;
    }

    void flags(std::string_view key, std::array<bool, 5>& out)
    {
        const auto found = m_document.find(key);
        if (found == m_document.end())
            return;
        if (!found->is_array() || found->size() != out.size()
            || !std::ranges::all_of(*found, [](const FieldValue& flag) { return flag.is_boolean(); })) {
            problem(key, problemOf(ProblemId::ExpectedFlagList, config::shownInMessage(*found)));
            return;
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = (*found)[i].get<bool>();
    }

    RequestProblems& problems() { return m_problems; }

private:
    const FieldValue* present(FieldKey key)
    {
        const auto found = m_document.find(key.str());
        if (found == m_document.end()) {
            problem(key.name(), problemOf(ProblemId::Missing));
            return nullptr;
        }
        return &*found;
    }

    // A checked hex text's byte. An empty text, and null, which the check lets through
    // where a text may be empty, stand for the default byte 0xCC.
    static int hexByteOf(const FieldValue& value)
    {
        return value.is_string() ? config::addressByteOf(value.get_ref<const std::string&>())
                                 : config::kDefaultAddressByte;
    }

    void readBytes(const std::string& name, const FieldValue& bytes, std::array<int, 5>& out)
    {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::string element = fmt::format("{}[{}]", name, i);
            const auto value = config::wholeNumberOf(bytes[i]);
            if (!value) {
                problem(element, value.error());
                continue;
            }
            if (*value < 0 || *value > 255) {
                problem(element, problemOf(ProblemId::NotAByteValue, *value));
                continue;
            }
            out[i] = *value;
        }
    }

    void problem(std::string_view key, Problem what) { m_problems.push_back({std::string(key), std::move(what), 0}); }

    const nlohmann::json& m_document;
    RequestProblems m_problems;
};

} // namespace

Result<RadioSettings> parseGenerationRequest(std::string_view body)
{
    return parseGenerationRequest(body, {});
}

Result<RadioSettings> parseGenerationRequest(std::string_view body, const std::function<bool()>& stopRequested)
{
    auto read = readGenerationRequest(body, stopRequested);
    if (!read)
        return Error(linesOf(read.error()));
    return std::move(*read);
}

std::expected<RadioSettings, RequestProblems> readGenerationRequest(std::string_view body,
                                                                    const std::function<bool()>& stopRequested)
{
    const auto fail = [](std::string field, Problem why) {
        return std::unexpected(RequestProblems {{std::move(field), std::move(why), 0}});
    };
    // The depth is bounded while parsing, before anything walks the document: printing and
    // comparing values recurse once per level, so a deep enough body would end the service.
    // The last top-level key names the field a number too large for a double sits in.
    struct TooDeep {};
    struct Stopped {};
    std::string field;
    int untilStopCheck = kStopCheckInterval;
    const auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (--untilStopCheck == 0) {
            untilStopCheck = kStopCheckInterval;
            if (stopRequested && stopRequested())
                throw Stopped {};
        }
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxRequestDepth)
            throw TooDeep {};
        if (event == Event::key && depth == 1)
            field = parsed.get<std::string>();
        return true;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body, watch);
    } catch (const nlohmann::json::parse_error& error) {
        return fail(std::string(kRequestBody), problemOf(ProblemId::RequestNotJson, error.byte));
    } catch (const nlohmann::json::out_of_range&) {
        return fail(field.empty() ? std::string(kRequestBody) : field, problemOf(ProblemId::NumberTooLarge));
    } catch (const TooDeep&) {
        return fail(std::string(kRequestBody), problemOf(ProblemId::NestedTooDeep, kMaxRequestDepth));
    } catch (const Stopped&) {
        return fail(std::string(kRequestBody), problemOf(ProblemId::ReadingStopped));
    }
    if (!document.is_object())
        return fail(std::string(kRequestBody),
                    withParts(problemOf(ProblemId::RequestNotObject), {config::kindOfValue(document)}));

    RadioSettings s;
    Reader read(document);
    for (const FieldDescriptor& field : config::fieldTable()) {
        using config::FieldKind;
        // Lists are read below; booleans and texts (`is_def`, the display texts) are carried
        // along by the tool and not read here.
        if (field.kind == FieldKind::List || field.kind == FieldKind::Boolean || field.kind == FieldKind::Text)
            continue;
        int RadioSettings::* target = targetOf(field.key);
        read.field(asSent(field), target ? &(s.*target) : nullptr);
    }
    read.byteList(key::txAddr, s.txAddr);
    read.pipeList(key::rxAddr, s.rxPipes);
    // What no register tells: sent only where it applies and differs from its default.
    s.ownWhiteInit = s.chipMode == 0 ? config::kWhiteningSeed : s.whiteInit;
    if (s.chipMode == 0)
        read.ownByte(config::kOwnWhiteInitKey, s.ownWhiteInit);
    if (s.enMultiPipe == 1) {
        for (std::size_t pipe = 0; pipe < s.selectedPipes.size(); ++pipe)
            s.selectedPipes[pipe] = s.rxPipes[pipe + 1].enabled;
    } else {
        read.flags(config::kSelectedPipesKey, s.selectedPipes);
    }

    if (!read.problems().empty())
        return std::unexpected(std::move(read.problems()));
    return s;
}

} // namespace zr::generator
