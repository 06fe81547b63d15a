// ReadInformation against the scripted phone: model text, accepted and skipped answers, stops.
#include "ReaderHarness.h"
#include "features/information.h"

#include <cstring>
#include <functional>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::function<GSM_Error(char*)> Answer(const std::string& text) {
    return [text](char* value) {
        std::strcpy(value, text.c_str());
        return ERR_NONE;
    };
}

std::function<GSM_Error(char*)> Refuse(GSM_Error result) {
    return [result](char*) { return result; };
}

// A Nokia 3310 that answers every item but the SIM IMSI, as the library's Nokia tables do.
void NokiaPhone(ReaderBinding& phone) {
    phone.getManufacturer = Answer("Nokia");
    phone.getPPM = Answer("A");
    phone.getHardware = Answer("HW 1234");
    phone.getIMEI = Answer("350000000000001");
    phone.getOriginalIMEI = Answer("350000000000002");
    phone.getManufactureMonth = Answer("05/2002");
    phone.getProductCode = Answer("0501234");
}

using ItemMember = std::function<GSM_Error(char*)> ScriptedBinding::*;

TEST(ReadInformation, ANokiaPhoneFillsEveryFieldButTheSimImsi) {
    ScriptedHarness h;
    NokiaPhone(h.phone);
    CInformation info;
    ReadInformation(h.ctx, info);
    EXPECT_EQ(info.m_strModel, "Nokia3310 (NHM-5)");
    EXPECT_EQ(info.m_strFirmware, "V 06.39 A");
    EXPECT_EQ(info.m_strFirmwareDate, "20-05-02");
    EXPECT_EQ(info.m_strHardware, "HW 1234");
    EXPECT_EQ(info.m_strIMEI, "350000000000001");
    EXPECT_EQ(info.m_strOriginalIMEI, "350000000000002");
    EXPECT_EQ(info.m_strManufactured, "05/2002");
    EXPECT_EQ(info.m_strProductCode, "0501234");
    EXPECT_EQ(info.m_strSIMIMSI, "");
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_THAT(h.phone.calls,
                ElementsAre("Configure", "InitConnection", "GetManufacturer", "GetPPM",
                            "GetHardware", "GetIMEI", "GetOriginalIMEI", "GetManufactureMonth",
                            "GetProductCode", "GetSIMIMSI", "GetSignalQuality", "GetBatteryCharge",
                            "GetNetworkInfo", "TerminateConnection"));
}

