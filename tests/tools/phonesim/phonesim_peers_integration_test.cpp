// Independent clients read the demo phone from the simulator: gnokii over FBUS, M2BUS and AT,
// the gammu CLI over FBUS and AT. What they print must be what the phone description holds.
#include "phonesim_process.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace phonesim_test {
namespace {

using nlohmann::json;

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

bool installed(const std::string& program) {
    return !run("command -v " + program).empty();
}

json demoPhone() {
    std::ifstream in(shippedPhone("demo.json"));
    return json::parse(in, nullptr, true, true);
}

// A command, the texts its output must hold and those it must not.
struct Step {
    std::string arguments;
    std::vector<std::string> shown;
    std::vector<std::string> absent = {};
};

struct Peer {
    const char* name;     // test name
    const char* program;  // gnokii or gammu
    const char* package;  // the Debian package that has it
    const char* protocol; // the simulator's
    const char* configuration;
    std::vector<Step> (*steps)(const json& phone);
};

std::ostream& operator<<(std::ostream& out, const Peer& peer) {
    return out << peer.name;
}

std::string text(const json& j, const char* key) {
    return j.value(key, std::string());
}

std::vector<std::string> entryLines(const json& memory, int upTo, const char* nameForm,
                                    const char* numberForm) {
    std::vector<std::string> lines;
    for (const json& e : memory.at("entries")) {
        if (e.at("location").get<int>() > upTo) {
            continue;
        }
        char name[160];
        char number[160];
        std::snprintf(name, sizeof name, nameForm, e.at("location").get<int>(),
                      text(e, "name").c_str());
        std::snprintf(number, sizeof number, numberForm, text(e, "number").c_str());
        lines.insert(lines.end(), {name, number});
    }
    return lines;
}

enum class Link { Fbus, M2bus, At };

// gnokii 0.6.30's output forms.
std::vector<Step> gnokiiSteps(const json& phone, Link link) {
    const json& id = phone.at("identity");
    const json& memories = phone.at("memories");
    const json& centre = phone.at("smsCentres").at(0);
    const json& sms = phone.at("sms").at("messages");
    const std::string clock = text(phone, "clock"); // "2024-05-06 09:41:00"
    const std::string revision =
        link == Link::At ? text(id, "firmware")
                         : "SW " + text(id, "firmware") + ", HW " + text(id, "hardware");
    std::vector<Step> steps{
        {"--identify",
         {"IMEI         : " + text(id, "imei"), "Model        : " + text(id, "model"),
          "Revision     : " + revision}},
        {"--getphonebook SM 1 5",
         entryLines(memories.at("SM"), 5, "%d. Name: %s\n", "Number: %s\n")},
    };
    if (link == Link::M2bus) {
        return steps; // M2BUS costs a second per message
    }
    steps.push_back(
        {"--getdatetime",
         {"Date: " + clock.substr(0, 4) + "/" + clock.substr(5, 2) + "/" + clock.substr(8, 2)}});
    steps.push_back({"--getsmsc 1", {"SMS center number is " + text(centre, "number")}});
    steps.push_back({"--getphonebook ME 1 end",
                     entryLines(memories.at("ME"), 999, "%d. Name: %s\n", "Number: %s\n")});
    steps.push_back(
        {"--getsms SM 1 3",
         {"Sender: " + text(sms.at(0), "number") + " Msg Center: " + text(sms.at(0), "smsc"),
          text(sms.at(0), "text"), text(sms.at(1), "text"), text(sms.at(2), "text")}});
    if (link == Link::At) {
        // Over AT both clients number the call registers from 1, as the phone does.
        steps.push_back({"--getphonebook DC 1 3",
                         entryLines(memories.at("DC"), 3, "%d. Name: %s\n", "Number: %s\n")});
        return steps;
    }
    steps.push_back({"--getsmsc 1", {"No. 1: \"" + text(centre, "name") + "\""}});
    steps.push_back({"--netmonitor 1", {phone.at("netmonitor").at("1").get<std::string>()}});
    return steps;
}

std::vector<Step> gnokiiOnFbus(const json& phone) {
    return gnokiiSteps(phone, Link::Fbus);
}

std::vector<Step> gnokiiOnM2bus(const json& phone) {
    return gnokiiSteps(phone, Link::M2bus);
}

std::vector<Step> gnokiiOnAt(const json& phone) {
    return gnokiiSteps(phone, Link::At);
}

// "Mon May  6 09:41", as the gammu CLI prints the description's "2024-05-06 09:41:00".
std::string gammuDate(const std::string& clock) {
    std::tm tm{};
    std::sscanf(clock.c_str(), "%d-%d-%d %d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                &tm.tm_min);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const std::time_t t = timegm(&tm); // fills in the weekday
    gmtime_r(&t, &tm);
    char out[40];
    std::strftime(out, sizeof out, "%a %b %e %H:%M", &tm);
    return out;
}

// The gammu CLI's forms; on AT the phone has no test-mode messages, WAP or ringtones.
std::vector<Step> gammuSteps(const json& phone, bool nokiaBus) {
    const json& id = phone.at("identity");
    const json& sm = phone.at("memories").at("SM");
    const json& centre = phone.at("smsCentres").at(0);
    std::vector<std::string> identity{"Model                : 3330 (" + text(id, "model") + ")",
                                      "IMEI                 : " + text(id, "imei"),
                                      "Firmware             : " + text(id, "firmware")};
    if (nokiaBus) {
        identity.push_back("DSP ROM"); // the CLI's DCT3 info step
    }
    std::vector<std::string> names =
        entryLines(sm, 999, "Memory SM, Location %d\n", "General number       : \"%s\"\n");
    names.push_back("\"Ivan Petrov\"");
    std::vector<Step> steps{
        // First, while the clock still shows the minute it started at.
        {"getdatetime", {"Phone time is " + gammuDate(text(phone, "clock"))}},
        {"identify", identity},
        {"getallmemory SM", names, {"Location 3\n"}},
        {"getsmsc 1", {"Number               : \"" + text(centre, "number") + "\""}},
        {"getsecuritystatus", {"Nothing to enter."}},
    };
    if (!nokiaBus) {
        const json& sms = phone.at("sms").at("messages");
        steps.push_back({"getallsms", {text(sms.at(0), "text"), text(sms.at(2), "text")}});
        return steps;
    }
    const std::size_t used = sm.at("entries").size();
    const int size = sm.at("size").get<int>();
    char simLine[80];
    std::snprintf(simLine, sizeof simLine, "SIM phonebook        : %3zu used, %3zu free", used,
                  static_cast<std::size_t>(size) - used);
    const json& network = phone.at("network");
    steps.push_back({"monitor 1",
                     {simLine, "Network              : " + text(network, "code") + " (",
                      "LAC " + text(network, "lac") + ", CID " + text(network, "cell"),
                      "Battery level        : 100 percent", "Network level        : 75 percent"}});
    steps.push_back({"getringtone 1 /dev/stdout", {"Grand Waltz:d=4,o=5"}});
    steps.push_back({"nokianetmonitor 1", {phone.at("netmonitor").at("1").get<std::string>()}});
    const json& bookmark = phone.at("bookmarks").at(0);
    steps.push_back({"getwapbookmark 1",
                     {"Name                 : \"" + text(bookmark, "title") + "\"",
                      "Address              : \"" + text(bookmark, "address") + "\""}});
    return steps;
}

std::vector<Step> gammuOnFbus(const json& phone) {
    return gammuSteps(phone, true);
}

std::vector<Step> gammuOnAt(const json& phone) {
    return gammuSteps(phone, false);
}

const Peer kPeers[] = {
    {"GnokiiOverFbus", "gnokii", "gnokii-cli", "fbus",
     "[global]\nport = @DEVICE@\nmodel = 3310\nconnection = serial\n", gnokiiOnFbus},
    {"GnokiiOverM2bus", "gnokii", "gnokii-cli", "mbus",
     "[global]\nport = @DEVICE@\nmodel = 3310\nconnection = m2bus\n", gnokiiOnM2bus},
    {"GnokiiOverAt", "gnokii", "gnokii-cli", "at",
     "[global]\nport = @DEVICE@\nmodel = AT\nconnection = serial\n", gnokiiOnAt},
    {"GammuOverFbus", "gammu", "gammu", "fbus", "[gammu]\ndevice = @DEVICE@\nconnection = fbus\n",
     gammuOnFbus},
    {"GammuOverAt", "gammu", "gammu", "at", "[gammu]\ndevice = @DEVICE@\nconnection = at\n",
     gammuOnAt},
};

class Peers : public ::testing::TestWithParam<Peer> {};

// Runs each of the peer's steps against one simulator of the demo phone.
void readDemoPhone(const Peer& peer) {
    if (!installed(peer.program)) {
        GTEST_SKIP() << peer.program << " is not installed (Debian package " << peer.package << ")";
    }
    // One simulator for the whole table: these commands only read.
    TempDir dir;
    PhonesimProcess sim(
        {.phoneFile = shippedPhone("demo.json"), .protocol = peer.protocol, .recordFile = {}});
    std::string configuration = peer.configuration;
    configuration.replace(configuration.find("@DEVICE@"), 8, sim.slavePath());
    const auto file = dir.path() / "config";
    std::ofstream(file) << configuration;
    // gnokii keeps an error log under the cache folder: a throwaway one.
    const std::string command =
        "cd " + dir.path().string() + " && LC_ALL=C.UTF-8 XDG_CACHE_HOME=" + dir.path().string() +
        " " + peer.program + " " + (std::string(peer.program) == "gnokii" ? "--config " : "-c ") +
        file.string() + " ";

    for (const Step& step : peer.steps(demoPhone())) {
        const std::string out = run(command + step.arguments + " 2>&1");
        for (const std::string& expected : step.shown) {
            EXPECT_NE(out.find(expected), std::string::npos)
                << peer.program << " " << step.arguments << " does not show\n"
                << expected << "\nin\n"
                << out;
        }
        for (const std::string& wrong : step.absent) {
            EXPECT_EQ(out.find(wrong), std::string::npos)
                << peer.program << " " << step.arguments << " shows\n"
                << wrong << "\nin\n"
                << out;
        }
    }
}

TEST_P(Peers, PrintWhatThePhoneDescriptionHolds) {
    readDemoPhone(GetParam());
}

INSTANTIATE_TEST_SUITE_P(DemoPhone, Peers, ::testing::ValuesIn(kPeers),
                         [](const auto& info) { return std::string(info.param.name); });

// The organiser of the demo phone (alarm, profiles, calendar, logos, WAP settings) as its
// description writes it, where the peer's own driver reads it soundly.
std::vector<Step> gammuOrganiser(const json&) {
    return {
        {"getalarm", {"Date                 : Every day\nTime: 07:30\n"}},
        // libgammu 1.42 asks every profile's name with profile 1's number, so profile 3
        // ("Office") shows profile 1's default name for it: only its features and its mark as
        // the active profile are checked.
        {"getprofile 1 5",
         {"1. \"General\" (default name)\nKeypad tones         : Level 2\n"
          "Incoming call alert  : Ringing\nRingtone ID          : ID 18\n"
          "Ringtone volume      : Level 3\n",
          "2. \"Silent\" (default name)\nKeypad tones         : Off\n"
          "Incoming call alert  : Off\n",
          "\" (active) (default name)\nKeypad tones         : Level 1\n"
          "Incoming call alert  : Beep once\nRingtone ID          : ID 23\n"
          "Ringtone volume      : Level 1\nMessage alert tone   : Beep once\n"
          "Vibrating alert      : On\n",
          "4. \"Loud\" (default name)\nKeypad tones         : Level 3\n"
          "Incoming call alert  : Ascending\nRingtone ID          : ID 31\n"
          "Ringtone volume      : Level 5\n",
          "5. \"My style\" (default name)\n", "Screen saver timeout : 10 minutes\n"}},
        {"getallcalendar",
         {"Location             : 1\nNote type            : Meeting\n"
          "Start                : Tue May  7 09:30:00 2024\n"
          "Tone alarm           : Tue May  7 09:15:00 2024\n"
          "Text                 : \"Team meeting\"\n",
          "Location             : 2\n",
          "Start                : Tue May  7 18:00:00 2024\n"
          "Text                 : \"Call Mum\"\nPhone                : \"01632960481\"\n",
          "Location             : 3\nNote type            : Reminder (Date)\n"
          "Start                : Fri May 10 08:00:00 2024\n"
          "Text                 : \"Pay the rent\"\n",
          "Location             : 4\nNote type            : Birthday (Anniversary)\n"
          "Start                : Wed Jun 12 00:00:00 2024\n",
          "Text                 : \"Jo's birthday\"\n",
          "Location             : 5\nNote type            : Reminder (Date)\n"
          "Start                : Tue May 14 10:30:00 2024\n"
          "Tone alarm           : Tue May 14 09:30:00 2024\n"
          "Text                 : \"Dentist at 10:30\"\n"},
         {"Location             : 6\n"}},
        // Rows 1, 18 and 36 of the picture.
        {"getbitmap STARTUP",
         {"############################################################################"
          "########\n#                                                                    "
          "              #\n",
          "\n#                       ###      #####         #####      ###                "
          "      #\n",
          "\n#                         ###        ###########        ###                  "
          "      #\n"}},
        // libgammu decodes the welcome note from its length byte on: a stray first character,
        // and the last one lost.
        {"getbitmap TEXT", {"Welcome note text is \""}, {"Welcome Sam"}},
        {"getbitmap TEXT", {"Welcome Sa"}},
        // Its network code is lost in libgammu's reader (the picture decoder clears it), so
        // only the picture is checked here; gnokii shows the code.
        {"getbitmap OPERATOR",
         {"       ##      ##  ##      ##  ##      ##  ##########  ##########       \n",
          "       ##      ##  ####        ##  ##  ##  ########        ##           \n",
          "         ######    ##      ##  ##      ##  ##########      ##           \n"},
         {"No operator logo"}},
        {"getwapsettings 1 2",
         {"1. Home WAP (active)\nHomepage             : \"http://wap.homenet.example\"\n"
          "Connection type      : Temporary\nConnection security  : Off\n",
          "Bearer               : Data (CSD) (active)\n"
          "Dial-up number       : \"+447973100973\"\nIP address           : \"192.168.71.35\"\n",
          "Authentication type  : Normal\nData call type       : Analogue\n"
          "Data call speed      : 9600\nUser name            : \"wap\"\n"
          "Password             : \"wap\"\n",
          "Bearer               : SMS\nServer number        : \"+447973100975\"\n"
          "Service number       : \"+447973100974\"\n",
          "Service code         : \"141\"\nAddress type         : Service number\n"
          "Service number       : *141#\n",
          "2. Work portal\nHomepage             : \"http://wap.work.example/start\"\n"
          "Connection type      : Continuous\nConnection security  : On\n",
          "Dial-up number       : \"+447700900888\"\nIP address           : \"10.20.30.40\"\n",
          "Authentication type  : Secure\nData call type       : ISDN\n"
          "Data call speed      : 14400\nUser name            : \"alice\"\n"
          "Password             : \"s3cret\"\n",
          "Bearer               : SMS (active)\nServer number        : \"+447700900890\"\n"
          "Service number       : \"+447700900889\"\n",
          "Service code         : \"*142#\"\nAddress type         : IP address\n"
          "IP address           : 10.20.30.41\n"}},
    };
}

std::vector<Step> gnokiiOrganiser(const json&) {
    return {
        {"--getalarm", {"Alarm: on\nTime: 07:30\n"}},
        // gnokii numbers the profiles from 0 and asks each name with its own number. It reads
        // the features in the 6110 layout and gives default names from the 6110's list, so
        // only the names the phone sends are checked.
        {"--getprofile",
         {"0. \"General\"\n", "1. \"Silent\"\n", "2. \"Office\"\n (name defined)\n"}},
        // gnokii takes the first byte of every note's text for a character set (33xx phones
        // send one with reminders only), so of the other notes the text from its second
        // character on is checked.
        {"--getcalendarnote 1 end",
         {"1 (1). Type: Meeting\n   Start date: 2024-05-07\n   Start time: 09:30:00\n"
          "   Alarm date: 2024-05-07\n   Alarm time: 09:15:00\n",
          "am meeting\n", "2 (2). Type: Call\n   Start date: 2024-05-07\n   Start time: 18:00:00\n",
          "all Mum\n   Phone: 01632960481\n",
          "3 (3). Type: Reminder\n   Start date: 2024-05-10\n   Start time: 08:00:00\n"
          "   Repeat: Never\n   Text: Pay the rent\n",
          "4 (4). Type: Birthday\n   Start date: 2024-06-12\n", "   Alarm time: 20:00:00\n",
          "o's birthday\n",
          "5 (5). Type: Reminder\n   Start date: 2024-05-14\n   Start time: 10:30:00\n"
          "   Alarm date: 2024-05-14\n   Alarm time: 09:30:00\n",
          "   Text: Dentist at 10:30\n"},
         {"6 (6)."}},
        {"--getlogo op op.nol",
         {"       ##      ##  ####        ##  ##  ##  ########        ##           \n",
          "Operator logo for 234 15 "}},
        {"--getlogo startup startup.nlm",
         {"\n#                         ###        ###########        ###                  "
          "      #\n",
          "Startup logo got successfully"}},
        {"--getlogo text", {"Welcome note currently set to \"Welcome Sam\""}},
    };
}

const Peer kOrganiserPeers[] = {
    {"GnokiiOverFbus", "gnokii", "gnokii-cli", "fbus",
     "[global]\nport = @DEVICE@\nmodel = 3310\nconnection = serial\n", gnokiiOrganiser},
    {"GammuOverFbus", "gammu", "gammu", "fbus", "[gammu]\ndevice = @DEVICE@\nconnection = fbus\n",
     gammuOrganiser},
};

class OrganiserPeers : public ::testing::TestWithParam<Peer> {};

TEST_P(OrganiserPeers, ReadTheOrganiserTheDescriptionHolds) {
    readDemoPhone(GetParam());
}

INSTANTIATE_TEST_SUITE_P(DemoPhone, OrganiserPeers, ::testing::ValuesIn(kOrganiserPeers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace phonesim_test

namespace phonesim_test {
namespace {

// The gammu CLI's output for each command on the shipped modem (with `patch` over it).
struct ModemRun {
    explicit ModemRun(const json& patch)
        : sim({.phoneFile = writePhoneVariant(dir.path(), "modem.json", patch),
               .protocol = "at",
               .recordFile = {}}) {
        std::ofstream(dir.path() / "gammurc")
            << "[gammu]\ndevice = " << sim.slavePath() << "\nconnection = at\n";
    }
    std::string gammu(const std::string& arguments) {
        return run("cd " + dir.path().string() + " && gammu -c " +
                   (dir.path() / "gammurc").string() + " " + arguments + " 2>&1");
    }
    TempDir dir;
    PhonesimProcess sim;
};

json shippedModem() {
    std::ifstream in(shippedPhone("modem.json"));
    return json::parse(in, nullptr, true, true);
}

} // namespace

// The modem's model string is one libgammu's phone table does not name, so the library applies
// no quirk of another device to it: a table entry's "+CPIN without OK" would make every security
// question wait for its timeout.
TEST(ModemPeers, GammuReadsTheSecurityStatusAndMonitorsTheModem) {
    if (!installed("gammu")) {
        GTEST_SKIP() << "gammu is not installed (Debian package gammu)";
    }
    const json modem = shippedModem();
    ModemRun run(json::object());
    const std::string identify = run.gammu("identify");
    EXPECT_NE(identify.find("Model                : unknown (MULTIBAND  G850  1900)"),
              std::string::npos)
        << identify;
    EXPECT_EQ(run.gammu("getsecuritystatus"), "Nothing to enter.\n");

    const std::string monitor = run.gammu("monitor 1");
    const json& sm = modem.at("memories").at("SM");
    char simLine[80];
    std::snprintf(simLine, sizeof simLine, "SIM phonebook        : %3zu used, %3zu free",
                  sm.at("entries").size(),
                  sm.at("size").get<std::size_t>() - sm.at("entries").size());
    for (const std::string& shown :
         {std::string(simLine), std::string("Own numbers          :   1 used,   0 free"),
          "SIM SMS status       : " + std::to_string(modem.at("sms").at("messages").size()) +
              " used"}) {
        EXPECT_NE(monitor.find(shown), std::string::npos) << shown << "\nin\n" << monitor;
    }
    EXPECT_EQ(monitor.find("timeout"), std::string::npos) << monitor;
}

// A SIM that waits for its PIN: the status says so, the data stays closed until the right PIN,
// and a wrong one is refused.
TEST(ModemPeers, GammuEntersTheSimsPin) {
    if (!installed("gammu")) {
        GTEST_SKIP() << "gammu is not installed (Debian package gammu)";
    }
    ModemRun run({{"securityStatus", "pin"}, {"pin", "1234"}});
    EXPECT_EQ(run.gammu("getsecuritystatus"), "Waiting for PIN.\n");
    EXPECT_NE(run.gammu("getallmemory SM").find("Security error. Maybe no PIN?"),
              std::string::npos);
    EXPECT_NE(run.gammu("entersecuritycode PIN 4321").find("Security error. Maybe no PIN?"),
              std::string::npos);
    EXPECT_EQ(run.gammu("getsecuritystatus"), "Waiting for PIN.\n");
    EXPECT_EQ(run.gammu("entersecuritycode PIN 1234"), "");
    EXPECT_EQ(run.gammu("getsecuritystatus"), "Nothing to enter.\n");
    EXPECT_NE(run.gammu("getallmemory SM").find("Name                 : \"Depot gate\""),
              std::string::npos);
}

} // namespace phonesim_test
