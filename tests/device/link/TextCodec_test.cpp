#include "TextCodec.h"

#include <gtest/gtest.h>

#include "palvex.pb.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

TEST(TextCodec, Windows1252RoundTrip) {
    TextCodec codec;
    const std::string utf8 = "M\xC3\xBCller \xE2\x82\xAC 5";  // "Müller € 5"
    const std::string device = codec.toDevice(utf8);
    EXPECT_EQ(device, "M\xFCller \x80 5");
    EXPECT_EQ(codec.fromDevice(device), utf8);
}

TEST(TextCodec, UnmappableTextNeverFails) {
    TextCodec codec;
    EXPECT_EQ(codec.toDevice("J\xC3\xB5"
                             "e \xE2\x98\x83"),
              "J\xF5"
              "e ?");                                         // õ maps, ☃ does not
    // A byte undefined in the code page becomes the Unicode replacement character instead of an
    // error. A broken UTF-8 sequence becomes a question mark.
    EXPECT_EQ(codec.fromDevice("a\x81z"), "a\xEF\xBF\xBDz");  // 0x81 is undefined in 1252
    EXPECT_EQ(codec.toDevice("bad \xC3 utf8"), "bad ? utf8");
}

TEST(TextCodec, OtherCodePages) {
    TextCodec baltic("WINDOWS-1257");
    EXPECT_EQ(baltic.toDevice("\xC3\x95un"), "\xD5un");  // Õun
    // An unknown code-page name fails when the codec is built, not at the first conversion.
    EXPECT_THROW(TextCodec("NO-SUCH-PAGE"), std::invalid_argument);
}

TEST(TextCodec, ConvertsEveryStringOfAMessageButNotItsBytes) {
    TextCodec codec;
    Pattern pattern;
    pattern.set_uid(1);
    pattern.set_name("\xC3\xA4");
    auto* profile = pattern.add_profile();
    profile->set_uid(2);
    profile->set_mname("\xC3\xB6");
    profile->SetExtension(tissue_group_name, "\xC3\xBC");
    Result result;
    result.set_uid(1);
    result.set_profile(2);
    result.set_graph("\xC3\xA4");

    codec.messageToDevice(pattern);
    codec.messageToDevice(result);
    EXPECT_EQ(pattern.name(), "\xE4");
    EXPECT_EQ(pattern.profile(0).mname(), "\xF6");
    EXPECT_EQ(pattern.profile(0).GetExtension(tissue_group_name), "\xFC");
    // graph keeps its UTF-8 bytes, so it is not converted as text.
    EXPECT_EQ(result.graph(), "\xC3\xA4");
}

}  // namespace
}  // namespace palvex
