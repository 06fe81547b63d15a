// The built telvane-cli against telvane-phonesim's AT phone through libgammu's AT connection
// types: every reader an AT phone serves, the features that need a Nokia bus, the clock set.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <ctime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

struct AtPhone {
    explicit AtPhone(const std::string& phone = "demo.json")
        : sim{{.phoneFile = phonesim_test::shippedPhone(phone),
               .protocol = "at",
               .recordFile = dir.path() / "record"}} {}

    CliResult Run(const std::string& connection, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", connection});
        return RunBinary(args, config, work);
    }

    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& r : sim.records())
            if (r.at("event") == "at-command")
                out.push_back(r.at("command"));
        return out;
    }

    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
};

struct Reading {
    const char* connection;
    const char* node;
    const char* out; // the whole list as printed
    const char* err; // the message boxes' texts
    int code;
};

// What the demo phone gives over AT. Call registers end at their used count. WAP bookmarks have
// no AT command.
const Reading kReadings[] = {
    {"at", "Information",
     "Parameter\tValue\nModel\tNokia3330 (NHM-6)\nFirmware\t04.50\nIMEI\t350612204175382\n"
     "Signal strength\t-67 dBm (69 percent)\nBattery\t100 percent (powered from battery)\n"
     "Network\tVodafone UK (234 15)\n",
     "", 0},
    {"at19200", "Own", "Number\tLocation\tName\tPhone\n1\tOwn\tMy number\t+447700900999\n", "", 0},
    {"at115200", "SIM",
     "Number\tLocation\tName\tPhone\n"
     "1\tSIM\tAlice Brown\t+447700900101\n"
     "2\tSIM\tBob Carter\t+447700900202\n"
     "4\tSIM\tChloe Davis\t07700900303\n"
     "5\tSIM\tDan Evans\t+447700900404\n"
     "8\tSIM\tEmma Fox\t+447700900505\n"
     "11\tSIM\tGym\t01632960877\n"
     "15\tSIM\tHotel Astoria\t+390612345678\n"
     "23\tSIM\tIvan Petrov\t+74951234567\n"
     "24\tSIM\tJo\t07700900606\n",
     "", 0},
    {"at", "Phone Memory",
     "Number\tLocation\tName\tPhone\n"
     "1\tPhone Memory\tMum\t01632960481\n"
     "2\tPhone Memory\tDad mobile\t+447700900417\n"
     "3\tPhone Memory\tDentist\t01632960733\n"
     "5\tPhone Memory\tZo\xC3\xAB M\xC3\xBCller\t+4930901820\n"
     "6\tPhone Memory\tTaxi Rank\t01632960999\n"
     "9\tPhone Memory\tWork desk\t02079460123\n"
     "12\tPhone Memory\tPizza Roma\t01632960055\n"
     "40\tPhone Memory\tVoicemail\t901\n",
     "", 0},
    {"at", "Missing",
     "Number\tLocation\tName\tPhone\tDate and time\n"
     "1\tMissing\t\t01632960123\tMon May  6 09:05:55 2024\n"
     "2\tMissing\tDentist\t01632960733\tThu May  2 10:30:00 2024\n"
     "3\tMissing\tEmma Fox\t+447700900505\tTue Apr 30 21:17:48 2024\n",
     "", 0},
    {"at", "SMSC Settings",
     "Item\tSet Name\tNumber\tDefault Number\tFormat\tValidity\n"
     "1\t1\t+447958879879\t\tText\tMaximum time\n",
     "", 0},
    // A read that failed before any row prints no list.
    {"at", "Bookmarks", "", "Function not supported by phone.\n\n", 1},
};

} // namespace

