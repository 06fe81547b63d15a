// A stored message as the PDU of an AT phone's +CMGL/+CMGR reply (GSM 03.40).
#pragma once

#include "phone_description.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace phonesim {

struct SmsPdu {
    std::vector<std::uint8_t> bytes; // SMSC address, then the TPDU
    std::size_t tpduLength = 0;      // octets after the SMSC address (the reply's <length>)
};

// SMS-DELIVER, SMS-SUBMIT or SMS-STATUS-REPORT by the message's kind.
SmsPdu encodeSmsPdu(const SmsMessage& message);

} // namespace phonesim
