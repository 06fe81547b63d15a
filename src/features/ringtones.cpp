// Ringtone files in and out, and the ringtone write to the phone.
#include "features/ringtones.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::string_view kRingtonesNode = "Ringtones";
constexpr const char* kOpenTitle = "Open File";
constexpr const char* kOpenFilter = "RTTL Files (*.rtx) |*.rtx|All Files (*.*) |*.*||";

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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
    RingtoneFileText result;
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = std::strerror(errno);
        return result;
    }
    std::string bytes(kRingtoneFileLimit, '\0');
    errno = 0;
    const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) {
        result.error = std::strerror(errno != 0 ? errno : EIO);
        return result;
    }
    bytes.resize(count);
    result.read = true;
    result.text = RingtoneTextFromBytes(bytes);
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
    ctx.textPane->AppendText(view.m_strRingtone);
    return true;
}

void SendRingtone(FeatureContext& ctx, const std::string& text, int location) {
    auto ringtone = NewNoteRingtone();
    g_lastPhoneResult = ParseRingtoneText(text, *ringtone);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;
    if (location == 0)
        return;
    ringtone->Location = location;

    if (!BeginPhoneOperation(ctx, false))
        return;
    int length = 0; // the phone's longest ringtone; not used
    if (!AcceptResult(ctx, ctx.phone().SetRingtone(ringtone.get(), &length)))
        return;
    EndPhoneOperation(ctx);
}

void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text) {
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

    auto converted = NewNoteRingtone();
    g_lastPhoneResult = ctx.phone().RingtoneConvert(converted.get(), parsed.get(), RING_NOTETONE);
    if (!ctx.link.CheckPhoneResult(g_lastPhoneResult))
        return;

    // The library picks the written format from the name.
    g_lastPhoneResult = ctx.phone().SaveRingtoneFile(path, converted.get());
    ctx.link.CheckPhoneResult(g_lastPhoneResult);
}