TEST(ReadInformation, ModelTextJoinsManufacturerTableNameAndCode) {
    struct Row {
        std::string manufacturer, tableName, tableCode, code, expected;
    };
    const Row rows[] = {
        {"Nokia", "3310", "NHM-5", "NHM-5", "Nokia3310 (NHM-5)"},
        // A code the model table lacks: the library's end row.
        {"Nokia", "unknown", "", "NHM-99", "Nokia (NHM-99)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        ScriptedHarness h;
        h.phone.getManufacturer = Answer(row.manufacturer);
        h.phone.modelData = {row.tableName, row.tableCode};
        h.phone.modelCode = row.code;
        CInformation info;
        ReadInformation(h.ctx, info);
        EXPECT_EQ(info.m_strModel, row.expected);
    }
}

TEST(ReadInformation, AnAtPhoneShowsOnlyWhatItAnswers) {
    ScriptedHarness h;
    h.phone.getManufacturer = Answer("Generic");
    h.phone.getIMEI = Answer("123456789012345");
    h.phone.getSIMIMSI = Answer("228011234567890");
    h.phone.firmwareDate = "";
    h.phone.modelData = {"unknown", ""};
    h.phone.modelCode = "AT";
    CInformation info;
    ReadInformation(h.ctx, info);
    EXPECT_EQ(info.m_strModel, "Generic (AT)");
    EXPECT_EQ(info.m_strFirmware, "V 06.39");
    EXPECT_EQ(info.m_strFirmwareDate, "");
    EXPECT_EQ(info.m_strIMEI, "123456789012345");
    EXPECT_EQ(info.m_strSIMIMSI, "228011234567890");
    EXPECT_EQ(info.m_strHardware + info.m_strOriginalIMEI + info.m_strManufactured +
                  info.m_strProductCode,
              "");
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadInformation, EachItemSkipsOrStopsOnItsOwnSetOfAnswers) {
    struct Row {
        ItemMember item;
        const char* name;
        GSM_Error result;
        bool stops;
    };
    const Row rows[] = {
        {&ScriptedBinding::getPPM, "GetPPM", ERR_NOTSUPPORTED, false},
        {&ScriptedBinding::getPPM, "GetPPM", ERR_NOTIMPLEMENTED, false},
        {&ScriptedBinding::getPPM, "GetPPM", ERR_SECURITYERROR, true},
        {&ScriptedBinding::getHardware, "GetHardware", ERR_NOTIMPLEMENTED, false},
        {&ScriptedBinding::getHardware, "GetHardware", ERR_SECURITYERROR, true},
        {&ScriptedBinding::getIMEI, "GetIMEI", ERR_NOTIMPLEMENTED, false},
        {&ScriptedBinding::getIMEI, "GetIMEI", ERR_SECURITYERROR, true},
        {&ScriptedBinding::getOriginalIMEI, "GetOriginalIMEI", ERR_SECURITYERROR, false},
        {&ScriptedBinding::getOriginalIMEI, "GetOriginalIMEI", ERR_TIMEOUT, true},
        {&ScriptedBinding::getManufactureMonth, "GetManufactureMonth", ERR_SECURITYERROR, false},
        {&ScriptedBinding::getManufactureMonth, "GetManufactureMonth", ERR_NOTSUPPORTED, false},
        {&ScriptedBinding::getProductCode, "GetProductCode", ERR_NOTSUPPORTED, false},
        {&ScriptedBinding::getProductCode, "GetProductCode", ERR_SECURITYERROR, true},
        {&ScriptedBinding::getSIMIMSI, "GetSIMIMSI", ERR_SECURITYERROR, false},
        {&ScriptedBinding::getSIMIMSI, "GetSIMIMSI", ERR_UNKNOWN, true},
        {&ScriptedBinding::getManufacturer, "GetManufacturer", ERR_NOTSUPPORTED, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " answering " + std::to_string(row.result));
        ScriptedHarness h;
        NokiaPhone(h.phone);
        h.phone.getSIMIMSI = Answer("228");
        h.phone.*row.item = Refuse(row.result);
        CInformation info;
        ReadInformation(h.ctx, info);
        EXPECT_EQ(g_lastPhoneResult, row.stops ? row.result : ERR_NONE);
        if (row.stops) {
            EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(row.result)));
            EXPECT_EQ(h.status.events, FailedEvents({}));
            EXPECT_EQ(h.phone.calls.back(), "TerminateConnection");
            EXPECT_EQ(h.phone.calls[h.phone.calls.size() - 2], row.name);
        } else {
            EXPECT_THAT(h.BoxTexts(), IsEmpty());
            EXPECT_EQ(h.status.events, ReadyEvents({}));
            EXPECT_EQ(h.phone.CountCalls("GetSIMIMSI"), 1);
        }
    }
}

TEST(ReadInformation, AnImeiNotSupportedSkipsTheOriginalImeiToo) {
    struct Row {
        GSM_Error imei;
        int originalImeiReads;
    };
    for (const Row row : {Row{ERR_NOTSUPPORTED, 0}, Row{ERR_NOTIMPLEMENTED, 1}, Row{ERR_NONE, 1}}) {
        SCOPED_TRACE(row.imei);
        ScriptedHarness h;
        NokiaPhone(h.phone);
        if (row.imei != ERR_NONE)
            h.phone.getIMEI = Refuse(row.imei);
        CInformation info;
        ReadInformation(h.ctx, info);
        EXPECT_EQ(h.phone.CountCalls("GetOriginalIMEI"), row.originalImeiReads);
        EXPECT_EQ(info.m_strOriginalIMEI, row.originalImeiReads ? "350000000000002" : "");
        EXPECT_EQ(h.phone.CountCalls("GetManufactureMonth"), 1);
        EXPECT_EQ(h.status.LastMessage(), "Ready");
    }
}

