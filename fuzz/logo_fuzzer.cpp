// libFuzzer target: the logo files the program opens, through its checks and the library's reader.
#include "features/logos.h"
#include "phone/LogoFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file for the whole run, removed at exit. Its name is kept in static storage, which
// outlives the exit handlers.
char g_scratch[] = "/tmp/telvane-logo-fuzz-XXXXXX";

const std::string& ScratchPath() {
    static const std::string path = [] {
        const int fd = mkstemp(g_scratch);
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(g_scratch); });
        return std::string(g_scratch);
    }();
    return path;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!written)
        return 0;

    for (const std::string_view node : {kStartupLogoNode, kOperatorLogoNode}) {
        struct : PhoneBinding {
            void Configure(const PhoneConfig&) override {}
            GSM_Error InitConnection(int) override { return ERR_NOTSUPPORTED; }
            GSM_Error TerminateConnection() override { return ERR_NONE; }
            bool IsConnected() override { return false; }
            bool HasOperationsTable() override { return false; }
            GSM_Error GetIMEI(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetDateTime(GSM_DateTime*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetMemory(GSM_MemoryEntry*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetMemoryStatus(GSM_MemoryStatus*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetSMSC(GSM_SMSC*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetSMSFolders(GSM_SMSFolders*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetManufacturer(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetNextSMS(GSM_MultiSMSMessage*, bool) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetWAPBookmark(GSM_WAPBookmark*) override { return ERR_NOTSUPPORTED; }
            GSM_Error SetRingtone(GSM_Ringtone*, int*) override { return ERR_NOTSUPPORTED; }
            GSM_Error SetDateTime(GSM_DateTime*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetManufactureMonth(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetProductCode(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetOriginalIMEI(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetHardware(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetPPM(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetSIMIMSI(char*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetBitmap(GSM_Bitmap*) override { return ERR_NOTSUPPORTED; }
            GSM_Error SetBitmap(GSM_Bitmap*) override { return ERR_NOTSUPPORTED; }
            GSM_Error GetNetworkInfo(GSM_NetworkInfo*) override { return ERR_NOTSUPPORTED; }
            std::string ModelCode() override { return {}; }
            std::string FirmwareVersion() override { return {}; }
            std::string FirmwareDate() override { return {}; }
            PhoneModelData ModelData() override { return {}; }
            std::string ConnectionType() override { return {}; }
        } phone;
        const LogoFileRead read = ReadLogoFile(phone, ScratchPath(), node);
        if (!read.read) {
            Check(!read.error.empty());
            continue;
        }
        // A logo taken is the phone's size, and every format it is saved in is written whole.
        Check(read.logo.m_nWidth == (node == kStartupLogoNode ? 84 : 72));
        Check(read.logo.m_pixels.size() ==
              static_cast<std::size_t>(read.logo.m_nWidth) * read.logo.m_nHeight);
        std::string out, error;
        Check(LogoFileBytes(read.logo, node, node == kStartupLogoNode ? "x.nsl" : "x.nol", out,
                            error));
    }
    return 0;
}
