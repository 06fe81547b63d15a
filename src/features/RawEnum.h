// Library enum fields read and written as the numbers they hold.
#pragma once

#include <cstring>
#include <type_traits>

// The number an enum field of a library record holds, read without taking it for one of the
// enum's values: libgammu keeps raw numbers from the phone in some of them (a profile's ringtone
// ID), and a record may hold a value the headers do not name.
template <typename Enum> int RawEnumValue(const Enum& field) {
    static_assert(std::is_enum_v<Enum>);
    std::underlying_type_t<Enum> raw;
    std::memcpy(&raw, &field, sizeof raw);
    return static_cast<int>(raw);
}

// Stores number in an enum field as the library's C code does.
template <typename Enum> void SetRawEnumValue(Enum& field, int number) {
    static_assert(std::is_enum_v<Enum>);
    const auto raw = static_cast<std::underlying_type_t<Enum>>(number);
    std::memcpy(&field, &raw, sizeof raw);
}
