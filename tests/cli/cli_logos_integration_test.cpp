// telvane-cli on the logo nodes of the demo phone, over FBUS and MBUS: what "get" prints against
// the phone description, what "logo send" puts into the phone's record, and the files "save"
// writes read back by libgammu's reader.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <filesystem>
#include <fstream>
#include <gammu.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using ::testing::IsEmpty;

namespace {
namespace fs = std::filesystem;

struct CliLogos : ::testing::TestWithParam<const char*> {
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim{{.phoneFile = phonesim_test::shippedPhone("demo.json"),
                                        .protocol = GetParam(),
                                        .recordFile = dir.path() / "record"}};
    TempDir config;
    TempDir work;

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", GetParam()});
        return RunBinary(args, config, work);
    }
    // The records of event name, as the simulator wrote them.
    std::vector<nlohmann::json> Recorded(const std::string& event) const {
        std::vector<nlohmann::json> found;
        for (const auto& r : sim.records())
            if (r.at("event") == event)
                found.push_back(r);
        return found;
    }
};

// The picture rows of the demo phone's description ('#' black), a line each.
std::string DescribedRows(const char* logo) {
    std::ifstream in(phonesim_test::shippedPhone("demo.json"));
    const nlohmann::json phone = nlohmann::json::parse(in);
    std::string rows;
    for (const auto& row : phone.at(logo).at("rows"))
        rows += row.get<std::string>() + "\n";
    return rows;
}

// The rows of a bitmap libgammu read, as the description writes them.
std::string RowsOf(GSM_Bitmap& bitmap) {
    std::string rows;
    for (std::size_t y = 0; y < bitmap.BitmapHeight; ++y) {
        for (std::size_t x = 0; x < bitmap.BitmapWidth; ++x)
            rows +=
                GSM_IsPointBitmap(&bitmap, static_cast<int>(x), static_cast<int>(y)) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

// A startup logo with its two far corners set; an operator logo of 244 05 with its first row
// set.
std::string StartupLogoFile() {
    std::string data(504, '\0');
    data[0] = '\x01';
    data[503] = '\x80';
    return std::string("FORM\x01\xFE"
                       "NSLD\x01\xF8",
                       12) +
           data;
}
std::string OperatorLogoFile() {
    return std::string("NOL\0\x01\0\xF4\0\x05\0\x48\0\x0E\0\x01\0\x01\0\0\0", 20) +
           std::string(72, '1') + std::string(72 * 13, '0');
}

std::string Bytes(int count, const char* hex) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(text.empty() ? "" : " ") + hex;
    return text;
}

const std::string kNoNetwork = "(libgammu does not give the logo's network)";

} // namespace

TEST_P(CliLogos, GetPrintsEachLogoWithItsPictureAsThePhoneHoldsIt) {
    const CliResult startup = Run({"get", "Startup"});
    EXPECT_EQ(startup.code, 0) << startup.err;
    // libgammu loses the welcome note's last character: "Welcome Sam" is read as "Welcome Sa".
    EXPECT_EQ(startup.out,
              "Type\tSize\tText\nStartup logo\t84 x 48\t\nWelcome note\t\tWelcome Sa\n" +
                  DescribedRows("startupLogo"));
    EXPECT_THAT(startup.err, IsEmpty());

    // libgammu 1.42 gives the operator logo without its network (234 15 on the demo phone).
    const CliResult op = Run({"get", "Operator"});
    EXPECT_EQ(op.code, 0) << op.err;
    EXPECT_EQ(op.out, "Type\tSize\tNetwork\tNetwork Name\nOperator logo\t72 x 14\t\t" + kNoNetwork +
                          "\n" + DescribedRows("operatorLogo"));
    EXPECT_THAT(op.err, IsEmpty());
}

TEST_P(CliLogos, ALogoSentIsWhatThePhoneHoldsByteForByte) {
    const std::string nsl = work.File("corners.nsl");
    WriteFileBytes(nsl, StartupLogoFile());
    const CliResult startup = Run({"logo", "send", "Startup", nsl, "--yes"});
    EXPECT_EQ(startup.code, 0) << startup.err;
    EXPECT_THAT(startup.err, IsEmpty());
    auto logos = Recorded("startup-logo");
    ASSERT_EQ(logos.size(), 1u);
    // Byte (y / 8) * 84 + x, bit y % 8: (0, 0) and (83, 47).
    EXPECT_EQ(logos[0].at("data"), "01 " + Bytes(502, "00") + " 80");

    const std::string nol = work.File("row.nol");
    WriteFileBytes(nol, OperatorLogoFile());
    const CliResult op = Run({"logo", "send", "Operator", nol, "--yes"});
    EXPECT_EQ(op.code, 0) << op.err;
    EXPECT_EQ(op.err, "The phone holds the pixels of the operator logo that was sent. libgammu "
                      "does not give the logo's network back, so the network sent (244 05) was "
                      "not checked.\n\n");
    auto sent = Recorded("operator-logo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("network"), "244 05");
    EXPECT_EQ(sent[0].at("data"), Bytes(9, "FF") + " " + Bytes(117, "00"));

    // Read afresh: the phone shows what was sent.
    const CliResult read = Run({"get", "Operator"});
    EXPECT_EQ(
        read.out, "Type\tSize\tNetwork\tNetwork Name\nOperator logo\t72 x 14\t\t" + kNoNetwork +
                      "\n" + std::string(72, '#') + "\n" + [] {
                          std::string rows;
                          for (int y = 1; y < 14; ++y)
                              rows += std::string(72, '.') + "\n";
                          return rows;
                      }());
}

TEST_P(CliLogos, SavedLogoFilesAreReadByTheLibraryWithThePhonesPixels) {
    const struct {
        const char* node;
        const char* file;
        const char* logo;
        GSM_Bitmap_Types type;
    } cases[] = {{"Startup", "startup.nsl", "startupLogo", GSM_StartupLogo},
                 {"Startup", "startup.bmp", "startupLogo", GSM_PictureImage},
                 {"Operator", "operator.nol", "operatorLogo", GSM_OperatorLogo},
                 {"Operator", "operator.bmp", "operatorLogo", GSM_PictureImage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = work.File(c.file);
        const CliResult save = Run({"save", c.node, path});
        ASSERT_EQ(save.code, 0) << save.err;
        EXPECT_THAT(save.err, IsEmpty());
        auto read = std::make_unique<GSM_MultiBitmap>();
        // The reader sizes a BMP by the type asked for: none, as the file has it.
        read->Bitmap[0].Type = GSM_None;
        ASSERT_EQ(GSM_ReadBitmapFile(const_cast<char*>(path.c_str()), read.get()), ERR_NONE);
        ASSERT_GE(read->Number, 1);
        EXPECT_EQ(RowsOf(read->Bitmap[0]), DescribedRows(c.logo));
        // No network from the phone: the file says 0 and 0, as gammu's own getbitmap writes.
        if (c.type == GSM_OperatorLogo) {
            EXPECT_STREQ(read->Bitmap[0].NetworkCode, "0 00");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, CliLogos, ::testing::Values("fbus", "mbus"));
