// RTTTL text parsing: name, defaults section and notes section into note commands.
#include "features/rtttl.h"

#include "features/InputNumber.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kNameUnits = kRingtoneNameLimit;
constexpr std::string_view kNamelessName = "Gammu";
constexpr std::string_view kTokenSeparators = ", ";

constexpr std::array<std::pair<int, GSM_RingNoteDuration>, 6> kDurations{{
    {1, Duration_Full},
    {2, Duration_1_2},
    {4, Duration_1_4},
    {8, Duration_1_8},
    {16, Duration_1_16},
    {32, Duration_1_32},
}};

constexpr std::array<std::pair<char, GSM_RingNoteNote>, 8> kNoteLetters{{
    {'a', Note_A},
    {'b', Note_H},
    {'h', Note_H},
    {'c', Note_C},
    {'d', Note_D},
    {'e', Note_E},
    {'f', Note_F},
    {'g', Note_G},
}};

constexpr std::array<std::pair<GSM_RingNoteNote, GSM_RingNoteNote>, 5> kSharps{{
    {Note_C, Note_Cis},
    {Note_D, Note_Dis},
    {Note_F, Note_Fis},
    {Note_G, Note_Gis},
    {Note_A, Note_Ais},
}};

constexpr std::array<std::pair<char, GSM_RingNoteStyle>, 3> kStyleLetters{{
    {'n', NaturalStyle},
    {'c', ContinuousStyle},
    {'s', StaccatoStyle},
}};

constexpr int kFirstScale = 4;
constexpr int kLastScale = 7;

