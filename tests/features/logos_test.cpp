// The logo reads against the scripted phone (the library's faults included), and the logo files
// through libgammu's own reader and writers.
#include "ReaderHarness.h"
#include "features/logos.h"
#include "phone/LogoFiles.h"

#include <gmock/gmock.h>
#include <memory>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A startup logo whose first row and first column are set; an operator logo with a diagonal.
void DrawStartup(GSM_Bitmap* bitmap) {
    bitmap->BitmapWidth = 84;
    bitmap->BitmapHeight = 48;
    for (int x = 0; x < 84; ++x)
        GSM_SetPointBitmap(bitmap, x, 0);
    for (int y = 0; y < 48; ++y)
        GSM_SetPointBitmap(bitmap, 0, y);
}
void DrawOperator(GSM_Bitmap* bitmap) {
    bitmap->BitmapWidth = 72;
    bitmap->BitmapHeight = 14;
    for (int i = 0; i < 14; ++i)
        GSM_SetPointBitmap(bitmap, i, i);
}

int SetPixels(const CLogo& logo) {
    int set = 0;
    for (unsigned char p : logo.m_pixels)
        set += p;
    return set;
}

// Whether the bitmap the library is handed holds nothing but its type.
bool Cleared(const GSM_Bitmap& bitmap) {
    return bitmap.BitmapWidth == 0 && bitmap.BitmapHeight == 0 && bitmap.Text[0] == 0 &&
           bitmap.Text[1] == 0 && bitmap.NetworkCode[0] == 0 && bitmap.BitmapPoints[0] == 0;
}

// A phone with a startup logo and the welcome note as libgammu 1.42 decodes it.
struct StartupPhone {
    explicit StartupPhone(std::string note) : decodedNote(std::move(note)) {}
    std::string decodedNote;
    bool hasLogoBlock = true;
    std::vector<bool> cleared;

    void Script(ReaderBinding& phone) {
        phone.getBitmap = [this](GSM_Bitmap* bitmap) {
            cleared.push_back(Cleared(*bitmap));
            if (bitmap->Type == GSM_StartupLogo) {
                if (hasLogoBlock)
                    DrawStartup(bitmap);
                return ERR_NONE; // a reply without the block leaves the record as it was
            }
            if (bitmap->Type == GSM_WelcomeNote_Text) {
                SetUnicode(bitmap->Text, decodedNote);
                return ERR_NONE;
            }
            return ERR_NOTSUPPORTED;
        };
    }
};

