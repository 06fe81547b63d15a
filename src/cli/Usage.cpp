// The help text; the man page telvane-cli.1 says the same at more length.
#include "cli/Usage.h"

#include "cli/CliArguments.h"
#include "views/NodeCommands.h"

#include <vector>

namespace {
constexpr std::string_view kUsage = R"(Usage: telvane-cli [OPTION...] COMMAND [ARG...]
Reads and writes a phone through the same features as the Telvane window.

Options (for this run only, unless "options --save"); they may stand anywhere before "--":
  -p, --port=DEVICE      serial device, e.g. a /dev/serial/by-id name ("com1:" to
                         "com4:" are /dev/ttyS0 to /dev/ttyS3)
  -c, --connection=TYPE  connection type, e.g. fbus, mbus, dlr3, at
  -s, --separator=CHAR   list separator for CSV files
  -f, --format=FORMAT    how get prints its list: tsv (default), csv or json
  -v, --verbose          status texts and progress on stderr
  -h, --help             this text
  -V, --version          the version

Commands:
  get NODE                     Get from Phone on NODE; print the list as the window shows it
                               (and, on the logos, the picture as logo show prints it)
  save NODE FILE               Get from Phone on NODE, then Save to file... into FILE: CSV, or
                               a vCard 3.0 file (.vcf, on the phonebooks), the library's SMS
                               backup (.smsbackup, on "SMS Messages"), iCalendar (.ics) or
                               vCalendar (.vcs, on "Calendar") or a logo file (.bmp, .nlm,
                               .xpm, .nsl, .nol on the logos) by FILE's extension
  set-clock                    set the phone's clock from the computer's clock
  alarm set TIME               set the phone's alarm clock to TIME (HH:MM) and read it back
  ringtone show FILE           open an RTTTL file; print the list ("Ringtone Name") and the text
  ringtone send FILE LOCATION  open FILE, then send it to the phone's ringtone LOCATION
  ringtone save FILE OUT       open FILE, then save it into OUT (RTTTL, MIDI, OTT, iMelody or
                               WAV by OUT's name)
  logo show NODE FILE          open a logo file on "Startup" or "Operator"; print the list
                               and the picture ("#" a set pixel, "." a clear one)
  logo send NODE FILE --yes    open FILE, then send it to the phone as its logo (replacing the
                               phone's), and read it back
  logo save NODE FILE OUT      open FILE, then save it into OUT (BMP, NLM, XPM, NSL for the
                               startup logo, NOL for the operator logo, by OUT's name; else CSV)
  netmonitor PAGE|limited|full|off
                               print netmonitor page PAGE, or switch the netmonitor menu
  restore DIR [--dry-run] [--replace]
                               put the phonebooks of a backup folder back on the phone: each
                               entry at its own location, into empty locations only unless
                               --replace; --dry-run prints the plan and writes nothing
  entry add MEMORY NAME NUMBER write a new entry into the first free location of MEMORY
                               ("Phone Memory" or "SIM"); print it as the phone holds it
  entry set MEMORY LOCATION NAME NUMBER
                               write the entry at LOCATION, replacing what is there
  entry delete MEMORY LOCATION [--yes]
                               delete the entry at LOCATION after a question on the terminal
                               (--yes: without it)
  selftest --yes               run the phone's self tests (the phone is switched off meanwhile)
  options [--save]             print port, connection and separator; with --save store them
  backup DIR                   read every node over one connection into a new folder inside
                               DIR (vCards, the SMS backup, calendar.ics, the logos, a CSV per
                               node, summary.txt);
                               print the summary
  send-sms NUMBER [TEXT|-] [--smsc=NUMBER] [--report]
                               send TEXT (none or "-": stdin, UTF-8) to NUMBER, as many parts
                               as it needs, through the first SMS centre set's number unless
                               --smsc; --report requests a delivery report; print each part's
                               message reference

@NODES@A list is printed as a line of column headings, then a line per row, cells separated by TAB;
a backslash, TAB, CR or LF inside a cell is written as \\, \t, \r or \n. With --format=csv the
lines are CSV lines with the list separator, with --format=json an array of objects keyed by the
headings (UTF-8). Texts of the window's message boxes go to stderr, one paragraph per box; the
text pane's text goes to stdout. Nothing goes to stdout when the connection failed.

Ctrl+C ends the operation at once, also inside a library call: what was read is printed, nothing
is saved, a backup stops and its summary says where; Ctrl+C again quits at once.

Exit status: 0 when the command reported no error, 1 when it did (connection failed, query
failed, a file that could not be written), 2 for usage errors, 130 when Ctrl+C ended it. backup:
0 when every node was read or is not supported by the phone, 1 when one failed, the backup
stopped or a file could not be written, 2 when nothing could be read. Warnings about the
settings file are shown but do not change it.
)";

// "  get:  "Information", ..." wrapped at 80 columns.
std::string NodeLines(std::string_view label, const std::vector<std::string_view>& nodes) {
    std::string text;
    std::string line = "  " + std::string(label);
    line.resize(8, ' ');
    bool first = true;
    for (const auto node : nodes) {
        const std::string item = "\"" + std::string(node) + "\"";
        if (!first && line.size() + item.size() + 2 > 80) {
            text += line + ",\n";
            line = std::string(8, ' ');
        } else if (!first) {
            line += ", ";
        }
        line += item;
        first = false;
    }
    return text + line + "\n";
}
} // namespace

std::string UsageText() {
    std::string text(kUsage);
    text.replace(text.find("@NODES@"), 7,
                 "NODE is a tree node name as in the window, in any case:\n" +
                     NodeLines("get:", NodesForCommand(NodeCommand::GetFromPhone)) +
                     NodeLines("save:", SaveCommandNodes()) + "\n");
    return text;
}

std::string_view VersionText() {
    return "telvane-cli " TELVANE_VERSION "\n";
}
