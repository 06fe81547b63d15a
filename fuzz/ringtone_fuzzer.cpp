// libFuzzer target: the RTTTL parser and the ringtone file loader on arbitrary bytes.
#include "FuzzSupport.h"
#include "features/ringtones.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using fuzz_support::Check;

const std::string& ScratchPath() {
    return fuzz_support::ScratchPath("ringtone");
}

void Parse(const std::string& text, GSM_Ringtone& ringtone) {
    Check(ParseRingtoneText(text, ringtone) == ERR_NONE);
    Check(ringtone.NoteTone.NrCommands >= 0 &&
          ringtone.NoteTone.NrCommands <= GSM_MAX_RINGTONE_NOTES);
    // The name is cut to its limit and always ends inside its field.
    std::size_t units = 0;
    while (ringtone.Name[2 * units] != 0 || ringtone.Name[2 * units + 1] != 0)
        ++units;
    Check(units <= kRingtoneNameLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const auto ringtone = NewNoteRingtone();

    Parse(bytes, *ringtone);

    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    Check(file != nullptr);
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
    const std::string text = LoadRingtoneText(ScratchPath());
    Check(text.size() <= kRingtoneFileLimit && text.size() <= bytes.size());
    Check(text.find('\0') == std::string::npos);
    Check(text == RingtoneTextFromBytes(bytes.substr(0, kRingtoneFileLimit)));
    Parse(text, *ringtone);
    return 0;
}
