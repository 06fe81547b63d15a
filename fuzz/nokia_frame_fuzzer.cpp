// libFuzzer target: the bus link's receive path (frame decoding, multi-frame assembly, reply
// dispatch and the netmonitor page copy) on arbitrary bytes from the phone.
#include "phone/BusReceiver.h"
#include "phone/TestModeLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// A port whose phone answers every write with the fuzz input, cut into pieces.
class FuzzPort : public ISerialPort {
public:
    FuzzPort(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    GSM_Error Open(const std::string&) override {
        m_open = true;
        return ERR_NONE;
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    bool SetSpeed(int, SerialParity) override { return true; }
    void SetLines(bool, bool) override {}
    bool Write(std::span<const std::uint8_t>) override { return m_open; }
    std::vector<std::uint8_t> Read(std::chrono::milliseconds timeout) override {
        if (m_offset >= m_size || !m_started) {
            m_clock += timeout;
            return {};
        }
        const std::size_t piece =
            std::min<std::size_t>(1 + m_data[m_offset] % 64, m_size - m_offset);
        std::vector<std::uint8_t> bytes(m_data + m_offset, m_data + m_offset + piece);
        m_offset += piece;
        return bytes;
    }
    void Sleep(std::chrono::milliseconds duration) override { m_clock += duration; }
    std::chrono::steady_clock::time_point Now() override { return m_clock; }
    // Start-up is not fed: the input is the phone's answer to the first request.
    void Start() { m_started = true; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_open = false;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_clock{};
};

void CheckReceiver(BusProtocol protocol, const std::uint8_t* data, std::size_t size) {
    BusReceiver receiver(protocol);
    std::size_t offset = 0;
    while (offset < size) {
        const std::size_t piece = std::min<std::size_t>(1 + data[offset] % 32, size - offset);
        receiver.Feed({data + offset, piece});
        offset += piece;
        while (std::optional<ReceivedFrame> frame = receiver.Next()) {
            // Every message was built from input bytes only.
            if (frame->message && frame->message->payload.size() > size)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if (mode < 0x80) {
        CheckReceiver((mode & 1) ? BusProtocol::Mbus : BusProtocol::Fbus, data, size);
        return 0;
    }
    auto port = std::make_unique<FuzzPort>(data, size);
    FuzzPort* raw = port.get();
    TestModeLink link(std::move(port));
    if (link.Open("fuzz", (mode & 1) ? "mbus" : "fbus", 1) != ERR_NONE)
        return 0;
    raw->Start();
    char page[kNetmonitorPageSize];
    if (link.NetmonitorPage(mode, page) == ERR_NONE && page[kNetmonitorPageSize - 1] != '\0')
        std::abort();
    return 0;
}
