// libgammu's dummy phone on a fresh copy of a fixture folder from tests/data/.
#pragma once

#include <string>

class DummyPhoneFolder {
public:
    // Copies tests/data/<fixture> to a new short path (/tmp/tvXXXXXX: the port field holds 15).
    explicit DummyPhoneFolder(const std::string& fixture);
    ~DummyPhoneFolder();
    DummyPhoneFolder(const DummyPhoneFolder&) = delete;
    DummyPhoneFolder& operator=(const DummyPhoneFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A fresh empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
