// Seeded line noise and the one-time cable pull.
#include "line_faults.h"

namespace phonesim {

LineFaults::LineFaults(const Faults& faults)
    : m_unplugAfter(faults.unplugAfterRequests),
      m_maxNoise(faults.garbage ? faults.garbage->maxBytes : 0),
      m_random(faults.garbage ? faults.garbage->seed : 0) {}

std::vector<std::uint8_t> LineFaults::noiseBeforeFrame() {
    if (m_maxNoise <= 0) {
        return {};
    }
    // The generator's raw output (fixed by the standard for mt19937), not a distribution,
    // so that a seed gives the same bytes with every library.
    const auto count = static_cast<std::size_t>(1 + m_random() % static_cast<unsigned>(m_maxNoise));
    std::vector<std::uint8_t> noise(count);
    for (std::uint8_t& byte : noise) {
        byte = static_cast<std::uint8_t>(m_random() & 0xFF);
    }
    return noise;
}

bool LineFaults::pullsCableAt(int requestOfConnection) {
    if (m_unplugged || m_unplugAfter < 0 || requestOfConnection <= m_unplugAfter) {
        return false;
    }
    m_unplugged = true;
    return true;
}

} // namespace phonesim
