// Plans the replay of each captured reply from its area, its command and its context, and reads
// its `expect` values as the cells of the list that shows them.
#include "capture_plan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <ostream>
#include <set>
#include <string_view>

namespace phonesim_test {

namespace {

using nlohmann::json;
using Match = ExpectedCell::Match;

// Makers whose phones libgammu treats in ways of their own, as a capture's device names them.
constexpr std::array<std::string_view, 7> kMakers = {
    "Nokia", "Samsung", "Sony Ericsson", "Huawei", "Wavecom", "Siemens", "Motorola"};

// Character sets by the names a capture's context gives them, in the order they are looked for.
constexpr std::array<std::string_view, 6> kCharsets = {"UCS2",   "UTF-8", "PCCP437",
                                                       "8859-1", "IRA",   "GSM"};

// A model that libgammu's phone table marks as numbering its messages from 0, and no more.
constexpr const char* kCountsFromZero = "GlobeTrotter HSDPA Modem";
// libgammu numbers the messages of the phone's own store after the SIM's: folder 2 from here.
constexpr int kPhoneStoreLocations = 100000;

constexpr const char* kPlaceholder = "stands for the capture";

// "AT+CPBR=16" is "AT+CPBR" with "16"; "AT+CSCS?" is "AT+CSCS?" with "".
struct Command {
    std::string name;
    std::string arguments;
};

Command Split(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || line.compare(equals, 2, "=?") == 0)
        return {line, ""};
    return {line.substr(0, equals), line.substr(equals + 1)};
}

int FirstNumber(const std::string& arguments) {
    int value = -1;
    return std::sscanf(arguments.c_str(), "%d", &value) == 1 ? value : -1;
}

std::string Text(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    return value.is_null() ? "" : value.dump();
}

// The state a list shows for <stat> of +CMGL/+CMGR, in PDU mode (a number) or text mode.
std::string StateText(const json& stat) {
    static const std::array<std::pair<std::string_view, std::string_view>, 4> kStates = {
        {{"REC UNREAD", "UnRead"},
         {"REC READ", "Read"},
         {"STO UNSENT", "UnSent"},
         {"STO SENT", "Sent"}}};
    if (stat.is_number_integer()) {
        const int code = stat.get<int>();
        return code >= 0 && code < 4 ? std::string(kStates[static_cast<std::size_t>(code)].second)
                                     : "";
    }
    for (const auto& [name, text] : kStates)
        if (Text(stat) == name)
            return std::string(text);
    return "";
}

// The Delivery Status and Details texts of the TP-Status values a delivered message has.
std::string DeliverySummary(int status) {
    if (status >= 0 && status <= 2)
        return "Delivered";
    if (status & 0x40)
        return "Failed";
    return status & 0x20 ? "Pending" : "Unknown";
}

std::string DeliveredDetails(int status) {
    static const std::array<std::string_view, 3> kDetails = {
        "SM received by the SME",
        "SM forwarded by the SC to the SME but the SC is unable to confirm delivery",
        "SM replaced by the SC"};
    return status >= 0 && status <= 2 ? std::string(kDetails[static_cast<std::size_t>(status)])
                                      : "";
}

std::string ShownCoding(const std::string& coding) {
    if (coding.find("7-bit") != std::string::npos)
        return "Default GSM alphabet";
    if (coding.find("UCS2") != std::string::npos || coding.find("UCS-2") != std::string::npos)
        return "Unicode";
    return coding.find("8-bit") != std::string::npos ? "8 bit" : "";
}

// Reads one entry's `expect` and keeps track of the keys used, so that the rest are named.
class Planner {
public:
    Planner(const json& entry, const json& base, CapturePlan& plan)
        : m_entry(entry), m_base(base), m_plan(plan),
          m_expect(entry.value("expect", json::object())) {}