TEST(CliOnAtPhone, ReadsWhatAnAtPhoneServes) {
    AtPhone phone; // one simulator for the table: reads do not change the phone
    for (const Reading& reading : kReadings) {
        SCOPED_TRACE(std::string(reading.connection) + " " + reading.node);
        const CliResult result = phone.Run(reading.connection, {"get", reading.node});
        EXPECT_EQ(result.out, reading.out);
        EXPECT_EQ(result.err, reading.err);
        EXPECT_EQ(result.code, reading.code);
    }

    const CliResult sms = phone.Run("at", {"get", "SMS Messages"});
    EXPECT_EQ(sms.code, 0) << sms.err;
    EXPECT_THAT(sms.out,
                StartsWith("Item\tFolder\tCoding\tStatus\tRemote Number\tSent Date\tSMSC Number\t"
                           "SMSC Response\tDelivery Status\tDetails\tText\n"
                           "1\tInbox\tDefault GSM alphabet\tUnRead\t+447700900101\t"
                           "Mon May  6 08:30:12 2024 +0100\t+447958879879\t\t\t\t"
                           "Running 10 min late, save me a seat!\n"));
    EXPECT_THAT(sms.out, HasSubstr("\n11\tOutbox\tDefault GSM alphabet\tUnSent\t07700900606\t\t"
                                   "\t\t\t\tHappy birthday Jo!\n"));
    EXPECT_THAT(sms.out, HasSubstr("\n14\tInbox\t\tRead\t+447700900202\t"
                                   "Sun May  5 22:10:00 2024 +0100\t+447958879879\t"
                                   "Sun May  5 22:15:30 2024 +0100\tPending\t"
                                   "Temporary error, SME busy\t\n"));
    const auto commands = phone.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+CMGL=4"), commands.end())
        << "the list is read in PDU mode";

    const CliResult clock = phone.Run("at", {"get", "Date Time"});
    EXPECT_EQ(clock.code, 0) << clock.err;
    EXPECT_THAT(clock.out, StartsWith("Date Time\nMon May  6 09:4"));
}

TEST(CliOnAtPhone, NetmonitorAndSelfTestsNeedANokiaBus) {
    AtPhone phone;
    const CliResult netmonitor = phone.Run("at", {"netmonitor", "1"});
    EXPECT_EQ(netmonitor.err, "Can't do it with current phone protocol\n\n");
    EXPECT_THAT(netmonitor.out, IsEmpty());
    EXPECT_EQ(netmonitor.code, 1);

    // The self tests end without a word, as the check does for them.
    const CliResult tests = phone.Run("at", {"selftest", "--yes"});
    EXPECT_THAT(tests.out, IsEmpty());
    EXPECT_THAT(tests.err, IsEmpty());

    for (const std::string& command : phone.Commands()) {
        EXPECT_THAT(command, ::testing::Not(HasSubstr("AT+CPBR"))) << "only the connects";
        EXPECT_THAT(command, ::testing::Not(HasSubstr("AT+CCLK")));
    }
    EXPECT_EQ(phone.Run("at", {"get", "Own"}).code, 0) << "the phone answers as before";
}

TEST(CliOnAtPhone, SetsTheClockFromTheComputersClock) {
    AtPhone phone("modem.json");
    const std::time_t before = std::time(nullptr);
    const CliResult set = phone.Run("at", {"set-clock"});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(set.code, 0) << set.err;

    std::vector<std::string> values;
    for (const auto& r : phone.sim.records())
        if (r.at("event") == "set-datetime")
            values.push_back(r.at("value"));
    ASSERT_EQ(values.size(), 1u);
    std::vector<std::string> allowed;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        allowed.push_back(text);
    }
    EXPECT_THAT(allowed, ::testing::Contains(values[0])) << "seconds included over AT";

    const CliResult read = phone.Run("at", {"get", "Date Time"});
    EXPECT_EQ(read.code, 0) << read.err;
    std::tm local{};
    localtime_r(&after, &local);
    char year[8];
    std::strftime(year, sizeof year, "%Y", &local);
    EXPECT_THAT(read.out, HasSubstr(year)) << "the phone keeps the time it was given";
}

namespace {

// A phone description variant served on its own simulator, read with one connection type.
struct VariantPhone {
    VariantPhone(const std::string& base, const nlohmann::json& patch, const std::string& protocol)
        : sim{{.phoneFile = phonesim_test::writePhoneVariant(dir.path(), base, patch),
               .protocol = protocol,
               .recordFile = dir.path() / "record"}} {}