TEST(ReadStartupLogo, TheLogoAndTheWelcomeNoteAreTwoRows) {
    ScriptedHarness h;
    StartupPhone phone{"\x06Hello"}; // the phone holds "Hello!"
    phone.Script(h.phone);
    h.phone.modelData = {"3330", "NHM-6"};
    CLogo logo;
    ReadStartupLogo(h.ctx, logo);
    EXPECT_EQ(LogoRows(logo),
              (Rows{{"Startup logo", "84 x 48", ""}, {"Welcome note", "", "Hello"}}));
    EXPECT_EQ(SetPixels(logo), 84 + 47);
    EXPECT_TRUE(logo.IsSet(83, 0));
    EXPECT_TRUE(logo.IsSet(0, 47));
    EXPECT_FALSE(logo.IsSet(1, 1));
    EXPECT_EQ(h.phone.CountCalls("GetBitmap"), 2);
    EXPECT_EQ(h.status.events, ReadyEvents({"P 50 -1", "P 100 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

// libgammu 1.42 decodes the note from its length byte: a stray first character whose code is
// the length, the last character lost.
TEST(ReadStartupLogo, TheStrayLengthCharacterOfTheWelcomeNoteIsDroppedOnNokia6110FamilyPhones) {
    const struct {
        const char* model;
        std::string decoded;
        std::string shown;
    } cases[] = {
        {"3330", "\x06Hello", "Hello"},
        {"3310", "\x01", ""},                // a note of one character: nothing of it is left
        {"3310", "Hello!", "Hello!"},        // a library that decodes it right
        {"6310i", "\x06Hello", "\x06Hello"}, // not the 6110-family driver
        {"3330", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + (" " + c.decoded));
        ScriptedHarness h;
        StartupPhone phone{c.decoded};
        phone.Script(h.phone);
        h.phone.modelData = {c.model, "NHM-6"};
        CLogo logo;
        ReadStartupLogo(h.ctx, logo);
        EXPECT_TRUE(logo.m_bHasText);
        EXPECT_EQ(logo.m_strText, c.shown);
    }
}

// A reply without the startup-logo block is a success with the record untouched.
TEST(ReadStartupLogo, EveryRequestGetsAClearedRecordSoAMissingBlockShowsNoLogo) {
    ScriptedHarness h;
    StartupPhone phone{"Hi"};
    phone.hasLogoBlock = false;
    phone.Script(h.phone);
    CLogo logo;
    ReadStartupLogo(h.ctx, logo);
    EXPECT_EQ(LogoRows(logo), (Rows{{"Welcome note", "", "Hi"}}));
    EXPECT_EQ(h.status.LastMessage(), "Ready");

    ScriptedHarness again;
    StartupPhone withLogo{"Hi"};
    withLogo.Script(again.phone);
    ReadStartupLogo(again.ctx, logo);
    EXPECT_THAT(withLogo.cleared, ElementsAre(true, true)) << "the note's request after the logo";
}

TEST(ReadStartupLogo, FailuresFollowTheReadersRules) {
    {
        SCOPED_TRACE("connection failed");
        ScriptedHarness h;
        h.phone.initResult = ERR_DEVICEOPENERROR;
        CLogo logo;
        ReadStartupLogo(h.ctx, logo);
        EXPECT_EQ(h.phone.CountCalls("GetBitmap"), 0);
        EXPECT_EQ(h.status.LastMessage(), "Connection failed");
    }
    {
        SCOPED_TRACE("not supported");
        ScriptedHarness h; // unscripted: every request is not supported
        CLogo logo;
        ReadStartupLogo(h.ctx, logo);
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED)));
        EXPECT_EQ(h.status.events, FailedEvents({}));
        EXPECT_TRUE(LogoRows(logo).empty());
    }
    {
        SCOPED_TRACE("the note fails after the logo: the logo stays");
        ScriptedHarness h;
        h.phone.getBitmap = [](GSM_Bitmap* bitmap) {
            if (bitmap->Type != GSM_StartupLogo)
                return ERR_UNKNOWNRESPONSE;
            DrawStartup(bitmap);
            return ERR_NONE;
        };
        CLogo logo;
        ReadStartupLogo(h.ctx, logo);
        EXPECT_EQ(LogoRows(logo), (Rows{{"Startup logo", "84 x 48", ""}}));
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_UNKNOWNRESPONSE)));
        EXPECT_EQ(h.status.events, FailedEvents({"P 50 -1"}));
    }
    {
        SCOPED_TRACE("cancelled after the logo");
        ScriptedHarness h;
        CancelToken token;
        h.link.SetCancelToken(&token);
        h.phone.getBitmap = [&token](GSM_Bitmap* bitmap) {
            DrawStartup(bitmap);
            token.Cancel();
            return ERR_NONE;
        };
        CLogo logo;
        ReadStartupLogo(h.ctx, logo);
        EXPECT_EQ(h.phone.CountCalls("GetBitmap"), 1);
        EXPECT_TRUE(logo.HasPicture());
        EXPECT_EQ(h.status.LastMessage(), "Cancelled");
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
    }
}

TEST(ReadOperatorLogo, TheLogoWithItsNetworkCodeAndTheLibrarysNameOfTheNetwork) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"244 05", "Elisa"},
                 {"999 99", "GammuTel"},
                 // libgammu 1.42's Nokia 6110-family driver: the code is always cleared.
                 {"", "(libgammu does not give the logo's network)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedHarness h;
        std::vector<bool> cleared;
        h.phone.getBitmap = [&](GSM_Bitmap* bitmap) {
            cleared.push_back(Cleared(*bitmap) && bitmap->Type == GSM_OperatorLogo);
            DrawOperator(bitmap);
            std::snprintf(bitmap->NetworkCode, sizeof bitmap->NetworkCode, "%s", c.code);
            return ERR_NONE;
        };
        CLogo logo;
        ReadOperatorLogo(h.ctx, logo);
        EXPECT_EQ(LogoRows(logo), (Rows{{"Operator logo", "72 x 14", c.code, c.name}}));
        EXPECT_EQ(SetPixels(logo), 14);
        EXPECT_TRUE(logo.IsSet(13, 13));
        EXPECT_THAT(cleared, ElementsAre(true));
        EXPECT_EQ(h.status.LastMessage(), "Ready");
    }
}

// --- logo files, through the library's reader and writers ---

std::string OperatorNol(int width, int height, const std::string& pixels) {
    std::string bytes("NOL\0\x01\0", 6);
    bytes += std::string("\xF4\x00\x05\x00", 4); // 244 05
    bytes += static_cast<char>(width);
    bytes += '\0';
    bytes += static_cast<char>(height);
    bytes += '\0';
    bytes += std::string("\x01\x00\x01\x00\x00\x00", 6);
    return bytes + pixels;
}