TEST(ReadInformation, ASecondPhoneLackingAnItemKeepsTheFirstPhonesValue) {
    CInformation info;
    {
        ScriptedHarness first;
        NokiaPhone(first.phone);
        ReadInformation(first.ctx, info);
    }
    ScriptedHarness second;
    second.phone.getManufacturer = Answer("Nokia");
    second.phone.getIMEI = Answer("999");
    second.phone.modelData = {"3330", "NHM-6"};
    second.phone.modelCode = "NHM-6";
    second.phone.firmwareVersion = "V 04.45";
    second.phone.firmwareDate = "";
    ReadInformation(second.ctx, info);
    EXPECT_EQ(info.m_strModel, "Nokia3330 (NHM-6)");
    EXPECT_EQ(info.m_strFirmware, "V 04.45");
    EXPECT_EQ(info.m_strFirmwareDate, "20-05-02");
    EXPECT_EQ(info.m_strIMEI, "999");
    EXPECT_EQ(info.m_strHardware, "HW 1234");
    EXPECT_EQ(info.m_strOriginalIMEI, "350000000000002");
    EXPECT_EQ(info.m_strProductCode, "0501234");
}

TEST(ReadInformation, AFailureKeepsWhatWasReadBeforeIt) {
    ScriptedHarness h;
    NokiaPhone(h.phone);
    h.phone.getOriginalIMEI = Refuse(ERR_TIMEOUT);
    CInformation info;
    info.m_strManufactured = "old";
    ReadInformation(h.ctx, info);
    EXPECT_EQ(info.m_strModel, "Nokia3310 (NHM-5)");
    EXPECT_EQ(info.m_strIMEI, "350000000000001");
    EXPECT_EQ(info.m_strManufactured, "old");
    EXPECT_EQ(h.phone.CountCalls("GetManufactureMonth"), 0);
}

} // namespace

namespace {

// Signal, battery and network as the phone states them.
void PhoneState(ReaderBinding& phone) {
    phone.getSignalQuality = [](GSM_SignalQuality* signal) {
        signal->SignalStrength = -71;
        signal->SignalPercent = 63;
        signal->BitErrorRate = -1;
        return ERR_NONE;
    };
    phone.getBatteryCharge = [](GSM_BatteryCharge* battery) {
        battery->BatteryPercent = 50;
        battery->ChargeState = GSM_BatteryCharging;
        return ERR_NONE;
    };
    phone.getNetworkInfo = [](GSM_NetworkInfo* network) {
        std::strcpy(network->NetworkCode, "234 15");
        network->State = GSM_HomeNetwork;
        return ERR_NONE;
    };
}

} // namespace

TEST(ReadInformation, SignalBatteryAndNetworkFollowTheIdentification) {
    ScriptedHarness h;
    NokiaPhone(h.phone);
    PhoneState(h.phone);
    CInformation info;
    ReadInformation(h.ctx, info);
    EXPECT_EQ(info.m_strSignal, "-71 dBm (63 percent)");
    EXPECT_EQ(info.m_strBattery, "50 percent (battery connected and is being charged)");
    EXPECT_EQ(info.m_strNetwork, "Vodafone UK (234 15)") << "the library's name for the code";
    EXPECT_EQ(info.m_strProductCode, "0501234");
    EXPECT_EQ(h.status.events, ReadyEvents({}));
}

