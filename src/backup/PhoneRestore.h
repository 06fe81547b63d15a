// "Restore to Phone": the phonebooks and messages of a folder that "Back Up Phone" wrote put
// back on a phone, contacts into empty locations unless the user lets occupied ones be replaced,
// messages into the phone's folders, each entry read back.
#pragma once

#include "features/FeatureContext.h"

#include <optional>
#include <string>
#include <vector>

struct RestoreRequest {
    std::string folder;
    bool dryRun = false;         // the plan only: nothing is written
    std::optional<bool> replace; // whether occupied locations are replaced; unset: asked
    bool confirmed = false;      // the plan is not put to the user before the writes
};

enum class RestoreOutcome {
    Planned, // not tried (a dry run, or the restore stopped before it)
    Written,
    Skipped, // reason says why: already there, occupied, no room
    Failed,  // reason: the library's text, or what the read-back found
};

// One entry of the backup and where it goes.
struct RestoreItem {
    std::string node; // "Phone Memory", "SIM", "SMS Messages", "Calendar"
    int location = 0; // on the phone; 0: no room for it (a message: not saved yet)
    std::string name; // a message: its first words
    std::string number;
    std::string folder;    // a message: the phone's folder it goes into
    bool occupied = false; // the phone holds another entry there
    RestoreOutcome outcome = RestoreOutcome::Planned;
    std::string reason;
    std::string when; // a calendar note: its type, start and alarm
};

struct RestoreResult {
    std::string refusal; // why the folder was not taken; empty: it was
    std::vector<RestoreItem> items;
    std::string plan;       // what the restore would do, as shown before the writes
    bool written = false;   // the writes were started (not a dry run, not declined)
    std::string stopReason; // why the writes stopped early: the library's text or "Cancelled"
    bool cancelled = false;
    bool connectFailed = false;
    std::string summary; // written, skipped and failed, each entry with its reason
};

// How a restore went, for telvane-cli's exit status.
enum class RestoreVerdict {
    Complete,   // every entry written or rightly skipped, or a dry run / declined plan
    Incomplete, // an entry failed or the restore stopped
    Nothing,    // nothing could be written: the folder was refused or the phone not reached
};
RestoreVerdict JudgeRestore(const RestoreResult& result);

// Reads the folder's phone-memory.vcf, sim.vcf, messages.smsbackup and calendar.ics, reads the
// phone's memories, messages and calendar over one connection, plans where each entry goes (its
// own location where the vCard names it, else the first free ones), each message (the folder it
// came from, else the inbox or the outbox as it was received or sent) and each note (added where
// the phone puts it); a message or note the phone already holds is skipped. Then, unless a dry
// run, asks (the plan; whether to replace occupied locations) and writes. Progress and
// "Restoring..." show in the status bar; Cancel stops it between two entries.
RestoreResult RestorePhone(FeatureContext& ctx, const RestoreRequest& request);
