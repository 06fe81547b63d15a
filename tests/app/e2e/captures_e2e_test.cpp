// Replies captured from real devices, replayed by telvane-phonesim's AT phone to the real
// window: the user clicks the node and "Get from Phone", and the list shows what the capture's
// `expect` says (the plans of tests/cli/cli_captures_integration_test.cpp, for two captures).
#include "AppTestSupport.h"
#include "UserDialogs.h"
#include "WindowUser.h"
#include "app/TelvaneApp.h"
#include "capture_plan.h"
#include "phonesim_process.h"

#include <algorithm>

namespace {

using phonesim_test::CapturePlan;

const std::filesystem::path kCaptures = std::filesystem::path(TELVANE_TEST_DATA) / "captures";

struct ReplayedPhone {
    explicit ReplayedPhone(const CapturePlan& plan)
        : sim(phonesim_test::ReplayOptions(plan, dir.path())) {}
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
};

std::string RowsDiffer(const CapturePlan& plan, const ListLines& list) {
    std::vector<phonesim_test::ShownRow> rows;
    for (std::size_t r = 1; r < list.size(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < list[r].size() && c < list[0].size(); ++c)
            rows.back()[list[0][c]] = list[r][c];
    }
    std::string text;
    for (const std::string& difference : phonesim_test::RowsDiffer(plan, rows))
        text += (text.empty() ? "" : "; ") + difference;
    return text;
}

class CaptureInTheWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptureInTheWindow, GetFromPhoneShowsWhatTheDeviceAnswered) {
    const CapturePlan plan = phonesim_test::CapturePlanOf(kCaptures, GetParam());
    ASSERT_TRUE(plan.problem.empty()) << plan.problem;
    ReplayedPhone phone(plan);

    InTempDir cwd;
    CTelvaneApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(app.Options().SetPort(phone.sim.slavePath()));
    ASSERT_TRUE(app.Options().SetConnection("at"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    WindowUser user(*frame);

    user.ClickNode(plan.node.c_str());
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(ToolButton("Get from Phone")); }, {},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                RowsDiffer(plan, user.List())});
        }));
    for (const std::string& command : plan.commands)
        EXPECT_TRUE(phonesim_test::Replayed(phone.sim.records(), command))
            << command << " never reached";
}

// A Samsung phonebook entry whose number field holds raw bytes, and a text-mode message whose
// time zone has its digits swapped: what Telvane mends of libgammu's reading, in the window.
INSTANTIATE_TEST_SUITE_P(Replayed, CaptureInTheWindow,
                         ::testing::Values("samsung-cpbr-binary-number",
                                           "unnamed-cmgr-text-detail-swapped-zone"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
