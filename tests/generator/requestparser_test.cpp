// The request parser on bodies the tool never sends: a value of every kind in every field,
// and very many keys, read until the caller asks it to stop.
#include "generator/headerwriter.h"
#include "generator/projectfiles.h"
#include "generator/requestparser.h"
#include "tests/generator/support/requests.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zr::generator::test {
namespace {

// request with `count` distinct keys the parser does not read added at its end, ten bytes each.
std::string withUnreadKeys(const std::string& request, int count)
{
    // Cuts off the closing brace, which goes back on after the new members; each starts with a
    // comma, so the request must already hold a member.
    std::string body = request.substr(0, request.rfind('}'));
    char member[16];
    for (int i = 0; i < count; ++i) {
        // For i = 0 this gives ,"00000":0, which is ten characters; 99,999 is 1869f and still fits
        // five digits, so the keys stay distinct.
        std::snprintf(member, sizeof member, ",\"%05x\":0", i);
        body += member;
    }
    return body + "}";
}

TEST(RequestParser, AnyValueInAnyFieldIsReadOrRefusedWithoutThrowing)
{
    const std::string base = presetRequest(0);
    const nlohmann::ordered_json values[] = {nullptr, true, 0, -1, 1.5, 1e300, "", "CC", "text",
                                             nlohmann::ordered_json::array(), {1, 2, 3, 4, 5},
                                             nlohmann::ordered_json::object()};
    const auto fields = nlohmann::ordered_json::parse(base);
    // The walk is over a parsed copy, while each body is made anew from base, so one case does not
    // carry over into the next.
    for (const auto& [field, ignored] : fields.items()) {
        for (const auto& value : values) {
            SCOPED_TRACE(field + ": " + value.dump());
            const std::string body = changed(base, [&](auto& doc) { doc[field] = value; });
            try {
                const auto settings = parseGenerationRequest(body);
                // An accepted value has to survive the later steps as well: the header and the
                // project are written from it, and their results dropped.
                if (settings) {
                    (void)writeHeader(*settings);
                    (void)projectFilesOf(*settings);
                } else {
                    EXPECT_NE(settings.error().find(field), std::string::npos) << settings.error();
                }
            } catch (const std::exception& error) {
                ADD_FAILURE() << "threw " << error.what();
            }
        }
    }
}

TEST(RequestParser, HeaderBytesSentAsNullStandForTheDefaultByteAsAnEmptyTextDoes)
{
    for (const char* field : {"bleHead0", "bleHead1"}) {
        SCOPED_TRACE(field);
        const auto asNull = parseGenerationRequest(changed(presetRequest(0), [&](auto& d) { d[field] = nullptr; }));
        const auto asEmpty = parseGenerationRequest(changed(presetRequest(0), [&](auto& d) { d[field] = ""; }));
        ASSERT_TRUE(asNull) << asNull.error();
        ASSERT_TRUE(asEmpty) << asEmpty.error();
        EXPECT_EQ(std::string(field) == "bleHead0" ? asNull->bleHead0 : asNull->bleHead1, 0xCC);
        // The whole header is compared, so null and empty text may not differ in anything it
        // shows.
        EXPECT_EQ(writeHeader(*asNull), writeHeader(*asEmpty));
    }
}

TEST(RequestParser, ManyUnreadKeysLeaveTheSettingsAsTheyAre)
{
    const std::string request = presetRequest(2);
    const auto plain = parseGenerationRequest(request);
    const auto padded = parseGenerationRequest(withUnreadKeys(request, 100'000));
    ASSERT_TRUE(plain) << plain.error();
    ASSERT_TRUE(padded) << padded.error();
    EXPECT_EQ(writeHeader(*padded), writeHeader(*plain));
}

TEST(RequestParser, ReadingStopsOnceTheCallerAsks)
{
    const std::string body = withUnreadKeys(presetRequest(0), 100'000);
    int asked = 0;
    // True is returned at the third call; the count still being 3 afterwards shows that the parser
    // does not ask again once told to stop.
    const auto stopped = parseGenerationRequest(body, [&] { return ++asked == 3; });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), "request body: reading stopped");
    EXPECT_EQ(asked, 3);

    // A caller that never asks to stop is asked now and then, not for every value.
    asked = 0;
    // Counting up from 0 gives no number below 0, so this answers false each time and just counts
    // the calls.
    const auto read = parseGenerationRequest(body, [&] { return ++asked < 0; });
    EXPECT_TRUE(read) << read.error();
    EXPECT_GT(asked, 10);
    // With 100,000 added keys, fewer than 200 calls means more than 500 keys to a call on average.
    EXPECT_LT(asked, 200);
}

} // namespace
} // namespace zr::generator::test