// 72 x 14 with its first row set.
std::string OperatorPixels() {
    return std::string(72, '1') + std::string(72 * 13, '0');
}

std::string StartupNsl() {
    std::string bytes("FORM\x01\xFE"
                      "NSLD\x01\xF8",
                      12);
    std::string data(504, '\0');
    data[0] = '\x01';   // (0,0)
    data[503] = '\x80'; // (83,47)
    return bytes + data;
}

struct LogoFiles : ::testing::Test {
    TempDir dir;
    ScriptedBinding phone;

    std::string Put(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }
};

TEST_F(LogoFiles, NokiaFilesAreReadByTheLibraryWithTheirPixelsAndNetwork) {
    LogoFileRead op =
        ReadLogoFile(phone, Put("a.nol", OperatorNol(72, 14, OperatorPixels())), kOperatorLogoNode);
    ASSERT_TRUE(op.read) << op.error;
    EXPECT_EQ(LogoRows(op.logo), (Rows{{"Operator logo", "72 x 14", "244 05", "Elisa"}}));
    EXPECT_EQ(SetPixels(op.logo), 72);
    EXPECT_TRUE(op.logo.IsSet(71, 0));

    LogoFileRead start = ReadLogoFile(phone, Put("a.nsl", StartupNsl()), kStartupLogoNode);
    ASSERT_TRUE(start.read) << start.error;
    EXPECT_EQ(SetPixels(start.logo), 2);
    EXPECT_TRUE(start.logo.IsSet(0, 0));
    EXPECT_TRUE(start.logo.IsSet(83, 47));
}