    CliResult Run(const std::string& connection, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", connection});
        return RunBinary(args, config, work);
    }
    std::vector<std::string> Commands(const std::string& start) const {
        std::vector<std::string> out;
        for (const auto& r : sim.records())
            if (r.at("event") == "at-command" &&
                r.at("command").get<std::string>().rfind(start, 0) == 0)
                out.push_back(r.at("command"));
        return out;
    }

    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
};

} // namespace

TEST(CliOnAtPhone, ASparseMemoryIsReadInRangesWithTheSameRows) {
    const nlohmann::json entries = nlohmann::json::array({
        {{"location", 3}, {"name", "Gate"}, {"number", "+447700900141"}},
        {{"location", 4}, {"name", "Desk"}, {"number", "03069990123"}},
        {{"location", 31}, {"name", "Yard"}, {"number", "+447700900147"}},
        {{"location", 60}, {"name", "Last"}, {"number", "+447700900160"}},
    });
    VariantPhone phone("modem.json", {{"memories", {{"SM", {{"size", 60}, {"entries", entries}}}}}},
                       "at");
    const CliResult result = phone.Run("at", {"get", "SIM"});
    EXPECT_EQ(result.out, "Number\tLocation\tName\tPhone\n"
                          "3\tSIM\tGate\t+447700900141\n"
                          "4\tSIM\tDesk\t03069990123\n"
                          "31\tSIM\tYard\t+447700900147\n"
                          "60\tSIM\tLast\t+447700900160\n");
    EXPECT_THAT(result.err, IsEmpty());
    EXPECT_EQ(result.code, 0);

    std::vector<std::string> reads;
    for (const std::string& command : phone.Commands("AT+CPBR="))
        if (command != "AT+CPBR=?")
            reads.push_back(command);
    EXPECT_THAT(reads, ::testing::Contains(HasSubstr(","))) << "ranges of locations";
    EXPECT_LT(reads.size(), 20u) << "not one command per location";
    EXPECT_THAT(reads.back(), ::testing::EndsWith(",60")) << "the range that holds the last";
}

TEST(CliInformation, TheStateRowsFollowTheIdentificationOnBothProtocols) {
    struct Row {
        const char* base;
        const char* protocol;
        nlohmann::json patch;
        const char* tail; // the list from the IMEI on
    };
    const Row rows[] = {
        {"modem.json", "at", nlohmann::json::object(),
         "IMEI\t354043045217760\nSIM IMSI\t234159876543210\n"
         "Signal strength\t-67 dBm (69 percent)\n"
         "Battery\t100 percent (battery connected, but not powered from battery)\n"
         "Network\tVodafone UK (234 15)\n"},
        {"modem.json",
         "at",
         {{"identity", {{"imsi", nullptr}}},
          {"status", {{"signal", 0}, {"battery", 1}, {"charging", false}}},
          {"network", {{"state", "roaming"}, {"code", "262 01"}, {"name", nullptr}}}},
         "IMEI\t354043045217760\nSignal strength\t-113 dBm (0 percent)\n"
         "Battery\t25 percent (powered from battery)\nNetwork\tTelekom (262 01), roaming\n"},
        {"modem.json",
         "at",
         {{"network", {{"state", "searching"}}}},
         "Battery\t100 percent (battery connected, but not powered from battery)\n"},
        {"demo.json", "fbus", nlohmann::json::object(),
         "Product code\t0504365\nSignal strength\t75 percent\n"
         "Battery\t100 percent (powered from battery)\nNetwork\tVodafone UK (234 15)\n"},
        {"demo.json",
         "fbus",
         {{"network", {{"state", "none"}}}},
         "Product code\t0504365\nSignal strength\t75 percent\n"
         "Battery\t100 percent (powered from battery)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.base) + " over " + row.protocol + " " + row.patch.dump());
        VariantPhone phone(row.base, row.patch, row.protocol);
        const CliResult result = phone.Run(row.protocol, {"get", "Information"});
        EXPECT_THAT(result.out, ::testing::StartsWith("Parameter\tValue\nModel\t"));
        EXPECT_THAT(result.out, ::testing::EndsWith(row.tail));
        EXPECT_THAT(result.err, IsEmpty());
        EXPECT_EQ(result.code, 0);
    }
}
