// Every refusal of telvane-cli's writes (entry add, set and delete, send-sms, restore), run against
// telvane-phonesim over FBUS (the phone's own refusals over AT too): the message, the exit status,
// and a phone's record without a write. What the program refuses by itself it refuses before it
// connects.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using nlohmann::json;

namespace {
// How far a refused command got with the phone.
enum class Reach {
    Never,    // the record holds nothing: the phone was not connected to
    Connected // connected, and refused by the phone (or on what the phone holds)
};

struct Row {
    const char* name;
    std::vector<std::string> args; // {FOLDER} stands for the row group's folder of fixtures
    std::string err;               // stderr exactly, {FOLDER} as in args
    std::string out;               // stdout exactly
    int code;
    Reach reach;
};

struct Group {
    const char* name;
    const char* protocol; // the simulator's, and the connection type
    const char* phone;
    json faults; // the simulator's fault switches for the group's phone
    std::vector<Row> rows;
};

const std::string kFourteenUmlauts = "\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB"
                                     "\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB";

const char* const kNotASmsNumber = "\" is not a phone number: it may hold only digits, with a + in "
                                   "front.\n\n";
const std::string kTooLong = "is too long: one message holds at most 50 parts (7650 characters "
                             "of the GSM alphabet, 3350 in UCS-2).\n\n";

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const char* const kUsageHint = "Try 'telvane-cli --help' for more information.\n";

// The restore of {FOLDER}/one (one SIM card) onto a phone whose SIM's first gap is gap.
std::string RestoreFailed(const std::string& gap, const std::string& reason) {
    return "Restore from {FOLDER}/one\n\nSIM: 1 entries in sim.vcf: 1 into empty locations\n\n"
           "Written: 0, skipped: 0, failed: 1\n\nSIM " +
           gap + " \"Lee, Zoe\" (+447700900777): failed: " + reason + "\n";
}

std::vector<Group> Groups() {
    const std::string sms = "+447700900123";
    return {
        {"refused by the program",
         "fbus",
         "demo.json",
         json::object(),
         {
             {"a name too long for the SIM",
              {"entry", "add", "SIM", "Fifteen chars!!", "1"},
              "The name is 15 characters long; a SIM entry holds at most 14.\n\n",
              "",
              1,
              Reach::Never},
             {"a name too long for the SIM, in characters, not bytes",
              {"entry", "set", "SIM", "2", kFourteenUmlauts + "x", "1"},
              "The name is 15 characters long; a SIM entry holds at most 14.\n\n",
              "",
              1,
              Reach::Never},
             {"a name too long for the phone memory",
              {"entry", "add", "Phone Memory", "Twenty-one characters", "1"},
              "The name is 21 characters long; a Phone Memory entry holds at most 20.\n\n",
              "",
              1,
              Reach::Never},
             {"a blank in the number",
              {"entry", "add", "SIM", "Alice", "0770 090"},
              "The number \"0770 090\" holds \" \": a number holds only the digits 0-9, * # p "
              "w, and + in front.\n\n",
              "",
              1,
              Reach::Never},
             {"a letter in the number",
              {"entry", "set", "Phone Memory", "1", "Alice", "0770x090"},
              "The number \"0770x090\" holds \"x\": a number holds only the digits 0-9, * # p "
              "w, and + in front.\n\n",
              "",
              1,
              Reach::Never},
             {"a + inside the number",
              {"entry", "set", "SIM", "2", "Alice", "44+770"},
              "The number \"44+770\" holds \"+\": a number holds only the digits 0-9, * # p w, "
              "and + in front.\n\n",
              "",
              1,
              Reach::Never},
             {"too many digits",
              {"entry", "add", "SIM", "Alice", "+123456789012345678901"},
              "The number is 22 characters long; a SIM entry holds at most 20.\n\n",
              "",
              1,
              Reach::Never},
             {"an empty number",
              {"entry", "add", "SIM", "Alice", ""},
              "The number is empty: an entry needs a number.\n\n",
              "",
              1,
              Reach::Never},
             {"the own numbers",
              {"entry", "add", "Own", "Me", "1"},
              std::string("telvane-cli: entry cannot act on \"Own\"; it acts on \"Phone Memory\", "
                          "\"SIM\"\n") +
                  kUsageHint,
              "",
              2,
              Reach::Never},
             {"the dialed numbers",
              {"entry", "delete", "Dialed", "1", "--yes"},
              std::string("telvane-cli: entry cannot act on \"Dialed\"; it acts on \"Phone "
                          "Memory\", \"SIM\"\n") +
                  kUsageHint,
              "",
              2,
              Reach::Never},
             {"a location that is no number",
              {"entry", "set", "SIM", "two", "Alice", "1"},
              std::string("telvane-cli: LOCATION must be a location number (1 or more), not "
                          "\"two\"\n") +
                  kUsageHint,
              "",
              2,
              Reach::Never},
             {"location 0",
              {"entry", "delete", "SIM", "0", "--yes"},
              std::string("telvane-cli: LOCATION must be a location number (1 or more), not "
                          "\"0\"\n") +
                  kUsageHint,
              "",
              2,
              Reach::Never},
             {"a number that is a name",
              {"send-sms", "Mum", "Hello"},
              std::string("The number \"Mum") + kNotASmsNumber,
              "",
              1,
              Reach::Never},
             {"a + alone",
              {"send-sms", "+", "Hello"},
              std::string("The number \"+") + kNotASmsNumber,
              "",
              1,
              Reach::Never},
             {"a + inside the message's number",
              {"send-sms", "0770+0900", "Hello"},
              std::string("The number \"0770+0900") + kNotASmsNumber,
              "",
              1,
              Reach::Never},
             {"21 digits",
              {"send-sms", "+123456789012345678901", "Hello"},
              "The number \"+123456789012345678901\" has 21 digits; a number holds at most "
              "20.\n\n",
              "",
              1,
              Reach::Never},
             {"no number",
              {"send-sms", "", "Hello"},
              "The number is empty: there is no one to send the message to.\n\n",
              "",
              1,
              Reach::Never},
             {"an empty text",
              {"send-sms", sms, ""},
              "The text is empty: there is nothing to send.\n\n",
              "",
              1,
              Reach::Never},
             {"an empty text from stdin",
              {"send-sms", sms},
              "The text is empty: there is nothing to send.\n\n",
              "",
              1,
              Reach::Never},
             {"a text over the part limit",
              {"send-sms", sms, std::string(7651, 'a')},
              "The text of 7651 characters " + kTooLong,
              "",
              1,
              Reach::Never},
             {"a UCS-2 text over the part limit",
              {"send-sms", sms, Repeated("\xD0\x96", 3351)},
              "The text of 3351 characters " + kTooLong,
              "",
              1,
              Reach::Never},
             {"an SMS centre that is no number",
              {"send-sms", "--smsc", "centre", sms, "Hello"},
              std::string("The SMS centre number \"centre") + kNotASmsNumber,
              "",
              1,
              Reach::Never},
             {"no such folder",
              {"restore", "{FOLDER}/missing"},
              "Cannot restore from {FOLDER}/missing: there is no such folder.\n\n",
              "",
              2,
              Reach::Never},
             {"a file for the folder",
              {"restore", "{FOLDER}/file"},
              "Cannot restore from {FOLDER}/file: it is not a folder.\n\n",
              "",
              2,
              Reach::Never},
             {"a folder that is not a backup",
              {"restore", "{FOLDER}/empty"},
              "{FOLDER}/empty is not a folder that \"Back Up Phone\" wrote: phone-memory.vcf, "
              "sim.vcf, messages.smsbackup and calendar.ics are missing.\n\n",
              "",
              2,
              Reach::Never},
             {"a summary alone",
              {"restore", "{FOLDER}/summary"},
              "{FOLDER}/summary holds nothing a restore puts back: phone-memory.vcf, sim.vcf, "
              "messages.smsbackup and calendar.ics are missing.\n\n",
              "",
              2,
              Reach::Never},
             {"a vCard file that is none",
              {"restore", "{FOLDER}/no-vcard"},
              "Cannot read {FOLDER}/no-vcard/sim.vcf: it holds no vCard.\n\n",
              "",
              2,
              Reach::Never},
             {"an iCalendar file that is none",
              {"restore", "{FOLDER}/no-icalendar"},
              "Cannot read {FOLDER}/no-icalendar/calendar.ics: it holds no iCalendar.\n\n",
              "",
              2,
              Reach::Never},
             {"an SMS backup that is none",
              {"restore", "{FOLDER}/no-smsbackup"},
              "Cannot read {FOLDER}/no-smsbackup/messages.smsbackup: File format not supported "
              "by Gammu.\n\n",
              "",
              2,
              Reach::Never},
         }},
        {"refused on what the phone holds",
         "fbus",
         "demo.json",
         json::object(),
         {
             {"a location past the SIM",
              {"entry", "set", "SIM", "101", "Alice", "1"},
              "Location 101 is outside the SIM memory (1-100).\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete past the SIM",
              {"entry", "delete", "SIM", "101", "--yes"},
              "Location 101 is outside the SIM memory (1-100).\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete past what the library asks for",
              {"entry", "delete", "SIM", "300", "--yes"},
              "Location 300 is outside the SIM memory (1-100).\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete of an empty location",
              {"entry", "delete", "SIM", "3", "--yes"},
              "SIM location 3 is empty: nothing was deleted.\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete without a terminal and without --yes",
              {"entry", "delete", "SIM", "1"},
              "Delete \"Alice Brown\" (+447700900101) at SIM location 1 from the phone?\n\n"
              "telvane-cli: nothing was deleted (not on a terminal: confirm with entry delete "
              "--yes)\n",
              "",
              1,
              Reach::Connected},
         }},
        {"a full memory",
         "fbus",
         "demo.json",
         {{"refuseWrites", "memory-full"}},
         {
             {"an add",
              {"entry", "add", "SIM", "Zoe", "+447700900777"},
              "Function not supported by phone.\n\n",
              "",
              1,
              Reach::Connected},
             {"an edit",
              {"entry", "set", "Phone Memory", "1", "Bob C", "07700900202"},
              "Function not supported by phone.\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete",
              {"entry", "delete", "SIM", "1", "--yes"},
              "Function not supported by phone.\n\n",
              "",
              1,
              Reach::Connected},
             {"a restore",
              {"restore", "{FOLDER}/one"},
              "",
              RestoreFailed("3", "Function not supported by phone."),
              1,
              Reach::Connected},
         }},
        {"a locked SIM",
         "fbus",
         "demo.json",
         {{"refuseWrites", "sim-locked"}},
         {
             {"an add",
              {"entry", "add", "SIM", "Zoe", "+447700900777"},
              "Unknown response from phone. See <https://wammu.eu/support/bugs/> for information "
              "on how to report it.\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete",
              {"entry", "delete", "SIM", "1", "--yes"},
              "Unknown response from phone. See <https://wammu.eu/support/bugs/> for information "
              "on how to report it.\n\n",
              "",
              1,
              Reach::Connected},
             {"a restore",
              {"restore", "{FOLDER}/one"},
              "",
              RestoreFailed("3",
                            "Unknown response from phone. See <https://wammu.eu/support/bugs/> "
                            "for information on how to report it."),
              1,
              Reach::Connected},
         }},
        {"a phone that refuses to send",
         "fbus",
         "demo.json",
         {{"refuseSend", true}},
         {
             {"one part",
              {"send-sms", sms, "Hello"},
              "Part 1 of 1 was not sent: the phone refused it (error 38).\nNo part of the message "
              "was sent.\n\n",
              "",
              1,
              Reach::Connected},
         }},
        {"a full memory over AT",
         "at",
         "modem.json",
         {{"refuseWrites", "memory-full"}},
         {
             {"an add",
              {"entry", "add", "SIM", "Zoe", "+447700900777"},
              "Memory full.\n\n",
              "",
              1,
              Reach::Connected},
             {"a delete",
              {"entry", "delete", "SIM", "1", "--yes"},
              "Memory full.\n\n",
              "",
              1,
              Reach::Connected},
             {"a restore",
              {"restore", "{FOLDER}/one"},
              "",
              RestoreFailed("4", "Memory full."),
              1,
              Reach::Connected},
             {"a delete past the SIM",
              {"entry", "delete", "SIM", "251", "--yes"},
              "Location 251 is outside the SIM memory (1-250).\n\n",
              "",
              1,
              Reach::Connected},
         }},
        {"a locked SIM over AT",
         "at",
         "modem.json",
         {{"refuseWrites", "sim-locked"}},
         {
             {"an edit",
              {"entry", "set", "SIM", "1", "Zoe", "+447700900777"},
              "Security error. Maybe no PIN?\n\n",
              "",
              1,
              Reach::Connected},
             {"a restore",
              {"restore", "{FOLDER}/one"},
              "",
              RestoreFailed("4", "Security error. Maybe no PIN?"),
              1,
              Reach::Connected},
         }},
        {"a modem that refuses to send",
         "at",
         "modem.json",
         {{"refuseSend", true}},
         {
             {"one part",
              {"send-sms", sms, "Hello"},
              "Part 1 of 1 was not sent: the phone refused it (error 38).\nNo part of the message "
              "was sent.\n\n",
              "",
              1,
              Reach::Connected},
         }},
    };
}

std::string WithFolder(std::string text, const std::string& folder) {
    const std::string token = "{FOLDER}";
    for (std::size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += folder.size())
        text.replace(at, token.size(), folder);
    return text;
}

// The folders the restore rows name.
void WriteFixtures(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const char* name : {"empty", "summary", "no-vcard", "no-icalendar", "no-smsbackup", "one"})
        fs::create_directory(folder / name);
    std::ofstream(folder / "file") << "not a folder\n";
    std::ofstream(folder / "summary" / "summary.txt") << "Backup of a phone\n";
    std::ofstream(folder / "no-vcard" / "sim.vcf") << "Alice Brown;+447700900101\n";
    std::ofstream(folder / "no-icalendar" / "calendar.ics") << "Dentist 2027-01-04 09:30\n";
    std::ofstream(folder / "no-smsbackup" / "messages.smsbackup") << "garbage\n";
    std::ofstream(folder / "one" / "sim.vcf")
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Zoe\r\nTEL:+447700900777\r\nEND:VCARD\r\n";
}