TEST_F(LogoFiles, AFileOfTheWrongSizeOrKindIsRefusedWithItsReason) {
    std::string bmpFarOffset = std::string("BM", 2) + std::string(60, '\0');
    bmpFarOffset[10] = '\x82'; // a 130-byte header: past the library's buffer
    std::string bmpInsideHeader = bmpFarOffset;
    bmpInsideHeader[10] = '\x34'; // the pixels inside the header: a palette of -2 bytes
    const struct {
        const char* name;
        std::string bytes;
        std::string_view node;
        std::string reason;
    } cases[] = {
        {"small.nol", OperatorNol(72, 13, std::string(72 * 13, '0')), kOperatorLogoNode,
         "The picture is 72 x 13 pixels; an operator logo is 72 x 14."},
        {"startup.nsl", StartupNsl(), kOperatorLogoNode,
         "The file holds a startup logo, not an operator logo."},
        {"group.ngg", std::string("NGG\0\x01\0\x48\0\x0E\0\x01\0\x01\0\0\0", 16) + OperatorPixels(),
         kOperatorLogoNode, "The file holds a caller group logo, not an operator logo."},
        {"op.nol", OperatorNol(72, 14, OperatorPixels()), kStartupLogoNode,
         "The file holds an operator logo, not a startup logo."},
        {"huge.nlm", std::string("NLM \x01\x02\0\xFF\xFF\x01", 10) + std::string(9000, '\xFF'),
         kStartupLogoNode, "The picture is 255 x 255 pixels; no logo is larger than 101 x 65."},
        {"far.bmp", bmpFarOffset, kStartupLogoNode,
         "The BMP file's header is not one of a mono picture."},
        {"inside.bmp", bmpInsideHeader, kStartupLogoNode,
         "The BMP file's header is not one of a mono picture."},
        {"x.gif", std::string("GIF89a\x10\0\x10\0", 10), kStartupLogoNode,
         "A GIF picture is no mono logo."},
        {"short.nsl", "FORM", kStartupLogoNode, "The file is too short to be a logo file."},
        {"text.xpm", "/* XPM */\nstatic char * x[] = {};\n", kStartupLogoNode,
         "File format not supported by Gammu."},
        {"two.xpm", "/* XPM */\n\"2 1 2 2\",\"..  c #000000\",\"## c None\",\"..##\"};\n",
         kStartupLogoNode, "File format not supported by Gammu."},
        {"small.xpm", "/* XPM */\n\"2 1 2 1\",\". c black\",\"# c #FFFFFF\",\".#\"};\n",
         kOperatorLogoNode, "The picture is 2 x 1 pixels; an operator logo is 72 x 14."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogoFileRead file = ReadLogoFile(phone, Put(c.name, c.bytes), c.node);
        EXPECT_FALSE(file.read);
        EXPECT_EQ(file.error, c.reason);
    }
    EXPECT_EQ(ReadLogoFile(phone, dir.Path(), kStartupLogoNode).error, "Is a directory");
    EXPECT_EQ(ReadLogoFile(phone, dir.File("none.nsl"), kStartupLogoNode).error,
              "No such file or directory");
}

TEST_F(LogoFiles, EachSavedFileIsReadBackByTheLibrarysReaderWithTheSamePixels) {
    LogoFileRead op =
        ReadLogoFile(phone, Put("a.nol", OperatorNol(72, 14, OperatorPixels())), kOperatorLogoNode);
    LogoFileRead start = ReadLogoFile(phone, Put("a.nsl", StartupNsl()), kStartupLogoNode);
    ASSERT_TRUE(op.read && start.read);
    const struct {
        std::string_view node;
        const CLogo& logo;
        const char* name;
    } cases[] = {
        {kOperatorLogoNode, op.logo, "out.nol"},   {kOperatorLogoNode, op.logo, "out.BMP"},
        {kOperatorLogoNode, op.logo, "out.nlm"},   {kStartupLogoNode, start.logo, "out.nsl"},
        {kStartupLogoNode, start.logo, "out.bmp"}, {kStartupLogoNode, start.logo, "out.nlm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(SaveLogoFile(c.logo, c.node, dir.File(c.name), error)) << error;
        const LogoFileRead back = ReadLogoFile(phone, dir.File(c.name), c.node);
        ASSERT_TRUE(back.read) << back.error;
        EXPECT_EQ(back.logo.m_pixels, c.logo.m_pixels);
        if (std::string_view(c.name) == "out.nol") {
            EXPECT_EQ(back.logo.m_strNetworkCode, "244 05");
        }
    }
    // The library's XPM writer: its lines show the pixels ('.' set, '#' clear). It has no XPM
    // reader; the program reads the pictures of one character per pixel itself.
    std::string error;
    ASSERT_TRUE(SaveLogoFile(op.logo, kOperatorLogoNode, dir.File("out.xpm"), error)) << error;
    const std::string xpm = ReadFileBytes(dir.File("out.xpm"));
    EXPECT_THAT(xpm, HasSubstr("/* XPM */\n"));
    EXPECT_THAT(
        xpm, HasSubstr("\n\"" + std::string(72, '.') + "\",\n\"" + std::string(72, '#') + "\",\n"));
    const LogoFileRead xpmBack = ReadLogoFile(phone, dir.File("out.xpm"), kOperatorLogoNode);
    ASSERT_TRUE(xpmBack.read) << xpmBack.error;
    EXPECT_EQ(xpmBack.logo.m_pixels, op.logo.m_pixels);
    EXPECT_TRUE(IsLogoFileName(kStartupLogoNode, "a/b.NSL"));
    EXPECT_FALSE(IsLogoFileName(kStartupLogoNode, "b.nol"));
    EXPECT_FALSE(IsLogoFileName(kOperatorLogoNode, "b.csv"));
}

// --- Send to Phone ---

struct LogoSend : LogoFiles {
    ScriptedHarness h;
    std::vector<GSM_Bitmap> sent;
    GSM_Bitmap stored{};

    void SetUp() override {
        h.phone.setBitmap = [this](GSM_Bitmap* bitmap) {
            sent.push_back(*bitmap);
            stored = *bitmap;
            return ERR_NONE;
        };
        h.phone.getBitmap = [this](GSM_Bitmap* bitmap) {
            const GSM_Bitmap_Types type = bitmap->Type;
            *bitmap = stored;
            bitmap->Type = type;
            return ERR_NONE;
        };
    }
    void Open(std::string_view node, const std::string& path) {
        h.prompts.fileNames.push_back(path);
        ASSERT_TRUE(OpenLogoFile(h.ctx, h.view, std::string(node)));
    }
};

TEST_F(LogoSend, AfterTheUsersWordTheLogoIsWrittenAndReadBack) {
    Open(kOperatorLogoNode, Put("a.nol", OperatorNol(72, 14, OperatorPixels())));
    SendLogo(h.ctx, h.view, std::string(kOperatorLogoNode));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type, GSM_OperatorLogo);
    EXPECT_STREQ(sent[0].NetworkCode, "244 05");
    EXPECT_EQ(sent[0].BitmapWidth, 72u);
    EXPECT_TRUE(GSM_IsPointBitmap(&sent[0], 71, 0));
    EXPECT_FALSE(GSM_IsPointBitmap(&sent[0], 0, 1));
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
    EXPECT_EQ(h.prompts.boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_THAT(h.prompts.boxes[0].text, HasSubstr("The phone's operator logo is replaced"));
    EXPECT_THAT(h.phone.calls, ::testing::Contains("GetBitmap"));
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_EQ(h.view.m_OperatorLogo.m_strFile, "") << "the logo shown is the phone's now";
}

TEST_F(LogoSend, NoAnswerSendsNothingAndAnOperatorLogoWithoutCodeTakesThePhonesNetwork) {
    Open(kStartupLogoNode, Put("a.nsl", StartupNsl()));
    h.prompts.answers.push_back(MessageAnswer::No);
    SendLogo(h.ctx, h.view, std::string(kStartupLogoNode));
    EXPECT_THAT(h.phone.calls, IsEmpty());

    // A BMP carries no network code.
    std::string error;
    CLogo logo =
        ReadLogoFile(phone, Put("a.nol", OperatorNol(72, 14, OperatorPixels())), kOperatorLogoNode)
            .logo;
    ASSERT_TRUE(SaveLogoFile(logo, kOperatorLogoNode, dir.File("op.bmp"), error)) << error;
    Open(kOperatorLogoNode, dir.File("op.bmp"));
    EXPECT_EQ(h.view.m_OperatorLogo.m_strNetworkCode, "");
    h.phone.getNetworkInfo = [](GSM_NetworkInfo* info) {
        std::snprintf(info->NetworkCode, sizeof info->NetworkCode, "234 15");
        return ERR_NONE;
    };
    SendLogo(h.ctx, h.view, std::string(kOperatorLogoNode));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].NetworkCode, "234 15");
    EXPECT_EQ(h.view.m_OperatorLogo.m_strNetworkName, "Vodafone UK");
}

