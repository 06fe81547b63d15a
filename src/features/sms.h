// Reading the SMS messages and turning message groups into records.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

void ReadSMS(FeatureContext& ctx, RecordArray<CSMS>& records);

// Fills record from one message group: every part in turn. A part's text in the default
// alphabet or Unicode is always shown; an 8-bit part's only when the library's multi-part
// decoder does not take the group for one of its contents (ringtone, logos, port messages).
// The location and the folder are the caller's.
void DecodeSMSGroup(PhoneBinding& phone, const GSM_MultiSMSMessage& group, CSMS& record);
// Applies one part of a group to record; showText says whether the part's text is shown.
void DecodeSMSPart(PhoneBinding& phone, const GSM_SMSMessage& part, bool showText, CSMS& record);

// The "Details" text a status report's TP-Status byte appends (no error-class prefix).
std::string TPStatusText(unsigned char status);
