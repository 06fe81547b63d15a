// What the window shows of the demo phone (tools/phonesim/phones/demo.json), whichever protocol
// serves it.
#pragma once

#include "WindowGestures.h"

#include <string>

// Texts beyond ASCII, in UTF-8.
inline constexpr const char* kZoe = "Zo\xc3\xab M\xc3\xbcller";
inline constexpr const char* kTickets = "Tickets booked: Sat 14:30, screen 3. \xc2\xa3"
                                        "8 each @ the door";
inline constexpr const char* kPrivet =
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82! "
    "\xd0\xa3\xd0\xb2\xd0\xb8\xd0\xb4\xd0\xb8\xd0\xbc\xd1\x81\xd1\x8f "
    "\xd0\xb2 \xd0\xbf\xd1\x8f\xd1\x82\xd0\xbd\xd0\xb8\xd1\x86\xd1\x83?";
// The three parts of the long message, each with its own text.
inline constexpr const char* kDirections[] = {
    "Directions: leave the motorway at junction 12, follow the signs for the town centre and take "
    "the second exit at the big roundab",
    "out. Go past the petrol station, then turn left after the church onto Mill Lane. We are the "
    "white house with the green door, n",
    "umber 27. Park on the drive."};

inline const ListLines kSimList = {
    {"Number", "Location", "Name", "Phone"},      {"1", "SIM", "Alice Brown", "+447700900101"},
    {"2", "SIM", "Bob Carter", "+447700900202"},  {"4", "SIM", "Chloe Davis", "07700900303"},
    {"5", "SIM", "Dan Evans", "+447700900404"},   {"8", "SIM", "Emma Fox", "+447700900505"},
    {"11", "SIM", "Gym", "01632960877"},          {"15", "SIM", "Hotel Astoria", "+390612345678"},
    {"23", "SIM", "Ivan Petrov", "+74951234567"}, {"24", "SIM", "Jo", "07700900606"},
};
inline const ListLines kPhoneMemoryList = {{"Number", "Location", "Name", "Phone"},
                                           {"1", "Phone Memory", "Mum", "01632960481"},
                                           {"2", "Phone Memory", "Dad mobile", "+447700900417"},
                                           {"3", "Phone Memory", "Dentist", "01632960733"},
                                           {"5", "Phone Memory", kZoe, "+4930901820"},
                                           {"6", "Phone Memory", "Taxi Rank", "01632960999"},
                                           {"9", "Phone Memory", "Work desk", "02079460123"},
                                           {"12", "Phone Memory", "Pizza Roma", "01632960055"},
                                           {"40", "Phone Memory", "Voicemail", "901"}};

inline const ListLines kOwnList = {{"Number", "Location", "Name", "Phone"},
                                   {"1", "Own", "My number", "+447700900999"}};
// The phone's clock starts at 09:41:00 with the phone and runs on.
inline const ListLines kDateTimeList = {{"Date Time"}, {"Mon May  6 09:4* 2024"}};
inline const ListLines kDialedList = {
    {"Number", "Location", "Name", "Phone", "Date and time"},
    {"1", "Dialed", "Mum", "01632960481", "Mon May  6 08:15:02 2024"},
    {"2", "Dialed", "", "+447700900777", "Sun May  5 19:42:30 2024"},
    {"3", "Dialed", "Alice Brown", "+447700900101", "Sat May  4 12:03:11 2024"}};
inline const ListLines kReceivedList = {
    {"Number", "Location", "Name", "Phone", "Date and time"},
    {"1", "Received", "Bob Carter", "+447700900202", "Mon May  6 07:58:40 2024"},
    {"2", "Received", "Work desk", "02079460123", "Fri May  3 16:20:05 2024"}};
inline const ListLines kMissingList = {
    {"Number", "Location", "Name", "Phone", "Date and time"},
    {"1", "Missing", "", "01632960123", "Mon May  6 09:05:55 2024"},
    {"2", "Missing", "Dentist", "01632960733", "Thu May  2 10:30:00 2024"},
    {"3", "Missing", "Emma Fox", "+447700900505", "Tue Apr 30 21:17:48 2024"}};

