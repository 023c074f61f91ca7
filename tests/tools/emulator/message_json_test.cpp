#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include "FixtureGenerator.h"
#include "Store.h"
#include "message_json.h"

namespace palvex::emulator {
namespace {

// Protobuf's JSON printer drops extensions and unknown fields; the dump must keep both,
// nested ones included, or a test could not see what the PC left on the device.
TEST(MessageJson, ExtensionsAndUnknownFieldsSurviveTheRoundTrip) {
    Pattern pattern;
    pattern.set_uid(0x6700000000000042);
    pattern.set_name("Knie");
    pattern.SetExtension(pattern_protocol_uid, 0xFFFFFFFF00000001);
    auto* profile = pattern.add_profile();
    profile->set_uid(7);
    profile->SetExtension(muscle_name, "Gastrocnemius");
    profile->SetExtension(with_graph, 1);
    profile->GetReflection()->MutableUnknownFields(profile)->AddVarint(950, 3);
    pattern.GetReflection()->MutableUnknownFields(&pattern)->AddFixed64(999, 5);

    auto json = messageToJson(pattern);
    EXPECT_EQ(json["[pattern_protocol_uid]"], "18446744069414584321");
    EXPECT_EQ(json["profile"][0]["[with_graph]"], 1);
    EXPECT_TRUE(json["profile"][0].contains(kUnknownFieldsKey));

    Pattern back;
    messageFromJson(json, back);
    EXPECT_EQ(back.SerializeAsString(), pattern.SerializeAsString());
}

TEST(MessageJson, GeneratedStoreSurvivesTheFixtureRoundTrip) {
    Store store = generateFixture({.persons = 2, .patterns = 3, .measurements = 3, .seed = 9});
    auto json = storeToJson(store);
    EXPECT_EQ(storeToJson(storeFromJson(json)), json);
}

TEST(MessageJson, FixtureThatDoesNotFitTheSchemaIsRejected) {
    auto fixture = nlohmann::json::parse(R"({"persons":[{"uid":"1","weight":80}]})");
    EXPECT_THROW(storeFromJson(fixture), std::runtime_error);
}

}  // namespace
}  // namespace palvex::emulator
