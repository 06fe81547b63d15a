// The real binding and the features on a telvane-phonesim phone, with recorders for the front end.
#pragma once

#include "connected_phone.h"
#include "features/FeatureContext.h"
#include "phone/LastPhoneResult.h"
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "phone/SerialPort.h"
#include "support/Recorders.h"

#include <string>
#include <vector>

struct SimulatorHarness {
    SimulatorHarness(const std::filesystem::path& phoneFile, const std::string& connection)
        : sim(phoneFile, connection) {
        options.SetPort(sim.sim.slavePath());
        options.SetConnection(connection);
        g_lastPhoneResult = ERR_NONE;
    }

    // Nobody holds the device: it opens exclusively at once.
    bool DeviceIsFree() {
        PosixSerialPort port;
        const bool free = port.Open(sim.sim.slavePath()) == ERR_NONE;
        port.Close();
        return free && !phone.IsConnected();
    }

    std::vector<std::string> TestModeRequests() {
        std::vector<std::string> out;
        for (const std::string& r : sim.requests())
            if (r.rfind("40: ", 0) == 0)
                out.push_back(r);
        return out;
    }

    phonesim_test::SimulatedPhoneFixture sim;
    GammuBinding phone;
    ProgramOptions options;
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    PhoneConnection link{phone, options, prompts};
    FeatureContext ctx{link, status, prompts, options, &pane};
};
