// libFuzzer target: the whole way of a ringtone file, from the loaded text through the parser to
// a save in every format (RTTTL, MIDI, OTT, iMelody, WAV) into a scratch folder.
#include "features/ringtones.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One scratch folder for the whole run, removed at exit. Its name is kept in static storage,
// which outlives the exit handlers.
char g_scratch[] = "/tmp/telvane-ringtone-save-fuzz-XXXXXX";

const std::string& ScratchFolder() {
    static const std::string path = [] {
        Check(mkdtemp(g_scratch) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_scratch, ignored);
        });
        return std::string(g_scratch);
    }();
    return path;
}

// Any message box is a failure: a save into the scratch folder has no reason to fail.
class NoPrompts : public UnattendedPrompts {
public:
    MessageAnswer MessageBox(const std::string& text, MessageButtons, MessageIcon) override {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        std::abort();
    }
};

class NoStatus : public IStatusSink {
public:
    void SetProgress(int, int) override { std::abort(); }
    void SetMessageText(const std::string&, int) override { std::abort(); }
};

std::string Read(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The shape each format must have once written whole.
void CheckWritten(const std::string& name, const std::string& bytes) {
    Check(!bytes.empty());
    if (name == "tone.mid") {
        Check(bytes.size() >= 30 && bytes.compare(0, 4, "MThd") == 0 &&
              EndsWith(bytes, std::string("\0\xFF\x2F\0", 4)));
    } else if (name == "tone.wav") {
        Check(bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 &&
              LittleEndian32(bytes, 4) == bytes.size() - 8 &&
              LittleEndian32(bytes, 40) == bytes.size() - 44);
    } else if (name == "tone.imy") {
        Check(bytes.compare(0, 15, "BEGIN:IMELODY\r\n") == 0 &&
              EndsWith(bytes, "\r\nEND:IMELODY\r\n"));
    } else if (name == "tone.ott") {
        Check(bytes.size() >= 3 && bytes.compare(0, 2, "\x02\x4A") == 0);
    } else {
        Check(bytes.find(':') != std::string::npos);
    }
}

struct Saver {
    GammuBinding binding;
    ProgramOptions options;
    NoPrompts prompts;
    NoStatus status;
    PhoneConnection link{binding, options, prompts};
    FeatureContext ctx{link, status, prompts, options, nullptr};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Saver saver;
    const std::string& folder = ScratchFolder();
    const std::string source = folder + "/input.rtx";
    if (std::FILE* file = std::fopen(source.c_str(), "wb")) {
        Check(std::fwrite(data, 1, size, file) == size);
        std::fclose(file);
    }
    const RingtoneFileText loaded = ReadRingtoneFile(source);
    Check(loaded.read);
    // Opening a file that holds no text does nothing more.
    if (loaded.text.empty())
        return 0;
    for (const char* name : {"tone.rtx", "tone.mid", "tone.ott", "tone.imy", "tone.wav"}) {
        const std::string path = folder + "/" + name;
        SaveRingtoneFile(saver.ctx, path, loaded.text);
        CheckWritten(name, Read(path));
        std::remove(path.c_str());
    }
    return 0;
}
