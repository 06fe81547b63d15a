// libgammu's ringtone writers run on a stream that keeps their bytes in memory.
#include "phone/RingtoneRendering.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The WAV file: 16-bit mono PCM at 44100 Hz, each note a sine at its pitch for as long as
// libgammu's writer gives it (630 samples per 1/128 of a whole note), a pause silent. The
// library's own writer lets its samples wrap around and overruns its buffer on long notes.
constexpr int kWavSampleRate = 44100;
constexpr int kSamplesPerUnit = kWavSampleRate / 70;
constexpr double kWavAmplitude = 29000.0; // below 32767 with room to spare
constexpr double kTwoPi = 6.283185307179586;

double NoteFrequency(const GSM_RingNote& note) {
    double frequency = 0;
    switch (note.Note) {
    case Note_C:
        frequency = 523.3;
        break;
    case Note_Cis:
        frequency = 554.4;
        break;
    case Note_D:
        frequency = 587.3;
        break;
    case Note_Dis:
        frequency = 622.3;
        break;
    case Note_E:
        frequency = 659.3;
        break;
    case Note_F:
        frequency = 698.5;
        break;
    case Note_Fis:
        frequency = 740;
        break;
    case Note_G:
        frequency = 784;
        break;
    case Note_Gis:
        frequency = 830.6;
        break;
    case Note_A:
        frequency = 880;
        break;
    case Note_Ais:
        frequency = 932.3;
        break;
    case Note_H:
        frequency = 987.8;
        break;
    default: // a pause
        return 0;
    }
    switch (note.Scale) {
    case Scale_440:
        return frequency / 2;
    case Scale_1760:
        return frequency * 2;
    case Scale_3520:
        return frequency * 4;
    default:
        return frequency;
    }
}

// In 1/128 of a whole note.
int NoteUnits(const GSM_RingNote& note) {
    int units = 1;
    switch (note.Duration) {
    case Duration_Full:
        units = 128;
        break;
    case Duration_1_2:
        units = 64;
        break;
    case Duration_1_4:
        units = 32;
        break;
    case Duration_1_8:
        units = 16;
        break;
    case Duration_1_16:
        units = 8;
        break;
    case Duration_1_32:
        units = 4;
        break;
    default:
        break;
    }
    switch (note.DurationSpec) {
    case DottedNote:
        return units * 3 / 2;
    case DoubleDottedNote:
        return units * 9 / 4;
    case Length_2_3:
        return units * 2 / 3;
    default:
        return units;
    }
}

void PutLittleEndian16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

std::string WavBytes(const GSM_Ringtone& ringtone) {
    std::string bytes("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0"
                      "\x10\0data\0\0\0\0",
                      kWavHeaderSize);
    double phase = 0;
    const int commands = std::clamp(ringtone.NoteTone.NrCommands, 0, GSM_MAX_RINGTONE_NOTES);
    for (int i = 0; i < commands; ++i) {
        const GSM_RingCommand& command = ringtone.NoteTone.Commands[i];
        if (command.Type != RING_Note)
            continue;
        const double step = kTwoPi * NoteFrequency(command.Note) / kWavSampleRate;
        const long samples = static_cast<long>(NoteUnits(command.Note)) * kSamplesPerUnit;
        for (long j = 0; j < samples; ++j) {
            const long value = std::lround(std::sin(phase) * kWavAmplitude);
            PutLittleEndian16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
            phase = std::fmod(phase + step, kTwoPi);
        }
    }
    return bytes;
}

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
    if (format == RingtoneFileFormat::Wav) {
        bytes = WavBytes(ringtone);
        CorrectWavSizes(bytes);
        return ERR_NONE;
    }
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