    void Plan();

private:
    bool Has(const json& from, const char* key) const {
        return from.contains(key) && !from.at(key).is_null();
    }
    const json& Use(const json& from, const char* key) {
        m_used.insert(m_prefix + key);
        return from.at(key);
    }
    void Cell(ExpectedRow& row, const json& from, const char* key, const std::string& column,
              const std::string& text, Match match = Match::Equals) {
        row.cells.push_back({column, text, match, m_prefix + key});
        Use(from, key);
    }

    void SetCharsetFromContext();
    void Identification(const Command& c);
    void Phonebook(const Command& c);
    void Messages(const Command& c);
    void MessageRow(const json& message, int item);
    void MessageStorage(const Command& c);
    void DescriptionIdentity();
    void DescriptionMessages();
    void NameUnchecked(const json& from, const std::string& prefix);

    const json& m_entry;
    const json& m_base;
    CapturePlan& m_plan;
    json m_expect;
    std::set<std::string> m_used;
    std::string m_prefix; // "messages[0]." while a listed message is read
};

void Planner::SetCharsetFromContext() {
    const std::string charset = Text(m_entry.value("context", json::object()).value("charset", ""));
    for (const std::string_view name : kCharsets) {
        if (charset.find(name) != std::string::npos) {
            m_plan.phonePatch["atCharsets"] = json::array({std::string(name)});
            return;
        }
    }
}

void Planner::Plan() {
    const std::string device = m_entry.value("device", "");
    for (const std::string_view maker : kMakers) {
        if (device.rfind(maker, 0) == 0)
            m_plan.phonePatch["identity"]["manufacturer"] = std::string(maker);
    }
    const Command c = Split(m_plan.commands.front());
    if (m_plan.area == "identification")
        Identification(c);
    else if (m_plan.area == "phonebook")
        Phonebook(c);
    else if (m_plan.area == "sms")
        Messages(c);
    else if (m_plan.area == "sms-storage")
        MessageStorage(c);
    else if (m_plan.area == "smsc") {
        m_plan.node = "SMSC Settings";
        SetCharsetFromContext();
        ExpectedRow row{"Item", "1", {}};
        if (Has(m_expect, "number"))
            Cell(row, m_expect, "number", "Number", Text(m_expect.at("number")));
        m_plan.rows.push_back(row);
    } else if (m_plan.area == "clock") {
        m_plan.node = "Date Time";
        ExpectedRow row{"", "", {}};
        if (Has(m_expect, "date_time"))
            Cell(row, m_expect, "date_time", "Date Time",
                 ShownDate(Text(m_expect.at("date_time")), false));
        m_plan.rows.push_back(row);
    } else if (m_plan.area == "charset" || m_plan.area == "network") {
        // The character set reply comes with every connect; the network registration
        // (AT+CREG?) with the network information.
        m_plan.node = "Information";
        DescriptionIdentity();
    } else {
        m_plan.problem = "no reader is planned for the area \"" + m_plan.area + "\"";
    }
    NameUnchecked(m_expect, "");
}

// libgammu asks ATI4, ATI3 and ATI5 only when the phone refuses AT+CGMM, AT+CGMI and AT+CGMR.
void Planner::Identification(const Command& c) {
    m_plan.node = "Information";
    static const std::array<std::pair<std::string_view, std::string_view>, 3> kFallbacks = {
        {{"ATI4", "AT+CGMM"}, {"ATI3", "AT+CGMI"}, {"ATI5", "AT+CGMR"}}};
    for (const auto& [fallback, first] : kFallbacks) {
        if (c.name == fallback)
            m_plan.phonePatch["atAnswers"][std::string(first)] = json::array({"ERROR"});
    }
    const bool model = c.name == "AT+CGMM" || c.name == "ATI4";
    ExpectedRow modelRow{"Parameter", "Model", {}};
    // The Model row reads "<manufacturer><model name> (<model>)".
    if (model && Has(m_expect, "model"))
        Cell(modelRow, m_expect, "model", "Value", " (" + Text(m_expect.at("model")) + ")",
             Match::EndsWith);
    if (model && Has(m_expect, "model_name_from_gammu_table"))
        Cell(modelRow, m_expect, "model_name_from_gammu_table", "Value",
             Text(m_expect.at("model_name_from_gammu_table")), Match::Contains);
    if ((c.name == "AT+CGMI" || c.name == "ATI3") && Has(m_expect, "manufacturer"))
        Cell(modelRow, m_expect, "manufacturer", "Value", Text(m_expect.at("manufacturer")),
             Match::StartsWith);
    m_plan.rows.push_back(modelRow);
    if ((c.name == "AT+CGMR" || c.name == "ATI5") && Has(m_expect, "revision")) {
        ExpectedRow row{"Parameter", "Firmware", {}};
        Cell(row, m_expect, "revision", "Value", Text(m_expect.at("revision")));
        m_plan.rows.push_back(row);
    }
    if (c.name == "AT+CGSN" && Has(m_expect, "imei")) {
        ExpectedRow row{"Parameter", "IMEI", {}};
        Cell(row, m_expect, "imei", "Value", Text(m_expect.at("imei")));
        m_plan.rows.push_back(row);
    }
}

// The entry sits at the captured location of a memory that holds only it, so the reader asks
// for it last. Entries with a date are read as a call register, the only lists that show one.
void Planner::Phonebook(const Command& c) {
    const int location = FirstNumber(c.arguments);
    if (location < 1) {
        m_plan.problem = "no location in " + m_plan.commands.front();
        return;
    }
    const bool samsung = c.name == "AT+SPBR";
    // Over AT the phonebook memories are walked in ranges (AT+CPBR=i,j); a call register is
    // read location by location, so a read of one location is replayed there.
    m_plan.node = samsung ? "Phone Memory" : "Dialed";
    const std::string memory = samsung ? "ME" : "DC";
    const int size = std::max(location, 10);
    m_plan.phonePatch["memories"][memory] = {
        {"size", size},
        {"entries",
         json::array({{{"location", location}, {"name", kPlaceholder}, {"number", "0"}}})}};
    if (samsung)
        m_plan.phonePatch["atAnswers"]["AT+SPBR=?"] = json::array({"OK"}); // the Samsung store
    SetCharsetFromContext();

    ExpectedRow row{"Number", std::to_string(location), {}};
    for (const char* key : {"location", "requested_location"}) {
        if (Has(m_expect, key))
            Cell(row, m_expect, key, "Number", Text(m_expect.at(key)));
    }
    if (Has(m_expect, "name")) {
        Cell(row, m_expect, "name", "Name", Text(m_expect.at("name")));
    } else if (Has(m_expect, "first_name") && Has(m_expect, "last_name")) {
        // libgammu composes the name of an entry kept as first and last name.
        const std::string last = Text(Use(m_expect, "last_name"));
        Cell(row, m_expect, "first_name", "Name", last + ", " + Text(m_expect.at("first_name")));
    }
    if (m_expect.contains("number"))
        Cell(row, m_expect, "number", "Phone", Text(m_expect.at("number")));
    if (Has(m_expect, "date_time")) {
        Cell(row, m_expect, "date_time", "Date and time",
             ShownDate(Text(m_expect.at("date_time")), false));
    } else if (Has(m_expect, "date") && Has(m_expect, "time")) {
        const std::string date = Text(Use(m_expect, "date"));
        Cell(row, m_expect, "time", "Date and time",
             ShownDate(date + " " + Text(m_expect.at("time")), false));
    }
    m_plan.rows.push_back(row);
}

// A listing is read as it is. A single message is read by libgammu only when the phone cannot
// list: the phone refuses AT+CMGL and holds one message, at the captured location.
void Planner::Messages(const Command& c) {
    m_plan.node = "SMS Messages";
    const json context = m_entry.value("context", json::object());
    if (Text(context.value("sms_mode", "")).rfind("text", 0) == 0) {
        // libgammu goes to text mode when PDU mode is refused, and asks for the detailed header.
        m_plan.phonePatch["atAnswers"]["AT+CMGF=0"] = json::array({"ERROR"});
        m_plan.phonePatch["atAnswers"]["AT+CMGF=1"] = json::array({"OK"});
        const bool detailed = Text(context.value("detailed_header", "")).rfind("on", 0) == 0;
        m_plan.phonePatch["atAnswers"]["AT+CSDH=1"] = json::array({detailed ? "OK" : "ERROR"});
    }
    if (c.name == "AT+CMGL") {
        const json messages = m_expect.value("messages", json::array());
        Use(m_expect, "messages");
        for (std::size_t i = 0; i < messages.size(); ++i) {
            m_prefix = "messages[" + std::to_string(i) + "].";
            MessageRow(messages[i], messages[i].value("index", -1));
            NameUnchecked(messages[i], m_prefix);
        }
        m_prefix.clear();
        return;
    }
    const int location = FirstNumber(c.arguments);
    if (c.name != "AT+CMGR" || location < 0) {
        m_plan.problem = "no message location in " + m_plan.commands.front();
        return;
    }
    for (const char* list : {"AT+CMGL=4", "AT+CMGL", "AT+CMGL=\"ALL\""})
        m_plan.phonePatch["atAnswers"][list] = json::array({"ERROR"});
    m_plan.phonePatch["sms"] = {
        {"size", std::max(location, 10)},
        {"messages", json::array({{{"location", location}, {"text", kPlaceholder}}})}};
    if (location == 0)
        m_plan.phonePatch["identity"]["model"] = kCountsFromZero;
    // libgammu counts the locations of a phone that counts from 0 from 1.
    MessageRow(m_expect, location == 0 ? 1 : location);
}

void Planner::MessageRow(const json& message, int item) {
    ExpectedRow row{"Item", std::to_string(item), {}};
    if (message.contains("index"))
        Use(message, "index");
    if (message.contains("stat")) {
        if (message.contains("stat_meaning"))
            Use(message, "stat_meaning");
        Cell(row, message, "stat", "Status", StateText(message.at("stat")));
    }
    for (const char* key : {"sender", "recipient"}) {
        if (Has(message, key))
            Cell(row, message, key, "Remote Number", Text(message.at(key)));
    }
    if (Has(message, "smsc"))
        Cell(row, message, "smsc", "SMSC Number", Text(message.at("smsc")));
    for (const char* key : {"sent", "sc_timestamp"}) {
        if (Has(message, key))
            Cell(row, message, key, "Sent Date", ShownDate(Text(message.at(key)), true));
    }
    if (Has(message, "sent_local"))
        Cell(row, message, "sent_local", "Sent Date",
             ShownDate(Text(message.at("sent_local")), false));
    if (Has(message, "discharge_time"))
        Cell(row, message, "discharge_time", "SMSC Response",
             ShownDate(Text(message.at("discharge_time")), true));
    if (Has(message, "text"))
        Cell(row, message, "text", "Text", Text(message.at("text")));
    if (Has(message, "coding") && !ShownCoding(Text(message.at("coding"))).empty())
        Cell(row, message, "coding", "Coding", ShownCoding(Text(message.at("coding"))));
    if (message.contains("tp_status") && message.at("tp_status").is_number_integer()) {
        const int status = message.at("tp_status").get<int>();
        Cell(row, message, "tp_status", "Delivery Status", DeliverySummary(status));
        if (!DeliveredDetails(status).empty())
            row.cells.push_back(
                {"Details", DeliveredDetails(status), Match::Equals, m_prefix + "tp_status"});
    }
    m_plan.rows.push_back(row);
}

// The storage commands come with every read of the messages. The phone has both stores, as
// libgammu assumes when a phone names none; it sets one store alone only on a phone that offers
// none for writing.
void Planner::MessageStorage(const Command& c) {
    m_plan.node = "SMS Messages";
    m_plan.phonePatch["phoneSms"] = {
        {"size", 10},
        {"messages", json::array({{{"location", 1},
                                   {"number", "+447700900143"},
                                   {"timestamp", "2024-05-06 06:00:00+01:00"},
                                   {"text", "Kept in the phone"}}})}};
    const bool oneStore =
        c.name == "AT+CPMS" && !c.arguments.empty() && c.arguments.find(',') == std::string::npos;
    if (oneStore)
        m_plan.phonePatch["atAnswers"]["AT+CPMS=?"] =
            json::array({"+CPMS: (\"SM\",\"ME\"),(),(\"SM\",\"ME\")", "OK"});
    DescriptionMessages();
}

json Merged(const json& base, const json& patch) {
    json phone = base;
    phone.merge_patch(patch);
    return phone;
}

// A modem's model line without the blanks it is padded with (the library drops them).
std::string WithoutPadding(const std::string& model) {
    const std::size_t first = model.find_first_not_of(' ');
    return first == std::string::npos
               ? ""
               : model.substr(first, model.find_last_not_of(' ') + 1 - first);
}

// The identity the phone description gives, as the Information list shows it.
void Planner::DescriptionIdentity() {
    const json phone = Merged(m_base, m_plan.phonePatch);
    m_plan.rows.push_back({"Parameter",
                           "Model",
                           {{"Value", " (" + WithoutPadding(Text(phone["identity"]["model"])) + ")",
                             Match::EndsWith, ""}}});
    m_plan.rows.push_back(
        {"Parameter", "IMEI", {{"Value", Text(phone["identity"]["imei"]), Match::Equals, ""}}});
}

// Every message of the description, with its number and its text.
void Planner::DescriptionMessages() {
    const json phone = Merged(m_base, m_plan.phonePatch);
    for (const auto& [store, first] :
         {std::pair<const char*, int>{"sms", 0}, {"phoneSms", kPhoneStoreLocations}}) {
        for (const json& message :
             phone.value(store, json::object()).value("messages", json::array())) {
            ExpectedRow row{"Item", std::to_string(first + message.at("location").get<int>()), {}};
            row.cells.push_back(
                {"Remote Number", Text(message.value("number", "")), Match::Equals, ""});
            if (message.value("kind", "deliver") != "status-report")
                row.cells.push_back({"Text", Text(message.value("text", "")), Match::Equals, ""});
            m_plan.rows.push_back(row);
        }
    }
}

void Planner::NameUnchecked(const json& from, const std::string& prefix) {
    for (const auto& [key, value] : from.items()) {
        if (m_used.count(prefix + key) == 0)
            m_plan.unchecked.push_back(prefix + key);
    }
}

json ReadBase() {
    std::ifstream in(shippedPhone("modem.json"));
    return json::parse(in, nullptr, true, true);
}

} // namespace

