/*
 * Tests the person handlers through HandlerHarness: put, get, list and delete requests go in as
 * payload bytes, and the tests check the answer codes and bodies. Each test builds its own harness
 * over the default store, so nothing put in one test is seen by another. The round-trip test
 * converts names with TextCodec before sending, because the handlers receive names in the device's
 * code page. It then compares the bytes read back with exactly the bytes sent.
 */
#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include "HandlerHarness.h"

namespace palvex::emulator {
namespace {

// Builds a person with a fixed non-ASCII first name and one property set for each given uid, in
// the given order; an empty list gives a person without property sets.
Person personWithProperties(uint64_t uid, std::initializer_list<uint64_t> propertyUids) {
    Person person;
    person.set_uid(uid);
    person.set_fname("Åse");
    for (uint64_t propertyUid : propertyUids) {
        person.add_properties()->set_uid(propertyUid);
    }
    return person;
}

// A person written by newer PC software carries fields this schema does not know, in the
// person and in a property set; the device must give back exactly the bytes it got, with
// the names in the device's code page.
TEST(PersonHandlers, PutThenGetGivesBackTheSameBytesUnknownFieldsIncluded) {
    Person person = personWithProperties(0x6700000012345678, {0x6700000000000001});
    person.set_lname("Müller");
    person.SetExtension(personal_id, "38001010000");
    // Field 900 here and field 500 below are kept only as unknown fields, so they come back only
    // if the handlers store the received bytes as they are.
    person.GetReflection()->MutableUnknownFields(&person)->AddLengthDelimited(900, "future");
    auto* properties = person.mutable_properties(0);
    properties->GetReflection()->MutableUnknownFields(properties)->AddVarint(500, 42);
    TextCodec codec;
    // The conversion works on a copy so that person keeps its UTF-8 names; only the converted
    // bytes are sent and expected back.
    Person onWire = person;
    codec.messageToDevice(onWire);
    const std::string sent = onWire.SerializeAsString();
    ASSERT_NE(sent.find("M\xFCller"), std::string::npos) << "names travel in windows-1252";

    HandlerHarness device;
    ASSERT_EQ(device.send(FrameType::CmdPutPerson, sent).code, kAccepted);
    // sendValue packs the uid as eight bytes, lowest first, which is the form the get handler
    // reads its uid in.
    Answer got = device.sendValue(FrameType::CmdGetPerson, person.uid());

    ASSERT_EQ(got.code, kAccepted);
    EXPECT_EQ(got.body, sent);
}

TEST(PersonHandlers, PutReplacesByUidAndListNamesTheLastPropertySet) {
    HandlerHarness device;
    device.send(FrameType::CmdPutPerson, personWithProperties(10, {100}));
    device.send(FrameType::CmdPutPerson, personWithProperties(20, {200}));
    // Putting uid 10 again replaces its entry instead of adding a third, and the list below still
    // has it first, ahead of 20.
    device.send(FrameType::CmdPutPerson, personWithProperties(10, {100, 101}));

    Answer list = device.send(FrameType::CmdGetPersonList);
    PersonList persons;
    ASSERT_TRUE(persons.ParseFromString(list.body));
    ASSERT_EQ(persons.person_size(), 2);
    EXPECT_EQ(persons.person(0).uid(), 10u);
    // lastproperties names the last property set of the replacing put, 101, not the 100 of the
    // first put.
    EXPECT_EQ(persons.person(0).lastproperties(), 101u);
    EXPECT_EQ(persons.person(1).uid(), 20u);
}

TEST(PersonHandlers, UnknownUidIsRefusedAndDeleteRemoves) {
    HandlerHarness device;
    device.send(FrameType::CmdPutPerson, personWithProperties(10, {}));

    // Uid 11 was never put, so both get and delete are refused, and the refused delete leaves uid
    // 10 in place for the delete that follows.
    EXPECT_EQ(device.sendValue(FrameType::CmdGetPerson, 11).code, kRefused);
    EXPECT_EQ(device.sendValue(FrameType::CmdDeletePerson, 11).code, kRefused);
    EXPECT_EQ(device.sendValue(FrameType::CmdDeletePerson, 10).code, kAccepted);
    EXPECT_EQ(device.sendValue(FrameType::CmdGetPerson, 10).code, kRefused);
    EXPECT_TRUE(device.store().persons.empty());
}

}  // namespace
}  // namespace palvex::emulator