template <typename Key, typename Value, std::size_t N>
std::optional<Value> Lookup(const std::array<std::pair<Key, Value>, N>& table, Key key) {
    for (const auto& [k, v] : table)
        if (k == key)
            return v;
    return std::nullopt;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Fields as a tokenizer gives them: empty fields skipped.
std::vector<std::string_view> Tokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(separators, pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        tokens.push_back(text.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

struct Running {
    GSM_RingNoteDuration duration = Duration_1_4;
    GSM_RingNoteScale scale = Scale_880;
    int tempo = 63;
    GSM_RingNoteStyle style = ContinuousStyle;
};

// The number after "x=": read from the third character on; a shorter token has none.
int ValueOf(std::string_view token) {
    return token.size() > 2 ? InputToNumber(token.substr(2)) : 0;
}

void SetScale(Running& run, int value) {
    if (value >= kFirstScale && value <= kLastScale)
        run.scale = static_cast<GSM_RingNoteScale>(value);
}

void SetDuration(GSM_RingNoteDuration& duration, int value) {
    if (const auto code = Lookup(kDurations, value))
        duration = *code;
}

// The second and then the third character may name a style; the later one wins.
void ApplyStyle(Running& run, std::string_view token) {
    for (std::size_t i = 1; i < 3 && i < token.size(); ++i)
        if (const auto style = Lookup(kStyleLetters, Lower(token[i])))
            run.style = *style;
}

void ApplyDefault(Running& run, std::string_view token) {
    switch (Lower(token.front())) {
    case 'd':
        SetDuration(run.duration, ValueOf(token));
        break;
    case 'o':
        SetScale(run, ValueOf(token));
        break;
    case 'b':
        run.tempo = ValueOf(token);
        break;
    case 's':
        ApplyStyle(run, token);
        break;
    default:
        break;
    }
}

// Digits from pos on, saturating; pos is moved past them.
int ReadDigits(std::string_view token, std::size_t& pos) {
    int value = 0;
    for (; pos < token.size() && IsDigit(token[pos]); ++pos)
        value = value > 100000 ? value : value * 10 + (token[pos] - '0');
    return value;
}

GSM_RingNote ReadNote(const Running& run, std::string_view token) {
    GSM_RingNote note{};
    note.Duration = run.duration;
    note.DurationSpec = NoSpecialDuration;
    note.Note = Note_Pause;
    note.Style = run.style;
    note.Tempo = run.tempo;
    note.Scale = static_cast<GSM_RingNoteScale>(0);

    std::size_t pos = 0;
    if (pos < token.size() && IsDigit(token[pos]))
        SetDuration(note.Duration, ReadDigits(token, pos));
    if (pos >= token.size())
        return note;
    note.Note = Lookup(kNoteLetters, Lower(token[pos])).value_or(Note_Pause);
    ++pos;
    if (pos < token.size() && token[pos] == '#') {
        note.Note = Lookup(kSharps, note.Note).value_or(note.Note);
        ++pos;
    }
    // The dot counts only before the scale digit.
    if (pos < token.size() && token[pos] == '.') {
        note.DurationSpec = DottedNote;
        ++pos;
    }
    if (note.Note != Note_Pause) {
        note.Scale = run.scale;
        if (pos < token.size() && IsDigit(token[pos])) {
            const int scale = ReadDigits(token, pos);
            if (scale >= kFirstScale && scale <= kLastScale)
                note.Scale = static_cast<GSM_RingNoteScale>(scale);
        }
    }
    return note;
}

// The UTF-16 code units of name as the locale reads it. A byte the locale cannot read is taken
// as the character of the same number, as ISO 8859-1 reads it, so that the name is never cut.
std::vector<std::uint16_t> NameUnits(std::string_view name) {
    std::vector<std::uint16_t> units;
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < name.size();) {
        wchar_t wide = 0;
        std::size_t length = std::mbrtowc(&wide, name.data() + pos, name.size() - pos, &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
            length == 0) {
            wide = static_cast<unsigned char>(name[pos]);
            length = 1;
            state = std::mbstate_t{};
        }
        const auto code = static_cast<std::uint32_t>(wide);
        if (code > 0x10FFFF) {
            units.push_back(0xFFFD);
        } else if (code > 0xFFFF) {
            units.push_back(static_cast<std::uint16_t>(0xD800 | ((code - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 | ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
        pos += length;
    }
    return units;
}

// The library's 16-bit form of name, cut to the phone's name length in characters.
void SetName(GSM_Ringtone& ringtone, std::string_view name) {
    const std::vector<std::uint16_t> units = NameUnits(name);
    std::size_t count = std::min(units.size(), kNameUnits);
    // Never keep the first half of a surrogate pair alone.
    if (count > 0 && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF)
        --count;
    std::memset(ringtone.Name, 0, sizeof ringtone.Name);
    for (std::size_t i = 0; i < count; ++i) {
        ringtone.Name[2 * i] = static_cast<unsigned char>(units[i] >> 8);
        ringtone.Name[2 * i + 1] = static_cast<unsigned char>(units[i] & 0xFF);
    }
}

} // namespace

std::unique_ptr<GSM_Ringtone> NewNoteRingtone() {
    auto ringtone = std::make_unique<GSM_Ringtone>();
    std::memset(ringtone.get(), 0, sizeof(GSM_Ringtone));
    ringtone->Format = RING_NOTETONE;
    return ringtone;
}

GSM_Error ParseRingtoneText(const std::string& text, GSM_Ringtone& ringtone) {
    std::string_view work(text);
    work = work.substr(0, work.find('\0'));
    if (work.size() > kRingtoneTextLimit)
        work = work.substr(0, kRingtoneTextLimit);

    const auto fields = Tokens(work, ":");
    std::size_t next = 0;
    const auto field = [&]() -> std::string_view {
        return next < fields.size() ? fields[next++] : "";
    };
    const std::string_view name = !work.empty() && work.front() == ':' ? kNamelessName : field();
    const std::string_view defaults = field();
    const std::string_view notes = field();
    SetName(ringtone, name);

    Running run;
    for (const std::string_view token : Tokens(defaults, kTokenSeparators))
        ApplyDefault(run, token);

    int count = 0;
    for (const std::string_view token : Tokens(notes, kTokenSeparators)) {
        if (count == GSM_MAX_RINGTONE_NOTES)
            break;
        switch (Lower(token.front())) {
        case 'o':
            SetScale(run, ValueOf(token));
            ApplyStyle(run, token);
            break;
        case 's':
            ApplyStyle(run, token);
            break;
        default: {
            GSM_RingCommand& command = ringtone.NoteTone.Commands[count++];
            command.Type = RING_Note;
            command.Value = 0;
            command.Note = ReadNote(run, token);
            break;
        }
        }
    }
    ringtone.NoteTone.NrCommands = count;
    return ERR_NONE;
}
