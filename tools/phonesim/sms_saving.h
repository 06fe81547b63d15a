// Messages the simulated phone is asked to save: the PDU read back into a stored message.
#pragma once

#include "phone_description.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace phonesim {

// An SMS-DELIVER or SMS-SUBMIT PDU (SMSC address first, as +CMGW takes it) as a stored message
// of that kind; none when the PDU does not parse. The state is the caller's.
std::optional<SmsMessage> decodeSmsPdu(const std::vector<std::uint8_t>& pdu);

// The SMS-DELIVER PDU of a DCT3 deliver frame (the N6110 save frame from byte 8); none when the
// fields do not fit.
std::optional<std::vector<std::uint8_t>> pduOfNokiaDeliver(const std::vector<std::uint8_t>& frame);

// The first free location of a store (1..size); 0 when it is full.
int firstFreeLocation(const SmsStore& store);

} // namespace phonesim
