// One reading of the stored on/off choices for every path that sends them to the device:
// "yes" must not mean "on" for the test profile and "off" for an uploaded pattern.
#include "download/on_off_choice.h"

#include <gtest/gtest.h>

namespace palvex {
namespace {

TEST(OnOffChoice, EveryStoredSpellingReadsOneWay) {
    struct Row {
        const char* text;
        std::optional<bool> on;
    };
    const Row rows[] = {
        {"1", true},          {"0", false},         {"TRUE", true}, {"False", false},
        {" yes ", true},      {"No", false},        {"on", true},   {"OFF", false},
        {"2", true},          {"-1", true},         {"00", false},  {"", std::nullopt},
        {"ja", std::nullopt}, {"1x", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(choiceIsOn(row.text), row.on);
    }
}

}  // namespace
}  // namespace palvex
