// libgammu's ringtone writers run on a stream that keeps their bytes in memory.
#include "phone/RingtoneRendering.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

// A stream position and the bytes written so far; writers may seek back and overwrite (the WAV
// writer rewrites its header last).
struct MemoryStream {
    std::string& bytes;
    std::size_t position = 0;
};

ssize_t WriteToMemory(void* cookie, const char* data, std::size_t size) {
    auto& stream = *static_cast<MemoryStream*>(cookie);
    try {
        if (stream.position + size > stream.bytes.size())
            stream.bytes.resize(stream.position + size);
    } catch (const std::bad_alloc&) {
        return 0; // the stream reports a write error
    }
    std::memcpy(stream.bytes.data() + stream.position, data, size);
    stream.position += size;
    return static_cast<ssize_t>(size);
}

int SeekInMemory(void* cookie, off64_t* offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off64_t>(stream.position);
    else if (whence == SEEK_END)
        base = static_cast<off64_t>(stream.bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    const off64_t target = base + *offset;
    if (target < 0)
        return -1;
    stream.position = static_cast<std::size_t>(target);
    *offset = target;
    return 0;
}

using Writer = GSM_Error (*)(FILE*, GSM_Ringtone*);

Writer WriterFor(RingtoneFileFormat format) {
    switch (format) {
    case RingtoneFileFormat::Ott:
        return GSM_SaveRingtoneOtt;
    case RingtoneFileFormat::Midi:
        return GSM_SaveRingtoneMidi;
    case RingtoneFileFormat::IMelody:
        return GSM_SaveRingtoneIMelody;
    case RingtoneFileFormat::Wav:
        return GSM_SaveRingtoneWav;
    case RingtoneFileFormat::Rtttl:
        break;
    }
    return GSM_SaveRingtoneRttl;
}

void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

constexpr std::size_t kWavHeaderSize = 44;

} // namespace

RingtoneFileFormat RingtoneFormatForPath(std::string_view path) {
    constexpr std::array<std::pair<std::string_view, RingtoneFileFormat>, 6> kNames{{
        {".ott", RingtoneFileFormat::Ott},
        {".rng", RingtoneFileFormat::Ott},
        {".mid", RingtoneFileFormat::Midi},
        {".imy", RingtoneFileFormat::IMelody},
        {".ime", RingtoneFileFormat::IMelody},
        {".wav", RingtoneFileFormat::Wav},
    }};
    for (const auto& [name, format] : kNames)
        if (path.find(name) != std::string_view::npos)
            return format;
    return RingtoneFileFormat::Rtttl;
}

GSM_Error RenderRingtone(RingtoneFileFormat format, GSM_Ringtone& ringtone, std::string& bytes) {
    bytes.clear();
    MemoryStream stream{bytes};
    const cookie_io_functions_t functions{nullptr, WriteToMemory, SeekInMemory, nullptr};
    FILE* file = fopencookie(&stream, "w", functions);
    if (file == nullptr)
        return ERR_MOREMEMORY;
    GSM_Error error = WriterFor(format)(file, &ringtone);
    // The writers do not look at what their last, buffered bytes came to.
    if (std::fclose(file) != 0 && error == ERR_NONE)
        error = ERR_MOREMEMORY;
    if (error != ERR_NONE)
        bytes.clear();
    return error;
}

void CorrectWavSizes(std::string& bytes) {
    if (bytes.size() < kWavHeaderSize || bytes.size() > UINT32_MAX ||
        bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(16, 4, std::string("\x10\0\0\0", 4)) != 0 ||
        bytes.compare(36, 4, "data") != 0)
        return;
    PutLittleEndian32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    PutLittleEndian32(bytes, 40, static_cast<std::uint32_t>(bytes.size() - kWavHeaderSize));
}
