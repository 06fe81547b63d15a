// The names the phone tests report, by result index, as the tests expect them in the results.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 22> kExpectedTestNames = {"Unknown(00)",
                                                                        "MCU ROM checksum",
                                                                        "MCU RAM interface",
                                                                        "MCU RAM component",
                                                                        "MCU EEPROM interface",
                                                                        "MCU EEPROM component",
                                                                        "Real Time Clock battery",
                                                                        "CCONT interface",
                                                                        "AD converter",
                                                                        "SW Reset",
                                                                        "Power Off",
                                                                        "Security Data",
                                                                        "EEPROM Tune checksum",
                                                                        "PPM checksum",
                                                                        "MCU download DSP",
                                                                        "DSP alive",
                                                                        "COBBA serial",
                                                                        "COBBA paraller",
                                                                        "EEPROM security checksum",
                                                                        "PPM validity",
                                                                        "Warranty state",
                                                                        "Simlock check"};
