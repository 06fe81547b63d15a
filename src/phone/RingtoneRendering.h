// The ringtone files libgammu writes, made in memory, so that the program writes them itself.
#pragma once

#include <gammu.h>
#include <string>
#include <string_view>

enum class RingtoneFileFormat { Rtttl, Ott, Midi, IMelody, Wav };

// The format libgammu 1.42's save-ringtone-file operation writes under path: the first of
// ".ott" or ".rng" (Nokia OTT), ".mid", ".imy" or ".ime", ".wav" found anywhere in path, tested
// in that order and case-sensitively; RTTTL text otherwise.
RingtoneFileFormat RingtoneFormatForPath(std::string_view path);

// The bytes libgammu's own writer of format produces for a note ringtone (its writers take a
// stdio stream; this one keeps what they write in bytes). WAV is rendered here: the header and
// the length of the library's writer, every sample a sine within the 16-bit range, the sizes
// correct.
GSM_Error RenderRingtone(RingtoneFileFormat format, GSM_Ringtone& ringtone, std::string& bytes);

// libgammu's WAV writer keeps only the low byte of its RIFF and data chunk sizes. For its
// 44-byte header (RIFF, WAVE, a 16-byte "fmt " chunk, "data"), sets both from the length of
// bytes; anything else is left as it is.
void CorrectWavSizes(std::string& bytes);
