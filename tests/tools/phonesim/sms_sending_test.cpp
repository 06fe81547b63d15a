// The simulated phone sending messages: AT+CMGS's prompt and PDU on the AT line, and the
// standard PDU rebuilt from the Nokia send frame.
#include "at_session.h"
#include "sms_saving.h"
#include "sms_sending.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using phonesim::AtPhone;
using phonesim::AtSession;
using Clock = std::chrono::steady_clock;

// No SMSC address, then an SMS-SUBMIT of "hello" to +44770090012: 19 octets.
constexpr const char* kPdu = "0011000B914477000910F20000FF05E8329BFD06";

struct Line {
    explicit Line(const std::string& faults = "{}", const std::string& more = "")
        : path(std::filesystem::temp_directory_path() /
               ("sms_sending_test." + std::to_string(getpid()) + ".jsonl")),
          record(path.string()),
          phone(phonesim::parsePhoneDescription(R"({"identity": {"model": "NHM-6"}, )" + more +
                                                R"("faults": )" + faults + "}"),
                record),
          session(phone, record) {}
    ~Line() { std::filesystem::remove(path); }

    std::string type(const std::string& bytes) {
        session.receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, now);
        const auto out = session.takeDue(now);
        return std::string(out.begin(), out.end());
    }

    // The record's lines of event.
    std::vector<nlohmann::json> events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string text; std::getline(in, text);) {
            const auto j = nlohmann::json::parse(text);
            if (j.at("event") == event)
                out.push_back(j);
        }
        return out;
    }

    std::filesystem::path path;
    phonesim::RecordLog record;
    AtPhone phone;
    AtSession session;
    Clock::time_point now = Clock::now();
};

TEST(AtSending, ThePromptTakesThePduUpToCtrlZAndAnswersTheReference) {
    Line line;
    EXPECT_EQ(line.type("AT+CMGS=19\r"), "AT+CMGS=19\r\r\n> ");
    EXPECT_EQ(line.type(std::string(kPdu, 20)), "") << "nothing before Ctrl-Z";
    EXPECT_EQ(line.type(std::string(kPdu + 20) + "\x1A"),
              std::string(kPdu) + "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CMGS=19\r"), "AT+CMGS=19\r\r\n> ");
    EXPECT_EQ(line.type(std::string(kPdu) + "\x1A"),
              std::string(kPdu) + "\r\n+CMGS: 2\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT\r"), "AT\r\r\nOK\r\n") << "commands again after the PDU";
    const auto sent = line.events("sms-send");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("pdu"), "00 11 00 0B 91 44 77 00 09 10 F2 00 00 FF 05 E8 32 9B FD 06");
    EXPECT_EQ(sent[0].at("reference"), 1);
    EXPECT_EQ(sent[1].at("reference"), 2);
}

TEST(AtSending, WhatIsNotSent) {
    struct Case {
        const char* name;
        const char* faults;
        std::string command;
        std::string pdu;
        std::string answer;
    };
    const Case cases[] = {
        {"a PDU longer than announced", "{}", "AT+CMGS=18\r", std::string(kPdu) + "\x1A",
         std::string(kPdu) + "\r\n+CMS ERROR: 304\r\n"},
        {"no hex", "{}", "AT+CMGS=19\r", "hello\x1A", "hello\r\n+CMS ERROR: 304\r\n"},
        {"a phone that refuses sending", R"({"refuseSend": true})", "AT+CMGS=19\r",
         std::string(kPdu) + "\x1A", std::string(kPdu) + "\r\n+CMS ERROR: 38\r\n"},
    };
    for (const Case& c : cases) {
        Line line(c.faults);
        EXPECT_EQ(line.type(c.command), c.command + "\r\n> ") << c.name;
        EXPECT_EQ(line.type(c.pdu), c.answer) << c.name;
        EXPECT_TRUE(line.events("sms-send").empty()) << c.name;
        EXPECT_EQ(line.events("sms-send-refused").size(), 1u) << c.name;
    }
    Line line;
    EXPECT_EQ(line.type("AT+CMGS=0\r"), "AT+CMGS=0\r\r\n+CMS ERROR: 304\r\n") << "no prompt";
    EXPECT_EQ(line.type("AT+CMGS=19\r"), "AT+CMGS=19\r\r\n> ");
    EXPECT_EQ(line.type(std::string(kPdu, 10) + "\x1B\rAT\r"), "AT\r\r\nOK\r\n")
        << "ESC leaves the prompt and sends nothing";
    EXPECT_TRUE(line.events("sms-send").empty());
}

TEST(NokiaSubmit, TheFrameFieldsBecomeTheStandardPdu) {
    // The N6110 layout as libgammu fills it: SMSC address in 12 octets, first octet 0x11,
    // reference, PID, DCS, UDL 5, the destination in 12 octets, validity at 29, data at 36.
    std::vector<std::uint8_t> fields = {
        0x07, 0x91, 0x44, 0x97, 0x85, 0x78, 0x89, 0x97, 0,    0,    0,    0,    0x11, 0x00,
        0x00, 0x00, 0x05, 0x0B, 0x91, 0x44, 0x77, 0x00, 0x09, 0x10, 0xF2, 0,    0,    0,
        0,    0xA7, 0,    0,    0,    0,    0,    0,    0xE8, 0x32, 0x9B, 0xFD, 0x06};
    const auto pdu = phonesim::pduOfNokiaSubmit(fields);
    ASSERT_TRUE(pdu.has_value());
    EXPECT_EQ(phonesim::toHex(*pdu), "07 91 44 97 85 78 89 97 11 00 0B 91 44 77 00 09 10 F2 00 00 "
                                     "A7 05 E8 32 9B FD 06");
    fields.resize(fields.size() - 1);
    EXPECT_FALSE(phonesim::pduOfNokiaSubmit(fields).has_value()) << "user data cut short";
}

