// The RTTTL parser: names, defaults, notes and the limits of text, name and note count.
#include "features/rtttl.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Note {
    int note;
    int duration;
    int spec;
    int scale;
    int style;
    int tempo;
};

struct Case {
    const char* label;
    std::string text;
    std::string name;
    int count;
    std::vector<Note> notes; // the first notes, checked field by field
};

std::string NameOf(const GSM_Ringtone& ringtone) {
    std::string name;
    for (std::size_t i = 0; ringtone.Name[i] != 0 || ringtone.Name[i + 1] != 0; i += 2)
        name += static_cast<char>(ringtone.Name[i + 1]);
    return name;
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"tune example",
         "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g",
         "Tune",
         5,
         {{0x10, 0x40, 0x00, 6, 0x40, 125},
          {0x40, 0x60, 0x00, 6, 0x40, 125},
          {0x00, 0x60, 0x00, 0, 0x40, 125},
          {0xB0, 0x60, 0x00, 5, 0x40, 125},
          {0x80, 0x60, 0x00, 6, 0x40, 125}}},
        {"leading colon names Gammu",
         ":d=4,o=5,b=63:c",
         "Gammu",
         1,
         {{0x10, 0x40, 0, 5, 0x40, 63}}},
        {"no colon: the whole text is the name", "Just a name", "Just a name", 0, {}},
        {"empty text", "", "", 0, {}},
        {"initial values", "x:z=1:c", "x", 1, {{0x10, 0x40, 0, 5, 0x40, 63}}},
        {"s=N in the defaults",
         "x:d=4,s=N:c,d",
         "x",
         2,
         {{0x10, 0x40, 0, 5, 0x00, 63}, {0x30, 0x40, 0, 5, 0x00, 63}}},
        {"s=S among the notes",
         "x:d=4:c,s=S,d",
         "x",
         2,
         {{0x10, 0x40, 0, 5, 0x40, 63}, {0x30, 0x40, 0, 5, 0x80, 63}}},
        {"style: third character wins", "x:snc:c", "x", 1, {{0x10, 0x40, 0, 5, 0x40, 63}}},
        {"style: second character alone", "x:sn:c", "x", 1, {{0x10, 0x40, 0, 5, 0x00, 63}}},
        {"d=3 and o=9 change nothing", "x:d=3,o=9:c", "x", 1, {{0x10, 0x40, 0, 5, 0x40, 63}}},
        {"every duration",
         "x:d=1:c,2c,4c,8c,16c,32c,64c",
         "x",
         7,
         {{0x10, 0x00, 0, 5, 0x40, 63},
          {0x10, 0x20, 0, 5, 0x40, 63},
          {0x10, 0x40, 0, 5, 0x40, 63},
          {0x10, 0x60, 0, 5, 0x40, 63},
          {0x10, 0x80, 0, 5, 0x40, 63},
          {0x10, 0xA0, 0, 5, 0x40, 63},
          {0x10, 0x00, 0, 5, 0x40, 63}}},
        {"letters, sharps and H",
         "x:d=4:C#,D,E#,F#,G#,A#,B,H#,h",
         "x",
         9,
         {{0x20, 0x40, 0, 5, 0x40, 63},
          {0x30, 0x40, 0, 5, 0x40, 63},
          {0x50, 0x40, 0, 5, 0x40, 63},
          {0x70, 0x40, 0, 5, 0x40, 63},
          {0x90, 0x40, 0, 5, 0x40, 63},
          {0xB0, 0x40, 0, 5, 0x40, 63},
          {0xC0, 0x40, 0, 5, 0x40, 63},
          {0xC0, 0x40, 0, 5, 0x40, 63},
          {0xC0, 0x40, 0, 5, 0x40, 63}}},
        {"dot before the scale digit only",
         "x:d=4:a.5,a5.,p.",
         "x",
         3,
         {{0xA0, 0x40, 0x40, 5, 0x40, 63},
          {0xA0, 0x40, 0x00, 5, 0x40, 63},
          {0x00, 0x40, 0x40, 0, 0x40, 63}}},
        {"scale digits outside 4..7 keep the running scale",
         "x:o=6:c3,c8,c44,c7",
         "x",
         4,
         {{0x10, 0x40, 0, 6, 0x40, 63},
          {0x10, 0x40, 0, 6, 0x40, 63},
          {0x10, 0x40, 0, 6, 0x40, 63},
          {0x10, 0x40, 0, 7, 0x40, 63}}},
        {"o= among the notes sets the running scale",
         "x:o=4:c,o=7,c,o=2,c",
         "x",
         3,
         {{0x10, 0x40, 0, 4, 0x40, 63},
          {0x10, 0x40, 0, 7, 0x40, 63},
          {0x10, 0x40, 0, 7, 0x40, 63}}},
        {"any tempo", "x:b=-5:c", "x", 1, {{0x10, 0x40, 0, 5, 0x40, -5}}},
        {"empty fields and blanks are skipped",
         "x::d=8, o=7 ::c,,  d",
         "x",
         2,
         {{0x10, 0x60, 0, 7, 0x40, 63}, {0x30, 0x60, 0, 7, 0x40, 63}}},
        {"a bare d takes no value from the next token",
         "x:d,8:c",
         "x",
         1,
         {{0x10, 0x40, 0, 5, 0x40, 63}}},
        {"a duration alone is a pause", "x:d=4:8", "x", 1, {{0x00, 0x60, 0, 0, 0x40, 63}}},
        {"300 notes keep 255", "x:d=4:" + Repeat("c,", 300), "x", 255, {}},
        {"name cut to 19", "ABCDEFGHIJKLMNOPQRSTUVWXYZ:d=4:c", "ABCDEFGHIJKLMNOPQRS", 1, {}},
        {"text of 2000 bytes cut to 1999",
         Repeat("x", 1995) + ":d=4:c",
         "xxxxxxxxxxxxxxxxxxx",
         0,
         {}},
        {"text of 1999 bytes kept", Repeat("x", 1993) + ":d=4:c", "xxxxxxxxxxxxxxxxxxx", 1, {}},
        {"parsing stops at a NUL", std::string("x:d=4:c\0,d", 10), "x", 1, {}},
    };
    return cases;
}