TEST(ReadInformation, TheStateItemsSkipOrStopOnTheirOwnSetOfAnswers) {
    using StateRefusal = std::function<void(ReaderBinding&, GSM_Error)>;
    struct Row {
        const char* name;
        StateRefusal refuse;
        GSM_Error result;
        bool stops;
    };
    const StateRefusal signal = [](ReaderBinding& p, GSM_Error e) {
        p.getSignalQuality = [e](GSM_SignalQuality*) { return e; };
    };
    const StateRefusal battery = [](ReaderBinding& p, GSM_Error e) {
        p.getBatteryCharge = [e](GSM_BatteryCharge*) { return e; };
    };
    const StateRefusal network = [](ReaderBinding& p, GSM_Error e) {
        p.getNetworkInfo = [e](GSM_NetworkInfo*) { return e; };
    };
    const Row rows[] = {
        {"GetSignalQuality", signal, ERR_NOTSUPPORTED, false},
        {"GetSignalQuality", signal, ERR_NOTIMPLEMENTED, false},
        {"GetSignalQuality", signal, ERR_SECURITYERROR, false},
        {"GetSignalQuality", signal, ERR_UNKNOWN, true},
        {"GetBatteryCharge", battery, ERR_NOTSUPPORTED, false},
        {"GetBatteryCharge", battery, ERR_TIMEOUT, true},
        {"GetNetworkInfo", network, ERR_NOTSUPPORTED, false},
        {"GetNetworkInfo", network, ERR_SECURITYERROR, false},
        // A modem's plain ERROR to one of the network commands.
        {"GetNetworkInfo", network, ERR_UNKNOWN, false},
        {"GetNetworkInfo", network, ERR_TIMEOUT, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " answering " + std::to_string(row.result));
        ScriptedHarness h;
        NokiaPhone(h.phone);
        PhoneState(h.phone);
        row.refuse(h.phone, row.result);
        CInformation info;
        info.m_strSignal = info.m_strBattery = info.m_strNetwork = "earlier";
        ReadInformation(h.ctx, info);
        EXPECT_EQ(info.m_strProductCode, "0501234");
        EXPECT_EQ(h.phone.CountCalls(row.name), 1);
        if (row.stops) {
            EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(row.result)));
            EXPECT_EQ(h.status.events, FailedEvents({}));
            EXPECT_EQ(h.phone.calls[h.phone.calls.size() - 2], row.name);
        } else {
            EXPECT_THAT(h.BoxTexts(), IsEmpty());
            EXPECT_EQ(h.status.events, ReadyEvents({}));
            EXPECT_EQ(h.phone.CountCalls("GetNetworkInfo"), 1);
            // The item not given keeps the earlier read's value, as every other row does.
            const int kept = (info.m_strSignal == "earlier") + (info.m_strBattery == "earlier") +
                             (info.m_strNetwork == "earlier");
            EXPECT_EQ(kept, 1);
        }
    }
}

TEST(InformationTexts, SignalAndBatteryShowWhatThePhoneReports) {
    struct SignalRow {
        int strength, percent;
        const char* text;
    };
    for (const SignalRow& row :
         {SignalRow{-71, 63, "-71 dBm (63 percent)"}, SignalRow{-1, 75, "75 percent"},
          SignalRow{-113, -1, "-113 dBm"}, SignalRow{-1, -1, ""}}) {
        SCOPED_TRACE(row.text);
        GSM_SignalQuality signal{};
        signal.SignalStrength = row.strength;
        signal.SignalPercent = row.percent;
        EXPECT_EQ(SignalText(signal), row.text);
    }
    struct BatteryRow {
        int percent;
        GSM_ChargeState state;
        const char* text;
    };
    for (const BatteryRow& row : {
             BatteryRow{100, GSM_BatteryPowered, "100 percent (powered from battery)"},
             BatteryRow{80, GSM_BatteryConnected,
                        "80 percent (battery connected, but not powered from battery)"},
             BatteryRow{100, GSM_BatteryFull,
                        "100 percent (battery connected and is fully charged)"},
             BatteryRow{-1, GSM_BatteryNotConnected, "battery not connected"},
             BatteryRow{0, GSM_PowerFault, "0 percent (detected power failure)"},
             BatteryRow{25, static_cast<GSM_ChargeState>(0), "25 percent"},
             BatteryRow{-1, static_cast<GSM_ChargeState>(0), ""},
         }) {
        SCOPED_TRACE(row.text);
        GSM_BatteryCharge battery{};
        battery.BatteryPercent = row.percent;
        battery.ChargeState = row.state;
        EXPECT_EQ(BatteryText(battery), row.text);
    }
}

TEST(InformationTexts, NetworkShowsTheNameAndTheCode) {
    struct Row {
        const char* code;
        const char* phoneName; // as the phone gives it; "" none
        GSM_NetworkInfo_State state;
        const char* text;
    };
    const Row rows[] = {
        {"234 15", "Vodafone", GSM_HomeNetwork, "Vodafone (234 15)"},
        {"234 15", "", GSM_HomeNetwork, "Vodafone UK (234 15)"},
        {"262 01", "", GSM_RoamingNetwork, "Telekom (262 01), roaming"},
        {"999 01", "", GSM_HomeNetwork, "999 01"}, // a code the library's table lacks
        {"", "Private", GSM_HomeNetwork, "Private"},
        {"234 15", "Vodafone", GSM_NoNetwork, ""},
        {"234 15", "", GSM_RequestingNetwork, ""},
    };
    ScriptedBinding phone;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        GSM_NetworkInfo network{};
        std::strcpy(network.NetworkCode, row.code);
        SetUnicode(network.NetworkName, row.phoneName);
        network.State = row.state;
        EXPECT_EQ(NetworkText(phone, network), row.text);
    }
}
