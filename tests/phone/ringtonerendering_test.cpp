// The ringtone formats chosen by name and the WAV header mend.
#include "phone/RingtoneRendering.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(RingtoneFormatForPath, TheFirstNameFoundAnywhereInThePathDecides) {
    const struct {
        const char* path;
        RingtoneFileFormat format;
    } rows[] = {
        {"tone.rtx", RingtoneFileFormat::Rtttl},
        {"tone.mid", RingtoneFileFormat::Midi},
        {"tone.MID", RingtoneFileFormat::Rtttl}, // the names are looked for in lower case
        {"tone.ott", RingtoneFileFormat::Ott},
        {"tone.rng", RingtoneFileFormat::Ott},
        {"tone.imy", RingtoneFileFormat::IMelody},
        {"tone.ime", RingtoneFileFormat::IMelody},
        {"tone.wav", RingtoneFileFormat::Wav},
        {"/home/a.midi/tone.rtx", RingtoneFileFormat::Midi},
        {"tone.wav.mid", RingtoneFileFormat::Midi},
        {"tone.mid.ott", RingtoneFileFormat::Ott},
        {"tone.imy.wav", RingtoneFileFormat::IMelody},
        {"", RingtoneFileFormat::Rtttl},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RingtoneFormatForPath(row.path), row.format) << row.path;
}

// A 44-byte header as libgammu writes it (sizes of one byte), then samples.
std::string LibraryWav(std::size_t samples) {
    std::string wav("RIFF\x0C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0"
                    "\x10\0data\x02\0\0\0",
                    44);
    wav.append(2 * samples, '\x11');
    return wav;
}

TEST(CorrectWavSizes, BothChunkSizesFollowTheLength) {
    std::string wav = LibraryWav(60480);
    CorrectWavSizes(wav);
    EXPECT_EQ(wav.substr(0, 44),
              std::string("RIFF\xA4\xD8\x01\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58"
                          "\x01\0\x02\0\x10\0data\x80\xD8\x01\0",
                          44));
    EXPECT_EQ(wav.size(), 44u + 120960u);
    std::string empty = LibraryWav(0);
    CorrectWavSizes(empty);
    EXPECT_EQ(empty.substr(4, 4), std::string("\x24\0\0\0", 4));
    EXPECT_EQ(empty.substr(40, 4), std::string("\0\0\0\0", 4));
}

TEST(CorrectWavSizes, WhatIsNotThatHeaderIsLeftAlone) {
    std::string otherFmt = LibraryWav(4);
    otherFmt[16] = 18; // a longer fmt chunk: data does not start at 36
    std::string truncated = LibraryWav(0).substr(0, 43);
    for (std::string bytes : {otherFmt, truncated, std::string("MThd"), std::string()}) {
        const std::string before = bytes;
        CorrectWavSizes(bytes);
        EXPECT_EQ(bytes, before);
    }
}

} // namespace