std::string ShownDate(const std::string& isoDate, bool withZone) {
    std::tm tm{};
    char separator = 0;
    int consumed = 0;
    if (std::sscanf(isoDate.c_str(), "%d-%d-%d%c%d:%d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &separator, &tm.tm_hour, &tm.tm_min, &consumed) != 6)
        return "unreadable date " + isoDate;
    std::string rest = isoDate.substr(static_cast<std::size_t>(consumed));
    int used = 0;
    if (std::sscanf(rest.c_str(), ":%d%n", &tm.tm_sec, &used) == 1)
        rest = rest.substr(static_cast<std::size_t>(used));
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const std::time_t t = timegm(&tm); // fills the weekday
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &tm);
    int hours = 0;
    int minutes = 0;
    if (withZone && rest.size() == 6 &&
        std::sscanf(rest.c_str() + 1, "%d:%d", &hours, &minutes) == 2)
        return std::string(text) + " " + rest[0] + rest.substr(1, 2) + rest.substr(4, 2);
    return text;
}

namespace {

bool Holds(const std::string& value, const ExpectedCell& cell, const std::string& text) {
    switch (cell.match) {
    case Match::Equals:
        return value == text;
    case Match::StartsWith:
        return value.starts_with(text);
    case Match::EndsWith:
        return value.ends_with(text);
    case Match::Contains:
        return value.find(text) != std::string::npos;
    }
    return false;
}

} // namespace

std::vector<std::string>
RowsDiffer(const CapturePlan& plan, const std::vector<ShownRow>& list,
           const std::function<std::string(const ExpectedCell&)>& expected) {
    std::vector<std::string> differences;
    for (const ExpectedRow& row : plan.rows) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const ShownRow& shown) {
            const auto cell = shown.find(row.keyColumn);
            return row.keyColumn.empty() || (cell != shown.end() && cell->second == row.keyValue);
        });
        if (found == list.end()) {
            differences.push_back("no row with " + row.keyColumn + " " + row.keyValue);
            continue;
        }
        for (const ExpectedCell& cell : row.cells) {
            const auto shown = found->find(cell.column);
            const std::string value =
                shown == found->end() ? "(no " + cell.column + ")" : shown->second;
            const std::string text = expected ? expected(cell) : cell.text;
            if (!Holds(value, cell, text))
                differences.push_back(
                    row.keyColumn + " " + row.keyValue + ": " + cell.column + " shows \"" + value +
                    "\", expected \"" + text + "\"" +
                    (cell.field.empty() ? " from the phone description" : " for " + cell.field));
        }
    }
    return differences;
}

