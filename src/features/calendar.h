// Reading the phone's calendar notes.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

// The texts the list shows for one note as the library read it; the note itself is kept in
// the record for the calendar exports.
void DecodeCalendarNote(PhoneBinding& phone, const GSM_CalendarEntry& note, CCalendarNote& record);

// Every note from the start of the phone's list to its end.
void ReadCalendar(FeatureContext& ctx, RecordArray<CCalendarNote>& records);
