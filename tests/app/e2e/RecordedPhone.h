// telvane-phonesim for the window tests: the demo phone on MBUS (its connect and release are the
// quickest) or another protocol, and what it recorded since a mark, as short texts.
#pragma once

#include "phonesim_process.h"

#include <string>
#include <vector>

class RecordedPhone {
public:
    // A shipped phone, with patch (faults, say) merged over its description.
    explicit RecordedPhone(const std::string& phone = "demo.json",
                           const nlohmann::json& patch = nullptr,
                           const std::string& protocol = "mbus")
        : m_protocol(protocol),
          m_sim({.phoneFile = patch.is_null()
                                  ? phonesim_test::shippedPhone(phone)
                                  : phonesim_test::writePhoneVariant(m_dir.path(), phone, patch),
                 .protocol = protocol,
                 .recordFile = m_dir.path() / "record"}) {}

    const std::string& Device() const { return m_sim.slavePath(); }
    // The libgammu connection type that speaks the simulator's protocol.
    const std::string& Connection() const { return m_protocol; }

    // From here on, Events() tells only what comes next.
    void Mark() { m_mark = m_sim.records().size(); }

    // "connect", "TT: payload" for a bus request, the command line for an AT command,
    // "set-datetime VALUE", "ringtone FORMAT at N", "self-test-start", "startup-logo DATA",
    // "operator-logo MCC MNC DATA", "memory-write MEMORY LOCATION NAME NUMBER", "memory-delete
    // MEMORY LOCATION".
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        const auto records = m_sim.records();
        for (std::size_t i = m_mark; i < records.size(); ++i) {
            const auto& r = records[i];
            const std::string event = r.at("event");
            if (event == "request")
                events.push_back(r.at("type").get<std::string>() + ": " +
                                 r.at("payload").get<std::string>());
            else if (event == "at-command")
                events.push_back(r.at("command").get<std::string>());
            else if (event == "set-datetime")
                events.push_back(event + " " + r.at("value").get<std::string>());
            else if (event == "alarm-set")
                events.push_back(event + " " + r.at("time").get<std::string>());
            else if (event == "startup-logo")
                events.push_back(event + " " + r.at("data").get<std::string>());
            else if (event == "operator-logo")
                events.push_back(event + " " + r.at("network").get<std::string>() + " " +
                                 r.at("data").get<std::string>());
            else if (event == "memory-write")
                events.push_back(event + " " + r.at("memory").get<std::string>() + " " +
                                 std::to_string(r.at("location").get<int>()) + " " +
                                 r.at("name").get<std::string>() + " " +
                                 r.at("number").get<std::string>());
            else if (event == "memory-delete")
                events.push_back(event + " " + r.at("memory").get<std::string>() + " " +
                                 std::to_string(r.at("location").get<int>()));
            else if (event == "ringtone")
                events.push_back(event + " " + r.at("format").get<std::string>() + " at " +
                                 std::to_string(r.at("location").get<int>()));
            else
                events.push_back(event);
        }
        return events;
    }

    // The phonebook writes since the mark, each as "MEMORY LOCATION NAME NUMBER".
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        const auto records = m_sim.records();
        for (std::size_t i = m_mark; i < records.size(); ++i)
            if (records[i].at("event") == "memory-write")
                writes.push_back(records[i].at("memory").get<std::string>() + " " +
                                 std::to_string(records[i].at("location").get<int>()) + " " +
                                 records[i].at("name").get<std::string>() + " " +
                                 records[i].at("number").get<std::string>());
        return writes;
    }

private:
    std::string m_protocol;
    phonesim_test::TempDir m_dir;
    phonesim_test::PhonesimProcess m_sim;
    std::size_t m_mark = 0;
};
