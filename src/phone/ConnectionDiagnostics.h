// One line of explanation after the library's text where that text leaves the user guessing.
#pragma once

#include "phone/PhoneBinding.h"
#include "platform/SerialDevices.h"

#include <string>

// Empty when there is nothing to add.
std::string DiagnoseConnection(GSM_Error error, const PhoneConfig& config, IDeviceProbe& probe);