CapturePlan CapturePlanOf(const std::filesystem::path& folder, const std::string& id) {
    for (CapturePlan& plan : CapturePlans(folder)) {
        if (plan.id == id)
            return plan;
    }
    throw std::runtime_error("no capture " + id + " in " + folder.string());
}

PhonesimOptions ReplayOptions(const CapturePlan& plan, const std::filesystem::path& dir,
                              const json& faults) {
    json patch = plan.phonePatch;
    if (!faults.is_null())
        patch["faults"] = faults;
    return {.phoneFile = writePhoneVariant(dir, "modem.json", patch),
            .protocol = "at",
            .recordFile = dir / "record",
            .replayFile = plan.file,
            .captureId = plan.id}; // lf-only replies in the wire layout, the default
}

bool Replayed(const std::vector<json>& records, const std::string& command) {
    return std::any_of(records.begin(), records.end(), [&](const json& r) {
        return r.at("event") == "at-command" && r.at("command") == command &&
               r.value("replayed", false);
    });
}

void PrintTo(const CapturePlan& plan, std::ostream* out) {
    *out << plan.file.filename().string() << ": " << plan.id;
}

std::vector<CapturePlan> CapturePlans(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().extension() == ".json")
            files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    const json base = ReadBase();
    std::vector<CapturePlan> plans;
    for (const std::filesystem::path& file : files) {
        json corpus;
        try {
            std::ifstream in(file);
            corpus = json::parse(in);
        } catch (const json::exception& e) {
            plans.push_back({.file = file, .id = file.stem().string(), .problem = e.what()});
            continue;
        }
        for (const json& entry : corpus.is_array() ? corpus : json::array({corpus})) {
            CapturePlan plan{.file = file, .id = entry.value("id", file.stem().string())};
            try {
                plan.area = entry.at("area").get<std::string>();
                for (const json& command : entry.at("commands"))
                    plan.commands.push_back(command.at("send").get<std::string>());
                if (plan.commands.empty())
                    throw std::runtime_error("no commands");
                Planner(entry, base, plan).Plan();
            } catch (const std::exception& e) {
                plan.problem = e.what();
            }
            plans.push_back(std::move(plan));
        }
    }
    std::set<std::string> names;
    for (CapturePlan& plan : plans) {
        std::string name = plan.id;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
        plan.name = name.empty() ? "capture" : name;
        for (int n = 2; !names.insert(plan.name).second; ++n)
            plan.name = name + "_" + std::to_string(n);
    }
    return plans;
}

} // namespace phonesim_test