bool IsWrite(const json& record) {
    const std::string event = record.value("event", "");
    return event == "memory-write" || event == "memory-delete" || event == "sms-save" ||
           event == "sms-send" || event == "calendar-add" || event == "calendar-delete";
}
} // namespace

// One test per row group, each with its own simulator.
struct CliWriteRefusals : ::testing::TestWithParam<std::size_t> {};

TEST_P(CliWriteRefusals, EveryRefusalIsReportedAndThePhoneHoldsNoWrite) {
    const std::vector<Group> groups = Groups();
    ASSERT_LT(GetParam(), groups.size());
    const Group& group = groups[GetParam()];
    phonesim_test::TempDir dir;
    TempDir config, work;
    WriteFixtures(dir.path());
    const auto phone =
        group.faults.empty()
            ? phonesim_test::shippedPhone(group.phone)
            : phonesim_test::writePhoneVariant(dir.path(), group.phone, {{"faults", group.faults}});
    phonesim_test::PhonesimProcess sim(phonesim_test::PhonesimOptions{
        .phoneFile = phone, .protocol = group.protocol, .recordFile = dir.path() / "record"});
    const std::string folder = dir.path().string();
    for (const Row& row : group.rows) {
        SCOPED_TRACE(std::string(group.name) + ": " + row.name);
        std::vector<std::string> args = {"--port", sim.slavePath(), "--connection", group.protocol};
        for (const std::string& arg : row.args)
            args.push_back(WithFolder(arg, folder));
        const std::size_t before = sim.records().size();
        const CliResult result = RunBinary(args, config, work);
        EXPECT_EQ(result.err, WithFolder(row.err, folder));
        EXPECT_EQ(result.out, WithFolder(row.out, folder));
        EXPECT_EQ(result.code, row.code);

        const std::vector<json> records = sim.records();
        const std::vector<json> fresh(records.begin() + static_cast<std::ptrdiff_t>(before),
                                      records.end());
        if (row.reach == Reach::Never) {
            EXPECT_THAT(fresh, ::testing::IsEmpty());
            continue;
        }
        EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(),
                                [](const json& r) { return r.value("event", "") == "connect"; }));
        for (const json& r : fresh)
            EXPECT_FALSE(IsWrite(r)) << r.dump();
    }
}

// The group's name as a test name: "a full memory over AT" is AFullMemoryOverAT.
std::string GroupName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string out;
    bool start = true;
    for (const char c : std::string(Groups()[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            start = true;
            continue;
        }
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Groups, CliWriteRefusals,
                         ::testing::Range<std::size_t>(0, Groups().size()), GroupName);
