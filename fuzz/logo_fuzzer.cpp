// libFuzzer target: the logo files the program opens, through its checks and the library's reader.
#include "FuzzSupport.h"
#include "features/logos.h"
#include "phone/LogoFiles.h"
#include "phone/PhoneBinding.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using fuzz_support::Check;

const std::string& ScratchPath() {
    return fuzz_support::ScratchPath("logo");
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

    // Only the library's pure functions are used: no phone is connected.
    static GammuBinding phone;
    for (const std::string_view node : {kStartupLogoNode, kOperatorLogoNode}) {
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
