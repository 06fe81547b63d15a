// Fixture folders for the dummy phone and temporary folders.
#include "support/DummyPhone.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
std::string MakeTemp() {
    char name[] = "/tmp/tvXXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("mkdtemp failed");
    return name;
}
} // namespace

DummyPhoneFolder::DummyPhoneFolder(const std::string& fixture) : m_path(MakeTemp()) {
    fs::copy(fs::path(TELVANE_TEST_DATA) / fixture, m_path, fs::copy_options::recursive);
}

DummyPhoneFolder::~DummyPhoneFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

TempDir::TempDir() : m_path(MakeTemp()) {}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