TEST(ParseRingtoneText, Cases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        auto ringtone = NewNoteRingtone();
        ASSERT_EQ(ParseRingtoneText(c.text, *ringtone), ERR_NONE);
        EXPECT_EQ(ringtone->Format, RING_NOTETONE);
        EXPECT_EQ(NameOf(*ringtone), c.name);
        ASSERT_EQ(ringtone->NoteTone.NrCommands, c.count);
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            SCOPED_TRACE("note " + std::to_string(i));
            const GSM_RingCommand& command = ringtone->NoteTone.Commands[i];
            const Note& want = c.notes[i];
            EXPECT_EQ(command.Type, RING_Note);
            EXPECT_EQ(static_cast<int>(command.Note.Note), want.note);
            EXPECT_EQ(static_cast<int>(command.Note.Duration), want.duration);
            EXPECT_EQ(static_cast<int>(command.Note.DurationSpec), want.spec);
            EXPECT_EQ(static_cast<int>(command.Note.Scale), want.scale);
            EXPECT_EQ(static_cast<int>(command.Note.Style), want.style);
            EXPECT_EQ(command.Note.Tempo, want.tempo);
        }
    }
}

// A record used before keeps nothing of the earlier text.
TEST(ParseRingtoneText, ReusedRecordShowsOnlyTheNewText) {
    auto ringtone = NewNoteRingtone();
    ParseRingtoneText("A long first name:d=4:c,d,e", *ringtone);
    ParseRingtoneText("B:d=4:8p", *ringtone);
    EXPECT_EQ(NameOf(*ringtone), "B");
    ASSERT_EQ(ringtone->NoteTone.NrCommands, 1);
    EXPECT_EQ(static_cast<int>(ringtone->NoteTone.Commands[0].Note.Scale), 0);
}

// The name's UTF-16 code units.
std::vector<int> NameUnitsOf(const GSM_Ringtone& ringtone) {
    std::vector<int> units;
    for (std::size_t i = 0; ringtone.Name[i] != 0 || ringtone.Name[i + 1] != 0; i += 2)
        units.push_back(ringtone.Name[i] * 256 + ringtone.Name[i + 1]);
    return units;
}

// The character type of the locale for a scope.
class ScopedCType {
public:
    explicit ScopedCType(const char* name) : m_previous(std::setlocale(LC_CTYPE, nullptr)) {
        m_set = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~ScopedCType() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

// A byte the locale cannot read stands for the character of its number; nothing is cut.
TEST(ParseRingtoneText, ANameIsKeptWholeWhateverTheLocaleReads) {
    const struct {
        const char* locale;
        std::string name;
        std::vector<int> units;
    } rows[] = {
        {"C", "Caf\xc3\xa9 bar", {'C', 'a', 'f', 0xC3, 0xA9, ' ', 'b', 'a', 'r'}},
        {"C.UTF-8", "Caf\xc3\xa9 bar", {'C', 'a', 'f', 0xE9, ' ', 'b', 'a', 'r'}},
        {"C.UTF-8",
         "Tun\xff"
         "e",
         {'T', 'u', 'n', 0xFF, 'e'}},
        {"C.UTF-8", "cut \xe2\x82", {'c', 'u', 't', ' ', 0xE2, 0x82}},
        // Outside the 16-bit plane: a surrogate pair, never split at the name's limit.
        {"C.UTF-8", "\xf0\x9f\x8e\xb5 x", {0xD83C, 0xDFB5, ' ', 'x'}},
        {"C.UTF-8",
         "ABCDEFGHIJKLMNOPQR\xf0\x9f\x8e\xb5",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q',
          'R'}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale + (": " + row.name));
        const ScopedCType locale(row.locale);
        ASSERT_TRUE(locale.Set());
        auto ringtone = NewNoteRingtone();
        ParseRingtoneText(row.name + ":d=4:c", *ringtone);
        EXPECT_EQ(NameUnitsOf(*ringtone), row.units);
        EXPECT_EQ(ringtone->NoteTone.NrCommands, 1);
    }
}

} // namespace