TEST_F(LogoSend, ALogoReadBackWithoutItsNetworkIsComparedByItsPixelsAndSaysSo) {
    // libgammu 1.42's Nokia 6110-family driver clears the code of every operator logo it reads.
    const auto readBackWithout = [this](const char* code) {
        h.phone.getBitmap = [this, code](GSM_Bitmap* bitmap) {
            *bitmap = stored;
            std::snprintf(bitmap->NetworkCode, sizeof bitmap->NetworkCode, "%s", code);
            return ERR_NONE;
        };
    };
    readBackWithout("");
    Open(kOperatorLogoNode, Put("a.nol", OperatorNol(72, 14, OperatorPixels())));
    SendLogo(h.ctx, h.view, std::string(kOperatorLogoNode));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].NetworkCode, "244 05");
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_EQ(h.BoxTexts().back(),
              "The phone holds the pixels of the operator logo that was sent. libgammu does not "
              "give the logo's network back, so the network sent (244 05) was not checked.");
    EXPECT_EQ(
        LogoRows(h.view.m_OperatorLogo),
        (Rows{{"Operator logo", "72 x 14", "", "(libgammu does not give the logo's network)"}}))
        << "the logo shown is the phone's, no code made up";

    // A code that is read back must be the one sent.
    readBackWithout("244 91");
    Open(kOperatorLogoNode, Put("a.nol", OperatorNol(72, 14, OperatorPixels())));
    SendLogo(h.ctx, h.view, std::string(kOperatorLogoNode));
    EXPECT_THAT(h.BoxTexts().back(), HasSubstr("does not hold the operator logo that was sent"));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

TEST_F(LogoSend, APhoneHoldingAnotherLogoAfterTheWriteIsAFailure) {
    Open(kStartupLogoNode, Put("a.nsl", StartupNsl()));
    h.phone.getBitmap = [](GSM_Bitmap* bitmap) {
        DrawStartup(bitmap);
        return ERR_NONE;
    };
    SendLogo(h.ctx, h.view, std::string(kStartupLogoNode));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_THAT(h.BoxTexts().back(), HasSubstr("does not hold the startup logo that was sent"));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

TEST_F(LogoSend, WithoutAnOpenedFileNothingIsSent) {
    SendLogo(h.ctx, h.view, std::string(kStartupLogoNode));
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_THAT(h.BoxTexts(), ElementsAre(HasSubstr("Open a logo file first")));
    // A refused file leaves nothing to send either.
    h.prompts.fileNames.push_back(Put("x.gif", std::string("GIF89a\x10\0\x10\0", 10)));
    EXPECT_FALSE(OpenLogoFile(h.ctx, h.view, std::string(kStartupLogoNode)));
    EXPECT_THAT(h.BoxTexts().back(), HasSubstr("A GIF picture is no mono logo."));
    EXPECT_FALSE(h.view.m_StartupLogo.HasPicture());
}

} // namespace
