// Faults of the cable itself, whatever protocol runs on it: noise between the phone's frames
// and the cable pulled out during a read.
#pragma once

#include "phone_description.h"

#include <cstdint>
#include <random>
#include <vector>

namespace phonesim {

class LineFaults {
public:
    explicit LineFaults(const Faults& faults);

    // The bytes to send before the phone's next frame: none unless "garbage" is on.
    std::vector<std::uint8_t> noiseBeforeFrame();
    // Called with the 1-based number of each whole request of a connection before it is
    // answered; true when the cable is pulled at this request (once per run).
    bool pullsCableAt(int requestOfConnection);

private:
    int m_unplugAfter;
    bool m_unplugged = false;
    int m_maxNoise = 0;
    std::mt19937 m_random;
};

} // namespace phonesim
