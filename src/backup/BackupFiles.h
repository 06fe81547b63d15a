// The files a backup writes for each node, made from what the node's read left in the view.
#pragma once

#include "records/TelvaneViewData.h"

#include <string>
#include <vector>

struct BackupFile {
    std::string name; // inside the backup's folder
    std::string bytes;
};

// node's files: "phone-memory.vcf", "sim.vcf" and "own.vcf" for the three phonebooks (the vCard
// export), "messages.smsbackup" for "SMS Messages" (the library's SMS backup), "calendar.ics"
// for "Calendar" (iCalendar), and for every node its CSV file, named from the node
// ("SMSC Settings": "smsc-settings.csv"; the WAP "Settings": "wap-settings.csv"). A node that
// "Save to file..." saves gets the same lines; the others get CSV lines in the same form:
// the call registers location, name, number and date, "Information" a line per row of its list
// (label and value), "Date Time" one line with the clock's text.
std::vector<BackupFile> BackupFilesFor(const CTelvaneViewData& data, const std::string& node,
                                       char separator);

// How many entries of node data holds: the rows its list shows; the clock counts 1 once read.
int BackupCount(const CTelvaneViewData& data, const std::string& node);