// The demo phone's messages.
inline const ListLines kSmsList = {
    {"Item", "Folder", "Coding", "Status", "Remote Number", "Sent Date", "SMSC Number",
     "SMSC Response", "Delivery Status", "Details", "Text"},
    {"1", "Inbox", "Default GSM alphabet", "UnRead", "+447700900101",
     "Mon May  6 08:30:12 2024 +0100", "+447958879879", "", "", "",
     "Running 10 min late, save me a seat!"},
    {"2", "Inbox", "Default GSM alphabet", "Read", "+447700900202",
     "Sun May  5 21:04:55 2024 +0100", "+447958879879", "", "", "", kTickets},
    {"3", "Inbox", "Unicode", "Read", "+74951234567", "Sat May  4 17:45:00 2024 +0300",
     "+79168999100", "", "", "", kPrivet},
    {"5", "Inbox", "8 bit", "Read", "+447700900303", "Fri May  3 11:11:11 2024 +0100",
     "+447958879879", "", "", "", "8 bit SMS, cannot be displayed here"},
    {"6", "Inbox", "Default GSM alphabet", "Read", "+447700900404",
     "Thu May  2 19:00:01 2024 +0100", "+447958879879", "", "", "1/3", kDirections[0]},
    {"7", "Inbox", "Default GSM alphabet", "Read", "+447700900404",
     "Thu May  2 19:00:03 2024 +0100", "+447958879879", "", "", "2/3", kDirections[1]},
    {"8", "Inbox", "Default GSM alphabet", "UnRead", "+447700900404",
     "Thu May  2 19:00:04 2024 +0100", "+447958879879", "", "", "3/3", kDirections[2]},
    {"10", "Outbox", "Default GSM alphabet", "Sent", "+447700900101", "", "", "", "", "",
     "On my way, see you at the station."},
    {"11", "Outbox", "Default GSM alphabet", "UnSent", "07700900606", "", "", "", "", "",
     "Happy birthday Jo!"},
    {"13", "Inbox", "", "Read", "+447700900101", "Mon May  6 08:40:00 2024 +0100", "+447958879879",
     "Mon May  6 08:40:07 2024 +0100", "Delivered", "SM received by the SME", ""},
    {"14", "Inbox", "", "Read", "+447700900202", "Sun May  5 22:10:00 2024 +0100", "+447958879879",
     "Sun May  5 22:15:30 2024 +0100", "Pending", "Temporary error, SME busy", ""},
    {"15", "Inbox", "", "Read", "+390612345678", "Wed May  1 09:00:00 2024 +0100", "+447958879879",
     "Thu May  2 09:00:00 2024 +0100", "Failed", "Permanent error, No internetworking available",
     ""}};

// The same messages as CSV lines, in the record's field order: the folder comes fifth.
inline const std::string kSmsFile = Join(
    {"1,Default GSM alphabet,UnRead,+447700900101,Inbox,Mon May  6 08:30:12 2024 +0100,"
     "+447958879879,,,,\"Running 10 min late, save me a seat!\"",
     "2,Default GSM alphabet,Read,+447700900202,Inbox,Sun May  5 21:04:55 2024 +0100,"
     "+447958879879,,,,\"" +
         std::string(kTickets) + "\"",
     "3,Unicode,Read,+74951234567,Inbox,Sat May  4 17:45:00 2024 +0300,+79168999100,,,," +
         std::string(kPrivet),
     "5,8 bit,Read,+447700900303,Inbox,Fri May  3 11:11:11 2024 +0100,+447958879879,,,,"
     "\"8 bit SMS, cannot be displayed here\"",
     "6,Default GSM alphabet,Read,+447700900404,Inbox,Thu May  2 19:00:01 2024 +0100,"
     "+447958879879,,,1/3,\"" +
         std::string(kDirections[0]) + "\"",
     "7,Default GSM alphabet,Read,+447700900404,Inbox,Thu May  2 19:00:03 2024 +0100,"
     "+447958879879,,,2/3,\"" +
         std::string(kDirections[1]) + "\"",
     "8,Default GSM alphabet,UnRead,+447700900404,Inbox,Thu May  2 19:00:04 2024 +0100,"
     "+447958879879,,,3/3," +
         std::string(kDirections[2]),
     "10,Default GSM alphabet,Sent,+447700900101,Outbox,,,,,,"
     "\"On my way, see you at the station.\"",
     "11,Default GSM alphabet,UnSent,07700900606,Outbox,,,,,,Happy birthday Jo!",
     "13,,Read,+447700900101,Inbox,Mon May  6 08:40:00 2024 +0100,+447958879879,"
     "Mon May  6 08:40:07 2024 +0100,Delivered,SM received by the SME,",
     "14,,Read,+447700900202,Inbox,Sun May  5 22:10:00 2024 +0100,+447958879879,"
     "Sun May  5 22:15:30 2024 +0100,Pending,\"Temporary error, SME busy\",",
     "15,,Read,+390612345678,Inbox,Wed May  1 09:00:00 2024 +0100,+447958879879,"
     "Thu May  2 09:00:00 2024 +0100,Failed,\"Permanent error, No internetworking available\","});
