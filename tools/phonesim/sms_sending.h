// Messages the simulated phone is asked to send: recorded as sms-send events with their PDU and
// the message reference the phone gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace phonesim {

class RecordLog;

// The SMS-SUBMIT PDU (SMSC address first, as +CMGS takes it) of the N6110 send frame's fields
// from the SMSC address on (the frame's byte 6); none when the fields do not fit.
std::optional<std::vector<std::uint8_t>> pduOfNokiaSubmit(const std::vector<std::uint8_t>& fields);

// Takes one sent message: the next reference (1 to 255, then 1 again) recorded with the PDU.
class SentMessages {
public:
    int take(RecordLog& record, const std::vector<std::uint8_t>& pdu);

private:
    int m_lastReference = 0;
};

} // namespace phonesim
