// The calendar notes as iCalendar 2.0 (.ics) or vCalendar 1.0 (.vcs), by the library's writer.
#pragma once

#include "platform/ReplacingFileWriter.h"
#include "records/Records.h"

#include <string>

enum class CalendarFileFormat { ICalendar, VCalendar };

// One event per note, in array order, inside one calendar. Times are written as the phone
// shows them, in local time without a zone: the library would mark a time of a phone that
// keeps no zone as UTC. false with the library's reason in error when a note cannot be written.
bool CalendarText(const RecordArray<CCalendarNote>& records, CalendarFileFormat format,
                  std::string& text, std::string& error);

// Writes CalendarText to path; false with the reason in error when it could not.
bool SaveCalendarFile(const std::string& path, const RecordArray<CCalendarNote>& records,
                      CalendarFileFormat format, std::string& error,
                      IFileOutput& output = SystemFileOutput());