// A SIM with room for two messages, the first location taken.
constexpr const char* kTwoLocations =
    R"("sms": {"size": 2, "messages": [{"location": 1, "kind": "deliver", "text": "x",
       "number": "+441"}]}, )";

TEST(AtSaving, ThePromptTakesThePduAndTheSavedMessageIsServedByTheReads) {
    Line line("{}", kTwoLocations);
    EXPECT_EQ(line.type("AT+CMGW=19,3\r"), "AT+CMGW=19,3\r\r\n> ");
    EXPECT_EQ(line.type(std::string(kPdu) + "\x1A"),
              std::string(kPdu) + "\r\n+CMGW: 2\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CMGR=2\r"),
              "AT+CMGR=2\r\r\n+CMGR: 3,,19\r\n" + std::string(kPdu) + "\r\n\r\nOK\r\n");
    const auto saved = line.events("sms-save");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("location"), 2);
    EXPECT_EQ(saved[0].at("store"), "SM");
    EXPECT_TRUE(line.events("sms-send").empty()) << "a saved message is not sent";
    EXPECT_EQ(line.type("AT+CMGW=19\r"), "AT+CMGW=19\r\r\n> ");
    EXPECT_EQ(line.type(std::string(kPdu) + "\x1A"), std::string(kPdu) + "\r\n+CMS ERROR: 322\r\n")
        << "the store is full";
}

TEST(AtSaving, WhatIsNotSaved) {
    struct Case {
        const char* name;
        const char* faults;
        std::string command;
        std::string pdu;
        std::string answer;
    };
    const Case cases[] = {
        {"a PDU longer than announced", "{}", "AT+CMGW=18\r", std::string(kPdu) + "\x1A",
         std::string(kPdu) + "\r\n+CMS ERROR: 304\r\n"},
        {"a full memory", R"({"refuseWrites": "memory-full"})", "AT+CMGW=19\r",
         std::string(kPdu) + "\x1A", std::string(kPdu) + "\r\n+CMS ERROR: 322\r\n"},
        {"a locked SIM", R"({"refuseWrites": "sim-locked"})", "AT+CMGW=19,2\r",
         std::string(kPdu) + "\x1A", std::string(kPdu) + "\r\n+CMS ERROR: 311\r\n"},
        {"a status report", "{}", "AT+CMGW=2\r", "000600\x1A", "000600\r\n+CMS ERROR: 304\r\n"},
    };
    for (const Case& c : cases) {
        Line line(c.faults, kTwoLocations);
        EXPECT_EQ(line.type(c.command), c.command + "\r\n> ") << c.name;
        EXPECT_EQ(line.type(c.pdu), c.answer) << c.name;
        EXPECT_TRUE(line.events("sms-save").empty()) << c.name;
        EXPECT_EQ(line.events("sms-save-refused").size(), 1u) << c.name;
    }
    Line line("{}", kTwoLocations);
    EXPECT_EQ(line.type("AT+CMGW=19,4\r"), "AT+CMGW=19,4\r\r\n+CMS ERROR: 304\r\n")
        << "no such <stat>";
}

TEST(NokiaDeliver, TheSaveFrameBecomesTheStandardPduAndItsMessage) {
    // The DCT3 deliver layout: SMSC address in 12 octets, first octet, PID, DCS, UDL 5, the
    // sender in 12 octets, the time stamp at 28, data at 35.
    std::vector<std::uint8_t> frame = {0x07, 0x91, 0x44, 0x97, 0x85, 0x78, 0x89, 0x97, 0,    0,
                                       0,    0,    0x04, 0x00, 0x00, 0x05, 0x0B, 0x91, 0x44, 0x77,
                                       0x00, 0x09, 0x10, 0xF2, 0,    0,    0,    0,    0x42, 0x50,
                                       0x60, 0x80, 0x21, 0x03, 0x40, 0xE8, 0x32, 0x9B, 0xFD, 0x06};
    const auto pdu = phonesim::pduOfNokiaDeliver(frame);
    ASSERT_TRUE(pdu.has_value());
    EXPECT_EQ(phonesim::toHex(*pdu), "07 91 44 97 85 78 89 97 04 0B 91 44 77 00 09 10 F2 00 00 "
                                     "42 50 60 80 21 03 40 05 E8 32 9B FD 06");
    const auto message = phonesim::decodeSmsPdu(*pdu);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->kind, phonesim::SmsKind::Deliver);
    EXPECT_EQ(message->text, "hello");
    EXPECT_EQ(message->number, "+44770090012");
    EXPECT_EQ(message->smsc, "+447958879879");
    EXPECT_EQ(message->timestamp.year, 2024);
    EXPECT_EQ(message->timestamp.day, 6);
    EXPECT_EQ(message->timestamp.minute, 12);
    EXPECT_EQ(message->timestamp.timezoneQuarters, 4);
    frame.resize(frame.size() - 1);
    EXPECT_FALSE(phonesim::pduOfNokiaDeliver(frame).has_value()) << "user data cut short";
}

} // namespace
