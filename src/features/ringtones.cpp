// Ringtone files in and out, and the ringtone write to the phone.
#include "features/ringtones.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kRingtonesNode = "Ringtones";
constexpr const char* kOpenTitle = "Open File";
constexpr const char* kOpenFilter =
    "RTTL Files (*.rtx *.rtttl *.txt) |*.rtx;*.rtttl;*.txt|All Files (*) |*||";

// The names a ringtone may be saved under, by their last four characters in upper case.
constexpr std::array<std::string_view, 6> kSaveExtensions = {".RTX", ".MID", ".OTT",
                                                             ".IMY", ".IME", ".WAV"};

std::string UpperTail(const std::string& path, std::size_t length) {
    std::string tail = path.substr(path.size() > length ? path.size() - length : 0);
    for (char& c : tail)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return tail;
}

bool HasSaveExtension(const std::string& path) {
    const std::string tail = UpperTail(path, 4);
    for (const std::string_view extension : kSaveExtensions)
        if (tail == extension)
            return true;
    return false;
}

// The locations a ringtone may be written to.
constexpr int kFirstRingtoneLocation = 1;
constexpr int kLastRingtoneLocation = 255;

// The tempo the library's writers get when a text gives none or one out of range.
constexpr int kDefaultTempo = 63;
constexpr int kSlowestTempo = 25;
constexpr int kFastestTempo = 900;

void UsePlayableTempos(GSM_Ringtone& ringtone) {
    for (int i = 0; i < ringtone.NoteTone.NrCommands; ++i) {
        GSM_RingNote& note = ringtone.NoteTone.Commands[i].Note;
        note.Tempo = PlayableTempo(note.Tempo);
    }
}

} // namespace

std::string RingtoneTextFromBytes(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        if (c == '\r')
            break;
        if (c == '\0')
            c = ' ';
    }
    return text.substr(0, text.find('\0'));
}

RingtoneFileText ReadRingtoneFile(const std::string& path) {
    const RegularFileBytes file = ReadRegularFile(path, kRingtoneFileLimit);
    RingtoneFileText result;
    result.read = file.read;
    result.error = file.error;
    if (file.read)
        result.text = RingtoneTextFromBytes(file.bytes);
    return result;
}

std::string LoadRingtoneText(const std::string& path) {
    return ReadRingtoneFile(path).text;
}

bool OpenRingtoneFile(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node) {
    if (node != kRingtonesNode)
        return false;
    FileDialogRequest request;
    request.title = kOpenTitle;
    request.filter = kOpenFilter;
    request.hideReadOnly = true;
    const std::optional<std::string> path = ctx.prompts.OpenFileName(request);
    if (!path)
        return false;

    const RingtoneFileText file = ReadRingtoneFile(*path);
    view.m_strRingtone = file.text;
    if (!file.read) {
        ctx.prompts.MessageBox("Cannot open " + *path + ": " + file.error);
        return false;
    }
    if (view.m_strRingtone.empty() || ctx.textPane == nullptr)
        return false;
    ctx.textPane->ClearSelection();
    ctx.textPane->AppendText(view.m_strRingtone);
    return true;
}

int PlayableTempo(int tempo) {
    if (tempo <= 0)
        return kDefaultTempo;
    return std::clamp(tempo, kSlowestTempo, kFastestTempo);
}

void SendRingtone(FeatureContext& ctx, const std::string& text, int location) {
    auto ringtone = NewNoteRingtone();
    g_lastPhoneResult = ParseRingtoneText(text, *ringtone);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;
    if (location == 0)
        return;
    // The phone's location field is one byte: anything else would overwrite another tune.
    if (location < kFirstRingtoneLocation || location > kLastRingtoneLocation) {
        ctx.prompts.MessageBox("Ringtone location " + std::to_string(location) +
                               " is not between 1 and 255; nothing was sent.");
        return;
    }
    ringtone->Location = location;
    UsePlayableTempos(*ringtone);

    if (!BeginPhoneOperation(ctx, false))
        return;
    int length = 0; // the phone's longest ringtone; not used
    if (!AcceptResult(ctx, ctx.phone().SetRingtone(ringtone.get(), &length)))
        return;
    EndPhoneOperation(ctx);
}

void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text) {
    SaveRingtoneFile(ctx, path, text, SystemFileOutput());
}

void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text,
                      IFileOutput& output) {
    // Without a known extension there is nothing defined to save.
    if (!HasSaveExtension(path)) {
        g_lastPhoneResult = ERR_NOTIMPLEMENTED;
        ctx.link.CheckPhoneResult(g_lastPhoneResult);
        return;
    }
    auto parsed = NewNoteRingtone();
    g_lastPhoneResult = ParseRingtoneText(text, *parsed);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;
    UsePlayableTempos(*parsed);

    auto converted = NewNoteRingtone();
    g_lastPhoneResult = ctx.phone().RingtoneConvert(converted.get(), parsed.get(), RING_NOTETONE);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;

    // The library makes the file, its format picked from the name; the program writes it, so
    // that an old file is replaced only by a whole new one.
    std::string bytes;
    g_lastPhoneResult = ctx.phone().RingtoneFileBytes(path, converted.get(), bytes);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;
    std::string error;
    if (!ReplaceFileContent(path, bytes, error, output))
        ctx.prompts.MessageBox("Cannot save " + path + ": " + error);
}
