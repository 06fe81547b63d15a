// The phone behind the bus: answers N6110 requests (message type + payload) from its state.
#pragma once

#include "phone_clock.h"
#include "phone_description.h"
#include "record_log.h"
#include "sms_sending.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace phonesim {

struct Message {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
};

struct PhoneAnswer {
    std::vector<Message> replies;  // empty: the phone sends nothing back (besides the link ack)
    bool startsPowerCycle = false; // the self-test command: the phone restarts
};

class SimulatedPhone {
public:
    SimulatedPhone(PhoneDescription description, RecordLog& record);

    PhoneAnswer handle(const Message& request);
    const PhoneDescription& description() const { return m_description; }

private:
    PhoneAnswer identification(const Message& request);
    PhoneAnswer phonebook(const Message& request);
    PhoneAnswer phonebookWrite(const Message& request);

    PhoneAnswer smsMessages(const Message& request);
    PhoneAnswer smsCentre(const Message& request);
    PhoneAnswer clock(const Message& request);
    PhoneAnswer settings(const Message& request);
    PhoneAnswer wap(const Message& request);
    PhoneAnswer testMode(const Message& request);
    // handset_requests.cpp
    PhoneAnswer keyMap(const Message& request);
    PhoneAnswer securityStatus(const Message& request);
    PhoneAnswer phoneStatus(const Message& request);
    PhoneAnswer networkInfo(const Message& request);
    PhoneAnswer cellBroadcast(const Message& request);
    PhoneAnswer ringtoneRead(const Message& request);
    // organiser_requests.cpp
    PhoneAnswer alarm(const Message& request);
    PhoneAnswer profileName(const Message& request);
    PhoneAnswer profileFeature(const Message& request);
    PhoneAnswer setProfileFeature(const Message& request);
    PhoneAnswer calendar(const Message& request);
    PhoneAnswer startupScreen(const Message& request);
    PhoneAnswer setStartupScreen(const Message& request);
    PhoneAnswer operatorLogo(const Message& request);
    PhoneAnswer setOperatorLogo(const Message& request);
    PhoneAnswer wapSettings(const Message& request);
    // `bytes`: a note tone's smart-messaging data, or a binary tune from byte 5 of its write.
    void storeRingtone(int location, RingtoneFormat format, std::vector<std::uint8_t> bytes);
    void storeBuiltInRingtones();

    PhoneDescription m_description;
    RecordLog& m_record;
    PhoneClock m_clock;

    struct StoredTune {
        RingtoneFormat format = RingtoneFormat::Note;
        std::vector<std::uint8_t> bytes;
    };
    std::map<int, StoredTune> m_ringtones; // by 1-based location

    PhoneAnswer smsSend(const Message& request);
    PhoneAnswer smsSave(const Message& request);
    SentMessages m_sent;
};

} // namespace phonesim
